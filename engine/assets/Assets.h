#pragma once
// Asset storage: built-in resources by path ("Audio/BGM1"), addressed assets (view templates,
// sprite atlases) shared by reference count until released, atlases with their index, and
// sound clip facts; the folders are set per World, so tests point them at their own.
// May use: engine/core, engine/render and platform/api.

#include "engine/assets/AssetRoots.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
