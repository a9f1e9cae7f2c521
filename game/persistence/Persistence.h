#pragma once
// Persistence and player state: the local save store (scrambled record files in the "gamedb"
// folder), the local user record with its once-only flags, the endpoint settings, and the
// player's content records kept on the server.

#include "game/persistence/DB.h"
#include "game/persistence/OnlyOnce.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/persistence/globalData.h"
#include "game/persistence/tbl_db.h"
