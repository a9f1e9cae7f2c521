#pragma once
// Persistence and player state: the local save store (scrambled record files in the "gamedb"
// folder), the local user record with its once-only flags, the endpoint settings, and the
// player's content records kept on the server, and the local saves that wait for disk space.
// May use: the framework, the records of net/protocol, engine/core and platform/api. It never
// calls up: a record saved, the 80th picture or a login day is raised as an event that the
// server API, analytics and the ad bridge listen to.

#include "game/persistence/DB.h"
#include "game/persistence/OnlyOnce.h"
#include "game/persistence/PendingSaves.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"
#include "game/persistence/globalData.h"
#include "game/persistence/tbl_db.h"
