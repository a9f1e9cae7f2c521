/*
 * Pins down the two tables that turn an ad kind into the position name used for reporting: one is
 * keyed by the enum, the other by the kind's name as text. They do not cover the same kinds, so a
 * change in one does not carry over to the other. Both are static functions, so no fixture is
 * needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/economy/CZelmor.h"

namespace {

using Ads = GlobalEnum::AdsType;

TEST(CZelmorPositionsTest, EveryAdKindHasItsPosition) {
    // PassLevel and PassLevelNotRed share a position, so a kind cannot be told from its position.
    // Four kinds, None among them, have an empty one.
    const std::vector<std::pair<Ads, std::string>> positions{
        {Ads::None, ""},
        {Ads::PassLevel, "level_packet"},
        {Ads::PassLevelGetTips, "level_get_tips"},
        {Ads::Lucky, "lucky_packet"},
        {Ads::Task, "daily_task_packet"},
        {Ads::Daily, "checkin_packet"},
        {Ads::Achieve, "achievement_task_packet"},
        {Ads::Turntable, "turntable_packet_get"},
        {Ads::Bubble, "bubble_packet"},
        {Ads::PassLevelNotRed, "level_packet"},
        {Ads::GoodLucky, "goodluck_packet"},
        {Ads::Happiness, "happiness_packet"},
        {Ads::autoColor, "auto_color"},
        {Ads::PopRedPacket, ""},
        {Ads::DailyDividends, ""},
        {Ads::OnClickNum, ""},
    };
    for (const auto& [type, position] : positions) {
        EXPECT_EQ(CZelmor::GetAdShowPosition(type), position) << static_cast<int>(type);
    }
}

TEST(CZelmorPositionsTest, TypeNamesMapToRewardPositionsAndAnythingElseToNothing) {
    // "Batter" has a position in this table only. An unknown name gives an empty text and no
    // error.
    const std::vector<std::pair<std::string, std::string>> positions{
        {"PassLevel", "level_packet"},
        {"Lucky", "lucky_packet"},
        {"Batter", "fifth_packet"},
        {"Task", "daily_task_packet"},
        {"Daily", "checkin_packet"},
        {"Achieve", "achievement_task_packet"},
        {"Bubble", "bubble_packet"},
        {"Turntable", "turntable_packet_get"},
        // Kinds the first table knows are not in this one; names match exactly.
        {"PassLevelNotRed", ""},
        {"GoodLucky", ""},
        {"autoColor", ""},
        {"passlevel", ""},
        {"PassLevel ", ""},
        {"", ""},
    };
    for (const auto& [name, position] : positions) {
        // The quotes in the message make the empty name and the one with a trailing blank visible.
        EXPECT_EQ(CZelmor::GetRewardPos(name), position) << '"' << name << '"';
    }
}

}  // namespace
