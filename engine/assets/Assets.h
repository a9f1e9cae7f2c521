#pragma once
// Asset storage: built-in resources looked up by path ("Audio/BGM1", "GameConfigJson/Task"),
// addressed assets (view templates by panel name, sprite atlases by name) shared with reference
// counts until released, sprite atlases with their index, and sound clip facts. Where the
// files live is configurable per World, so tests point it at their own folders.

#include "engine/assets/AssetRoots.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
