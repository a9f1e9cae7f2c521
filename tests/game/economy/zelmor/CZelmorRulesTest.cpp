/*
 * Checks the rules that turn the eCPM of a video into a payout. GetRedPacketByEcpm_V2 rounds a
 * fixed share, GetRedPacketByEcpm_New takes a toll by tiers from the accumulated gold, and
 * GetRedPacketByEcpm multiplies by the ratio of the range that holds the eCPM. They read the eCPM
 * as text from PathConfig and their tables from the config as comma lists, so each test sets both
 * before it calls. The first two also leave their result in PathConfig, where later steps find it.
 */
#include <string>
#include <vector>

#include "tests/game/economy/zelmor/ZelmorFixture.h"

namespace {

struct CZelmorRulesTest : ZelmorTest {
    // A default tier is present because an empty table makes the amount 0 whatever the eCPM is.
    CZelmorRulesTest() { config->goldTollageList = {GoldTollage{}}; }
    static void Ecpm(const std::string& text) { PathConfig::rewardEcpmNum() = text; }
};

// Each 1000 of eCPM is worth 3.25 before rounding. Ties go to the even neighbour, so 6.5 becomes 6
// and 19.5 becomes 20; rounding halves up would give 7 for the first.
TEST_F(CZelmorRulesTest, RedPacketAmountRoundsHalvesToEven) {
    struct Case {
        std::string ecpm;
        int amount;
    };
    const std::vector<Case> cases{
        {"2000", 6},   // 6.5 goes down to the even 6
        {"3000", 10},  // 9.75
        {"6000", 20},  // 19.5 goes up to the even 20
        {"1000", 3},   // 3.25
        {" 400 ", 1},  // 1.3, blanks around the number are allowed
        {"0", 0},     {"-2000", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        PathConfig::CurGoldNum() = -1;
        Ecpm(c.ecpm);
        EXPECT_EQ(zelmor->GetRedPacketByEcpm_V2(), c.amount) << c.ecpm;
    }
    // The amount is also left in the global, where other code picks it up: 9.75 is stored as 10.
    Ecpm("3000");
    zelmor->GetRedPacketByEcpm_V2();
    EXPECT_EQ(PathConfig::CurGoldNum(), 10);
}

TEST_F(CZelmorRulesTest, RedPacketNeedsATierTableAndSeedsTheGoldTotal) {
    config->_newGold = 2.5f;
    Ecpm("2000");
    EXPECT_EQ(zelmor->GetRedPacketByEcpm_V2(), 6);
    // The total is exactly the seed of 2.5; the 6 just computed is not added to it here.
    EXPECT_FLOAT_EQ(Two().redGoldTotalNum, 2.5f);

    // The eCPM is still valid, so the 0 comes from the missing table alone.
    config->goldTollageList.clear();
    EXPECT_EQ(zelmor->GetRedPacketByEcpm_V2(), 0);
}

TEST_F(CZelmorRulesTest, AnECPMThatIsNoNumberPaysNothingAndStaysOutOfTheLog) {
    // Begins with digits, so a parser that stops at the first letter would wrongly read 12. The
    // log may give its length, 7, but not the text.
    const std::string bad = "12abc34";
    Ecpm(bad);
    LogCapture log;
    EXPECT_EQ(zelmor->GetRedPacketByEcpm_V2(), 0);
    EXPECT_EQ(zelmor->GetRedPacketByEcpm_New(), 0);
    EXPECT_EQ(zelmor->GetRedPacketByEcpm(), 0.0f);
    int redLines = 0;
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find(bad), std::string::npos) << line.text;
        if (line.text.find("<color=#ff0000ff>") != std::string::npos &&
            line.text.find("7 characters") != std::string::npos) {
            ++redLines;
        }
    }
    // One red line for each of the three rules called above.
    EXPECT_EQ(redLines, 3);
}

// The tier table of the worked example: bounds 0 / 5000 / 20000 / 100000.
struct GoldRuleTest : CZelmorRulesTest {
    // The gold is 100 / 1000 x 0.5 x 65000 = 3250. The value that picks the tier is the
    // accumulated total plus this gold minus the base of 5000.
    GoldRuleTest() {
        GoldTollage tier;
        tier.deductBaseNum = 5000;
        tier.goldReturnRatio = 0.5f;
        tier.minRange = "0, 5000, 20000";
        tier.maxRange = "5000, 20000, 100000";
        tier.tollageRatio = "10, 20, 30";
        tier.tollageDeduct = "0, 500, 2500";
        config->goldTollageList = {tier};
        Ecpm("100");  // gold 3250
        Two().lastTollageNum = 1000;
    }
};

TEST_F(GoldRuleTest, TheWorkedExampleDeductsBySecondTier) {
    Two().goldAccumulativeTotalNum = 10000;  // x = 8250
    // 8250 lies in the second tier: 8250 x 0.2 - 500 = 1150 toll. The payout is the 1000 carried
    // over plus 3250 minus 1150, which is 3100.
    EXPECT_EQ(zelmor->GetRedPacketByEcpm_New(), 3100);
    // The gold is kept before the toll, and the toll separately beside it.
    EXPECT_EQ(PathConfig::CurGoldNum(), 3250);
    EXPECT_EQ(PathConfig::CurGoldTollageNum(), 1150);
}

TEST_F(GoldRuleTest, LowerBoundsAreExclusiveAndPastTheTableTheLastTierApplies) {
    // Deductions that do not meet at the bounds, so each bound shows which tier it is in.
    config->goldTollageList[0].tollageDeduct = "0, 400, 2000";
    struct Case {
        int accumulated;  // x = accumulated + 3250 - 5000
        int toll;
        const char* why;
    };
    const std::vector<Case> cases{
        {6750, 500, "x = 5000, the top of the first tier (second: 600)"},
        {6751, 600, "x = 5001, second tier: 1000.2 - 400"},
        {21750, 3600, "x = 20000, still the second tier (third: 4000)"},
        {101750, 28000, "x = 100000, the top of the last tier"},
        {201750, 58000, "x = 200000, past every tier: the last one"},
        {100, -2000, "x below 0 counts as 0, which no tier holds: the last one"},
    };
    for (const Case& c : cases) {
        Two().goldAccumulativeTotalNum = c.accumulated;
        // The carried 1000 is the same in each case, so a call does not use it up. In the last
        // case the toll is -2000, which raises the payout to 6250.
        EXPECT_EQ(zelmor->GetRedPacketByEcpm_New(), 1000 + 3250 - c.toll) << c.why;
        EXPECT_EQ(PathConfig::CurGoldTollageNum(), c.toll) << c.why;
    }
}

TEST_F(GoldRuleTest, MismatchedTierListsPayNothing) {
    Two().goldAccumulativeTotalNum = 10000;
    // Two deductions for three ranges: the lists are matched by index, so the whole table is
    // refused, though the second tier would have had its entry.
    config->goldTollageList[0].tollageDeduct = "0, 500";
    EXPECT_EQ(zelmor->GetRedPacketByEcpm_New(), 0);
}

TEST_F(GoldRuleTest, AnEmptyTotalStartsFromTheNewPlayerGold) {
    // Another setting than the _newGold that seeds the red packet total; the two are not
    // interchangeable.
    config->newGold = 8;
    Two().goldAccumulativeTotalNum = 0;
    zelmor->GetRedPacketByEcpm_New();
    EXPECT_EQ(Two().goldAccumulativeTotalNum, 8);
}

struct NetRatioRuleTest : CZelmorRulesTest {
    // Three ranges that meet at their bounds, each with the ratio at the same index.
    NetRatioRuleTest() {
        config->minEcpmRange = "0,1000,2000";
        config->maxEcpmRange = "1000,2000,3000";
        config->netEcpmRatio = "0.5,0.25,1";
    }
};

TEST_F(NetRatioRuleTest, LowerBoundsAreInclusiveUpperExclusive) {
    struct Case {
        std::string ecpm;
        float amount;  // e / 1000 x ratio x 65000
    };
    // 1000 in the second tier gives the same 16250 as 500 in the first; had it fallen into the
    // first, it would be 32500.
    const std::vector<Case> cases{
        {"0", 0.0f},          // no eCPM
        {"500", 16250.0f},    // first tier
        {"1000", 16250.0f},   // the first tier's maximum belongs to the second: 1 x 0.25
        {"2000", 130000.0f},  // third tier
        {"4000", 260000.0f},  // no range holds it: the widest tier
    };
    for (const Case& c : cases) {
        Ecpm(c.ecpm);
        EXPECT_FLOAT_EQ(zelmor->GetRedPacketByEcpm(), c.amount) << c.ecpm;
    }
}

TEST_F(NetRatioRuleTest, OutsideEveryRangeTheTierWithTheGreatestMaximumApplies) {
    // The widest range stands first, so taking the last entry would give 5 x 0.25 x 65000 = 81250
    // in place of 325000.
    config->minEcpmRange = "2000,0,1000";
    config->maxEcpmRange = "3000,1000,2000";
    config->netEcpmRatio = "1,0.5,0.25";
    Ecpm("5000");
    EXPECT_FLOAT_EQ(zelmor->GetRedPacketByEcpm(), 325000.0f);
}

TEST_F(NetRatioRuleTest, BrokenTablesPayNothingOrThrow) {
    // Lies in the first range, whose ratio is fine in two of the tables below. The list is still
    // checked and parsed as a whole, so a bad entry further on throws.
    Ecpm("500");
    config->netEcpmRatio = "0.5,0.25";
    EXPECT_EQ(zelmor->GetRedPacketByEcpm(), 0.0f);
    config->netEcpmRatio = "";
    EXPECT_EQ(zelmor->GetRedPacketByEcpm(), 0.0f);
    config->netEcpmRatio = "0.5,x,1";
    EXPECT_THROW(zelmor->GetRedPacketByEcpm(), std::invalid_argument);
}

}  // namespace
