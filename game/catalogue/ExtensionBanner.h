#pragma once
// The daily picture list of the coloring resource service: which picture is offered from which
// login day on.

#include <string>
#include <vector>

#include "game/framework/json/Record.h"

struct ExtensionBanner {
    std::string resourceCode;
    int onlineStatus = 0;
    // Login day from which the picture is offered, as decimal text; see WhatDayNumber.
    std::string whatDay;
    bool operator==(const ExtensionBanner&) const = default;
};
GAME_RECORD(ExtensionBanner, resourceCode, onlineStatus, whatDay)

struct ExtensionBannerList {
    std::vector<ExtensionBanner> extensionBanner;
};
GAME_RECORD(ExtensionBannerList, extensionBanner)

struct ExtensionBannerRecords {
    ExtensionBannerList data;
    std::string timestamp;
};
GAME_RECORD(ExtensionBannerRecords, data, timestamp)
