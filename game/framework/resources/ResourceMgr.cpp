/*
 * Picks the loader for a LoadType: the ResourcesLoader instance for Resource, null for other
 * values.
 */
#include "game/framework/resources/ResourceMgr.h"

#include "game/framework/resources/ResourcesLoader.h"

IResourceMgr* ResourceMgr::GetManager(LoadType type) {
    return type == LoadType::Resource ? ResourcesLoader::Instance() : nullptr;
}

IResourceMgr* ResourceMgr::GetNetMgr(LoadType type) {
    return GetManager(type);
}
