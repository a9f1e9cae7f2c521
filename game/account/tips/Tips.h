#pragma once
// The notice and tip panels: toasts, the message dialog and the video-not-ready panel, the
// registration of their controllers and widgets for view templates, the server layer's tips
// shown in them, and the tip for progress that could not be saved.
// May use: game/ui, and net for the tips the server layer raises.

#include "game/account/tips/CommonTipsPanel.h"
#include "game/account/tips/NetTipPanels.h"
#include "game/account/tips/SaveFailureTip.h"
#include "game/account/tips/TextTipsPanel.h"
#include "game/account/tips/TipsVideoPanel.h"

// Makes the tip panels' controller and widget kinds known (once per process).
void RegisterTipsKinds();
