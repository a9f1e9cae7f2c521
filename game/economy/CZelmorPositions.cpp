// The position names of the ad kinds, used by analytics and the server requests.
#include <array>
#include <utility>

#include "game/economy/CZelmor.h"

std::string CZelmor::GetAdShowPosition(GlobalEnum::AdsType type) {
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
        default:
            return "";
    }
}

std::string CZelmor::GetRewardPos(std::string_view typeName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kPositions{{
        {"PassLevel", "level_packet"},
        {"Lucky", "lucky_packet"},
        {"Batter", "fifth_packet"},
        {"Task", "daily_task_packet"},
        {"Daily", "checkin_packet"},
        {"Achieve", "achievement_task_packet"},
        {"Bubble", "bubble_packet"},
        {"Turntable", "turntable_packet_get"},
    }};
    for (const auto& [name, position] : kPositions) {
        if (name == typeName) {
            return std::string(position);
        }
    }
    return "";
}
