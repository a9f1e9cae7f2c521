#pragma once
// Tweens: values, nodes and UI properties animated over engine time with easing, delays,
// loops and sequences. TweenManager::Current() runs them each frame; NodeTweens.h has the
// ready-made ones.
// May use: engine/core and engine/render.

#include "engine/tween/ColorTween.h"
#include "engine/tween/Easing.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"
