#pragma once
// Resource loading for the game: one loader interface for built-in assets by path, addressed
// assets (view templates, sprite atlases) delivered later with release, and pictures fetched
// from the network through the World's network source; plus the sprite and sound shortcuts of
// ToolsAssets.
// May use: engine/assets, engine/ui and the framework's core, config and utils; network loads
// come through an INetAssetSource that the coloring library installs.

#include "game/framework/resources/IResourceMgr.h"
#include "game/framework/resources/ResourceMgr.h"
#include "game/framework/resources/ResourcesLoader.h"
#include "game/framework/resources/ToolsAssets.h"
