#pragma once
// Utilities shared by the whole game: Tools (log, notification, dates on the server clock,
// conversions, hashing, files), the number formatter, DateTime, the log and the save scrambler.
// May use: engine/core, framework/config and framework/json.

#include "game/framework/utils/CChangeStr.h"
#include "game/framework/utils/DateTime.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/SceneList.h"
#include "game/framework/utils/Tools.h"
#include "game/framework/utils/Utf8.h"
