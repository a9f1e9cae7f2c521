/*
 * Sets two addresses in the deployment settings and checks that globalData returns them, along
 * with its language, folder and version values and an image path inside the test's temporary
 * folder.
 */
#include <gtest/gtest.h>

#include "PersistenceFixture.h"
#include "game/framework/config/DeploymentSettings.h"
#include "game/persistence/globalData.h"

namespace {

class GlobalDataTest : public PersistenceTest {};

TEST_F(GlobalDataTest, AddressesComeFromTheDeploymentSettings) {
    DeploymentSettings::Current().formalUrl = "http://127.0.0.1:9/api";
    DeploymentSettings::Current().resUrl = "http://127.0.0.1:9/tuse/res/zh";
    EXPECT_EQ(globalData::formalUrl(), "http://127.0.0.1:9/api");
    EXPECT_EQ(globalData::resUrl(), "http://127.0.0.1:9/tuse/res/zh");
    EXPECT_EQ(globalData::lang(), "zh");
    EXPECT_EQ(globalData::ResForder(), "android");
    EXPECT_EQ(globalData::allowMinVerGameJson(), 1);
    // The boot step extends the folder for the platform.
    globalData::resUrl() += "_android";
    // The accessor returns a reference, so the suffix appended through it shows up in later calls.
    EXPECT_EQ(globalData::resUrl(), "http://127.0.0.1:9/tuse/res/zh_android");
    EXPECT_EQ(globalData::GetImageLoaclPath(), "file://" + m_dir.string() + "/wx");
}

}  // namespace
