#pragma once
// Touch input: the platform's touches turned into gestures. Recognisers (tap, pan, swipe,
// pinch, long press) are plain state fed touch by touch and updated once per frame; a
// GestureHost referees which of them may run at the same time.
// May use: engine/core and platform/api.

#include "engine/input/GestureConstants.h"
#include "engine/input/GestureHost.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/LongPressGesture.h"
#include "engine/input/PanGesture.h"
#include "engine/input/PinchGesture.h"
#include "engine/input/SwipeGesture.h"
#include "engine/input/TapGesture.h"
#include "engine/input/Touch.h"
