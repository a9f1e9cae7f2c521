/*
 * Maps an ad kind to its position name through one fixed switch. PassLevel and PassLevelNotRed
 * share "level_packet", so the name alone cannot tell these two apart.
 */
#include "game/framework/config/AdPositions.h"

std::string AdShowPosition(GlobalEnum::AdsType type) {
    using Ads = GlobalEnum::AdsType;
    switch (type) {
        case Ads::PassLevel:
        case Ads::PassLevelNotRed:
            return "level_packet";
        case Ads::PassLevelGetTips:
            return "level_get_tips";
        case Ads::Lucky:
            return "lucky_packet";
        case Ads::Task:
            return "daily_task_packet";
        case Ads::Daily:
            return "checkin_packet";
        case Ads::Achieve:
            return "achievement_task_packet";
        case Ads::Turntable:
            return "turntable_packet_get";
        case Ads::Bubble:
            return "bubble_packet";
        case Ads::GoodLucky:
            return "goodluck_packet";
        case Ads::Happiness:
            return "happiness_packet";
        case Ads::autoColor:
            return "auto_color";
        // The default also takes kinds added to the enumeration later: they compile without a
        // warning and have an empty name until they get a case here.
        default:
            return "";
    }
}
