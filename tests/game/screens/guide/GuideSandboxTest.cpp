// The guide's clips as the game fetches them: from the sandbox on loopback at the guide video
// address its settings give, through the game's own HTTP client, into a video player.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "apps/sandbox/Server.h"
#include "engine/core/Node.h"
#include "engine/video/VideoBackend.h"
#include "game/screens/guide/GuideClips.h"
#include "platform/ffmpeg/FfmpegVideoCodec.h"
#include "tests/game/net/SandboxNetFixture.h"

namespace {

class GuideSandboxTest : public SandboxNetTest {
protected:
    GuideSandboxTest() {
        auto& video = engine::video::VideoBackend::Current();
        // Outlives every World: a worker may still be opening a clip as a test ends.
        static const platform::FfmpegVideoCodec codec;
        video.codec = &codec;
        video.lockstep = true;
        StartSandbox(sandbox::RepositoryOptions(GAME_SOURCE_ROOT));
    }

    bool Logged(const std::string& text) const {
        return std::any_of(log.lines().begin(), log.lines().end(), [&](const LogLine& line) {
            return line.text.find(text) != std::string::npos;
        });
    }
};

TEST_F(GuideSandboxTest, TheFourClipsComeFromTheSandboxAndPrepare) {
    EXPECT_EQ(GuideClips::Address(1), server->BaseUrl() + "/guide/softboot/clip1.mp4");
    std::array<engine::video::VideoPlayer*, 4> players{};
    for (int i = 0; i < 4; ++i) {
        players[i] = engine::Node::Create("clip")->AddComponent<engine::video::VideoPlayer>();
        GuideClips::Fetch(players[i], GuideClips::Address(i + 1));
    }
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(players.begin(), players.end(),
                           [](auto* player) { return player->isPrepared(); });
    }));
    for (auto* player : players) {
        EXPECT_EQ(player->texture()->width(), 720);
        EXPECT_EQ(player->texture()->height(), 1280);
    }
}

TEST_F(GuideSandboxTest, AClipTheSandboxDoesNotHaveIsLoggedAndNeverPrepares) {
    auto* player = engine::Node::Create("clip")->AddComponent<engine::video::VideoPlayer>();
    const std::string missing = DeploymentSettings::Current().guideVideoUrl + "/softboot/clip9.mp4";
    GuideClips::Fetch(player, missing);
    ASSERT_TRUE(RunUntil([&] { return Logged("guide clip not fetched"); }));
    EXPECT_TRUE(Logged("guide clip not fetched (HTTP 404): " + missing));
    host.RunFrames(3);
    EXPECT_FALSE(player->isPrepared());
}

}  // namespace
