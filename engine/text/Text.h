#pragma once
// Text for the engine: rich-text parsing, layout with Unicode line breaking, a glyph atlas and
// a scene text renderer. Shaping and rasterising come from the platform's FontFace.
// May use: engine/core, engine/render and platform/api.

#include "engine/text/GlyphAtlas.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/TextSystem.h"
