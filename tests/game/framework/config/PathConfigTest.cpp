/*
 * Checks that PathConfig values and the settings behind GlobalConfig belong to the current World,
 * so a new World starts from the defaults.
 */
#include "game/framework/config/PathConfig.h"

#include <gtest/gtest.h>

#include "game/framework/config/GlobalConfig.h"

namespace {

TEST(PathConfigTest, ValuesStartOverWithANewWorld) {
    {
        engine::World world;
        EXPECT_EQ(PathConfig::adType(), GlobalEnum::AdsType::None);
        // The accessors return references, so assigning to the call changes the stored value.
        PathConfig::adType() = GlobalEnum::AdsType::Bubble;
        PathConfig::code() = "wx-code";
        PathConfig::rewardAdClick() = 1;
        PathConfig::IsBlackListUser() = true;
        PathConfig::SelectColorIndex() = 7;
        EXPECT_EQ(PathConfig::adType(), GlobalEnum::AdsType::Bubble);
        EXPECT_EQ(PathConfig::Values().code, "wx-code");
    }
    // Built after the block has ended the first World, so a value that outlived it would show up
    // in the checks below.
    engine::World fresh;
    EXPECT_EQ(PathConfig::adType(), GlobalEnum::AdsType::None);
    EXPECT_EQ(PathConfig::code(), "");
    EXPECT_EQ(PathConfig::rewardEcpmNum(), "");
    EXPECT_EQ(PathConfig::rewardInstanceID(), "");
    EXPECT_EQ(PathConfig::rewardAdClick(), 0);
    EXPECT_EQ(PathConfig::transId(), "");
    EXPECT_FALSE(PathConfig::IsBlackListUser());
    EXPECT_EQ(PathConfig::CurGoldNum(), 0);
    EXPECT_EQ(PathConfig::CurGoldTollageNum(), 0);
    EXPECT_EQ(PathConfig::SelectColorIndex(), 0);
}

TEST(PathConfigTest, GlobalConfigReadsTheWorldsSettings) {
    engine::World world;
    EXPECT_EQ(GlobalConfig::PackageName(), "com.example.colorgame");
    DeploymentSettings custom;
    custom.PackageName = "org.sample.paint";
    custom.projectId = "1234567890123456789";
    // The name was already read once above, so this also shows that the getter looks up the
    // World's settings on each call and keeps no earlier result.
    world.Emplace<DeploymentSettings>(custom);
    EXPECT_EQ(GlobalConfig::PackageName(), "org.sample.paint");
    EXPECT_EQ(GlobalConfig::projectId(), "1234567890123456789");
}

}  // namespace
