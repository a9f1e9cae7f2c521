/*
 * Checks the tables that turn enumeration members into text and back. A template walks each table
 * for unique names, exact round trips and consecutive numbers, and further tests pin chosen
 * values, the strictness of parsing and the lower-case names of end positions.
 */
#include "game/framework/config/GlobalEnumNames.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// Every member's name parses back to it, names are unique, and the table has no gap: the
// enumerations are numbered consecutively, so a member left out of a table shows as a jump.
template <typename E>
void ExpectCompleteRoundTrip(const char* enumName) {
    SCOPED_TRACE(enumName);
    std::set<std::string_view> seen;
    // One below the first member, so a table may start at any number: if it starts at 1, previous
    // is 0 and the first check expects 1. The table must not be empty, since front is read here.
    int previous = static_cast<int>(EnumValues<E>().front()) - 1;
    for (E value : EnumValues<E>()) {
        const std::string_view name = EnumName(value);
        // A failed ASSERT leaves this helper but not the calling test, so the other enumerations
        // are still checked.
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(EnumParse<E>(name), value) << name;
        EXPECT_EQ(static_cast<int>(value), previous + 1) << "gap before " << name;
        // Follows the value actually found, so one gap gives one failure: 3, 5, 6 fails at 5 and
        // not again at 6.
        previous = static_cast<int>(value);
    }
}

// The type is also passed as text, which lets a failure trace say which enumeration it came from.
#define ROUND_TRIP(E) ExpectCompleteRoundTrip<E>(#E)

// A new enumeration with a name table is not covered until it gets a line here.
TEST(EnumNameTest, EveryEnumerationRoundTripsWithoutGaps) {
    ROUND_TRIP(GlobalEnum::UserType);
    ROUND_TRIP(GlobalEnum::BoundaryType);
    ROUND_TRIP(GlobalEnum::DebugColor);
    ROUND_TRIP(GlobalEnum::Layer);
    ROUND_TRIP(GlobalEnum::CanvasType);
    ROUND_TRIP(GlobalEnum::EntityLayer);
    ROUND_TRIP(GlobalEnum::SpriteAtlasName);
    ROUND_TRIP(GlobalEnum::GameAudioTye);
    ROUND_TRIP(GlobalEnum::AdsCallBackType);
    ROUND_TRIP(GlobalEnum::AdsType);
    ROUND_TRIP(GlobalEnum::OnlyOnceKey);
    ROUND_TRIP(GlobalEnum::LoginPanelState);
    ROUND_TRIP(GlobalEnum::DailyItemType);
    ROUND_TRIP(GlobalEnum::TaskItemState);
    ROUND_TRIP(GlobalEnum::TaskDividendsItemState);
    ROUND_TRIP(GlobalEnum::PurseItemState);
    ROUND_TRIP(GlobalEnum::AuditVerificationType);
    ROUND_TRIP(GlobalEnum::WithdrawTipsState);
    ROUND_TRIP(GlobalEnum::MaskType);
    ROUND_TRIP(GlobalEnum::GuideClickType);
    ROUND_TRIP(GlobalEnum::AppEndPos);
    ROUND_TRIP(GlobalEnum::AttributionType);
    ROUND_TRIP(GlobalEnum::UserRiskLevel);
    ROUND_TRIP(GlobalEnum::DelatTipsStyle);
    ROUND_TRIP(GlobalEnum::MainItemState);
    ROUND_TRIP(GlobalEnum::MainItemLevelType);
    ROUND_TRIP(GlobalEnum::AtlasFolder);
    ROUND_TRIP(GlobalEnum::MainState);
    ROUND_TRIP(GlobalEnum::PicSence);
    ROUND_TRIP(GlobalEnum::UserTags);
    ROUND_TRIP(GlobalEnum::ReYunEvent);
    ROUND_TRIP(LoadType);
    ROUND_TRIP(AssetType);
}

// The walk above would accept a table whose members had all moved by one, so these lines fix real
// numbers. A member inserted before Happiness would make it 35 and fail. The number in event_12 is
// one more than its value.
TEST(EnumNameTest, NamesMatchTheirValues) {
    using GE = GlobalEnum;
    EXPECT_EQ(EnumName(GE::AppEndPos::Withdraw_record), "Withdraw_record");
    EXPECT_EQ(static_cast<int>(GE::AppEndPos::Happiness), 34);
    EXPECT_EQ(EnumName(GE::AppEndPos::Happiness), "Happiness");
    EXPECT_EQ(EnumParse<GE::AdsType>("autoColor"), GE::AdsType::autoColor);
    EXPECT_EQ(static_cast<int>(GE::AdsType::autoColor), 12);
    EXPECT_EQ(EnumName(GE::ReYunEvent::event_12), "event_12");
    EXPECT_EQ(static_cast<int>(GE::ReYunEvent::event_12), 11);
    EXPECT_EQ(static_cast<int>(GE::GuideClickType::Click), 1);
    EXPECT_EQ(EnumName(GE::MainItemLevelType::ssr), "ssr");
    EXPECT_EQ(EnumName(AssetType::Texture), "Texture");
    EXPECT_EQ(static_cast<int>(AssetType::Texture), 6);
}

// The exact parser refuses a different case, a trailing space, empty text and digits; the second
// parser relaxes case. A number without a member gives an empty name.
TEST(EnumNameTest, ParseIsExactAndRejectsUnknownText) {
    using Ads = GlobalEnum::AdsType;
    EXPECT_EQ(EnumParse<Ads>("Bubble"), Ads::Bubble);
    EXPECT_EQ(EnumParse<Ads>("bubble"), std::nullopt);
    EXPECT_EQ(EnumParse<Ads>("Bubble "), std::nullopt);
    EXPECT_EQ(EnumParse<Ads>(""), std::nullopt);
    EXPECT_EQ(EnumParse<Ads>("8"), std::nullopt);
    EXPECT_EQ(EnumParseIgnoreCase<Ads>("bUBBLE"), Ads::Bubble);
    EXPECT_EQ(EnumName(static_cast<Ads>(99)), "");
}

TEST(EnumNameTest, EndPositionsUseTheLowerCaseName) {
    using Pos = GlobalEnum::AppEndPos;
    EXPECT_EQ(AppEndPosText(Pos::Withdraw_record), "withdraw_record");
    EXPECT_EQ(AppEndPosText(Pos::Achievement_task_packet_get), "achievement_task_packet_get");
    EXPECT_EQ(AppEndPosText(Pos::Home), "home");
    // The lower-case form needs the parser that ignores case, since the table's own names start
    // with a capital.
    EXPECT_EQ(EnumParseIgnoreCase<Pos>("level_packet_get"), Pos::Level_packet_get);
}

}  // namespace
