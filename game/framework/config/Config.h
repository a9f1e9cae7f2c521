#pragma once
// Global settings and enumerations: the shared enumerations with their names as text, the
// deployment settings file, and the constant holders GlobalConfig, GameConfig and PathConfig.
// May use: engine/core.

#include "game/framework/config/DeploymentSettings.h"
#include "game/framework/config/GameConfig.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/config/PathConfig.h"
