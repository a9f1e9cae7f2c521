/*
 * Serves endpoint addresses and the picture folder from one set of values per World, copied from
 * the deployment settings. The accessors hand out references into that set, so an assignment by
 * one caller is seen by later readers.
 */
#include "game/persistence/globalData.h"

#include "engine/core/AppPaths.h"
#include "engine/core/World.h"
#include "game/framework/config/DeploymentSettings.h"
#include "game/framework/utils/Tools.h"

// Taken from the World's deployment settings when first used.
struct globalDataValues {
    // Copies the strings, so later changes to the settings do not reach these values, and changes
    // made here do not alter the settings.
    globalDataValues() {
        const DeploymentSettings& settings = DeploymentSettings::Current();
        formalUrl = settings.formalUrl;
        briselResUrl = settings.briselResUrl;
        MobDNAUrlHead = settings.MobDNAUrlHead;
        defaultResUrl = settings.defaultResUrl;
        lang = settings.lang;
        resUrl = settings.resUrl;
        ResForder = settings.ResForder;
        allowMinVerGameJson = settings.allowMinVerGameJson;
    }
    std::string formalUrl;
    std::string briselResUrl;
    std::string MobDNAUrlHead;
    std::string defaultResUrl;
    std::string lang;
    std::string resUrl;
    std::string ResForder;
    int allowMinVerGameJson = 1;
};

namespace {
// Every accessor goes through this function, which ties the values to the current World instead of
// to a process-wide global.
globalDataValues& Values() {
    return engine::World::Current().Service<globalDataValues>();
}
}  // namespace

std::string& globalData::formalUrl() {
    return Values().formalUrl;
}
std::string& globalData::briselResUrl() {
    return Values().briselResUrl;
}
std::string& globalData::MobDNAUrlHead() {
    return Values().MobDNAUrlHead;
}
std::string& globalData::defaultResUrl() {
    return Values().defaultResUrl;
}
std::string& globalData::lang() {
    return Values().lang;
}
// Boot code changes this value in place; a caller that copied the string earlier keeps the old
// address.
std::string& globalData::resUrl() {
    return Values().resUrl;
}
std::string& globalData::ResForder() {
    return Values().ResForder;
}
int& globalData::allowMinVerGameJson() {
    return Values().allowMinVerGameJson;
}

std::string globalData::GetImageLoaclPath() {
    return filelink + engine::AppPaths::Current().dataDirectory + "/wx";
}
