#pragma once
// The panel framework: panels with their controllers and arguments, the panel manager with its
// stack, mask and drawing orders, pointer handler lists, the game's small widgets, screen
// adaptation and the UI node helpers.
// May use: engine/ui, engine/tween and the framework.

#include "game/ui/AdaptUICamera.h"
#include "game/ui/PanelViewLoader.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIConst.h"
#include "game/ui/UIEvent.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIOpenParameterBase.h"
#include "game/ui/UIWidgets.h"
