// The position names of the ad kinds, used by analytics and the server requests.
#include <array>
#include <utility>

#include "game/economy/CZelmor.h"
#include "game/framework/config/AdPositions.h"

std::string CZelmor::GetAdShowPosition(GlobalEnum::AdsType type) {
    return AdShowPosition(type);
}

// Whole names are compared, case included, so "PassLevel" gives "level_packet" while
// "PassLevelNotRed" matches no entry. A name outside the table gives an empty string and no log
// entry. OnShowRewardVideo passes the EnumName text, so the keys here must match that spelling
// exactly.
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
