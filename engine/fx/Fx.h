#pragma once
// Visual effects: particle systems whose live particles other code can read, move and write
// back, and the scene renderer that draws them as camera-facing quads (under a canvas the UI's
// particle graphic draws them). May use: engine/core and engine/render.

#include "engine/fx/Particle.h"
#include "engine/fx/ParticleQuads.h"
#include "engine/fx/ParticleRenderer.h"
#include "engine/fx/ParticleSystem.h"
