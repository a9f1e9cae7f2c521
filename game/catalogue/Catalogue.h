#pragma once
// The picture catalogue: the server's picture lists merged with the saved progress, the daily
// pictures by login day, and the catalogue order the screens show.
// May use: persistence and the framework.

#include "game/catalogue/ColorResData.h"
#include "game/catalogue/ExtensionBanner.h"
#include "game/catalogue/MainItemData.h"
#include "game/catalogue/MainItemSaveData.h"
#include "game/catalogue/PictureCategory.h"
#include "game/catalogue/UiMainDataMgr.h"
