#pragma once
// The picture catalogue: the server's picture lists merged with the saved progress, the daily
// pictures by login day, and the catalogue order the screens show.

#include "game/screens/catalogue/ColorResData.h"
#include "game/screens/catalogue/ExtensionBanner.h"
#include "game/screens/catalogue/MainItemData.h"
#include "game/screens/catalogue/MainItemSaveData.h"
#include "game/screens/catalogue/UiMainDataMgr.h"
