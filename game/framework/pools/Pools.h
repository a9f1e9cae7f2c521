#pragma once
// Visual-effect recycling: CEffectPools parks finished effect objects by template and hands
// them out again; EffectAutoDestroy finishes an effect once its particles are done (parking or
// destroying it); ParticleTarget flies an effect's particles into a target object.
// May use: engine/core and engine/fx.

#include "game/framework/pools/CEffectPools.h"
#include "game/framework/pools/CObjectPool.h"
#include "game/framework/pools/EffectAutoDestroy.h"
#include "game/framework/pools/EffectTemplate.h"
#include "game/framework/pools/ParticleTarget.h"
