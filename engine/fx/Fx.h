#pragma once
// Visual effects that are simulated rather than drawn here: particle systems whose live
// particles other code can read, move and write back (renderers draw them from particles()).
// May use: engine/core and engine/render.

#include "engine/fx/Particle.h"
#include "engine/fx/ParticleSystem.h"
