#pragma once
// Where callers get their loader: the ResourcesLoader for LoadType::Resource.

#include "game/framework/resources/IResourceMgr.h"

class ResourceMgr {
public:
    // The loader for Resource; null for any other type (none is used).
    static IResourceMgr* GetManager(LoadType type);
    static IResourceMgr* GetNetMgr(LoadType type);
};
