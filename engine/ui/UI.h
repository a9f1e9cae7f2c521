#pragma once
// The UI toolkit: rect layout, canvases with a scaler to a reference resolution, images, raw
// images, rich texts, buttons, toggles, sliders, text fields, scroll views, a recycling grid,
// rect masks, particle systems drawn in a canvas, pointer routing to the topmost hit, and view
// templates built from JSON.
// May use: engine/core, assets, render, fx, text, tween, input and platform/api.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ParticleGraphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/ViewTemplate.h"
