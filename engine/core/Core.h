#pragma once
// The engine's core: the World, the scene graph (Node, Component, Ref), transforms, scenes,
// the frame loop with its phases, engine time and routines. Include this for all of it.
// May use: platform/api only; every other engine folder builds on this one.

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
