/*
 * Drives the bridge that answers the game's host calls, with dialogs replaced by a prepared list
 * of choices. Call only records a request; Pump shows the dialogs and queues the answers;
 * TakeMessages hands them over and empties the queue. The tests rely on that order and check after
 * each step that nothing happened early or twice.
 */
#include "platform/sdl/SdlHostBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::HostMessage;
using platform::SdlHostBridge;
using platform::WechatAnswer;

// The player's choices come from a list instead of a window.
struct FakeDialogs {
    explicit FakeDialogs(std::vector<WechatAnswer> choices = {}) : answers(std::move(choices)) {}

    std::vector<WechatAnswer> answers;
    std::vector<std::string> shown;
    // Counts the questions and is also the index of the next answer.
    int asked = 0;

    SdlHostBridge Bridge() {
        // Both callbacks keep a pointer to this object, so it must outlive the bridge. at() throws
        // when more questions are asked than answers were given, so a surplus dialog can't go
        // unnoticed.
        return SdlHostBridge([this] { return answers.at(static_cast<std::size_t>(asked++)); },
                             [this](const std::string& text) { shown.push_back(text); });
    }
};

// One choice and the argument the game should get for it: a status number, a semicolon, then the
// code, which is empty unless the login was approved.
struct AnswerCase {
    const char* name;
    WechatAnswer answer;
    const char* message;
};

class SdlHostBridgeAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SdlHostBridgeAnswers, TheChoiceReachesGameRootInTheFrameAfterTheDialog) {
    FakeDialogs dialogs({GetParam().answer});
    SdlHostBridge bridge = dialogs.Bridge();
    // Only the Approve case sends this code; Cancel and NotInstalled must leave it out.
    bridge.approvedCode = "player42";
    bridge.Call("WechatLogin", {});
    // The call returns at once: nobody was asked yet and nothing is waiting.
    EXPECT_EQ(dialogs.asked, 0);
    EXPECT_TRUE(bridge.TakeMessages().empty());

    bridge.Pump();
    EXPECT_EQ(dialogs.asked, 1);
    const std::vector<HostMessage> messages = bridge.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].receiver, "gameRoot");
    EXPECT_EQ(messages[0].method, "weChatLogin");
    EXPECT_EQ(messages[0].argument, GetParam().message);
    EXPECT_TRUE(bridge.TakeMessages().empty());
    bridge.Pump();  // handled calls are not asked again
    EXPECT_EQ(dialogs.asked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SdlHostBridgeAnswers,
    ::testing::Values(AnswerCase{"Approve", WechatAnswer::Approve, "0;player42"},
                      AnswerCase{"Cancel", WechatAnswer::Cancel, "-2;"},
                      AnswerCase{"NotInstalled", WechatAnswer::NotInstalled, "-3;"}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) {
        return std::string(param.param.name);
    });

TEST(SdlHostBridge, EachLoginGetsItsOwnAnswerInOrder) {
    FakeDialogs dialogs({WechatAnswer::Cancel, WechatAnswer::Approve});
    SdlHostBridge bridge = dialogs.Bridge();
    bridge.approvedCode = "c";
    bridge.Call("WechatLogin", {});
    bridge.Call("WechatLogin", {});
    // One Pump works through both waiting calls: the first takes answer 0, Cancel, and the second
    // answer 1, Approve.
    bridge.Pump();
    const std::vector<HostMessage> messages = bridge.TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].argument, "-2;");
    EXPECT_EQ(messages[1].argument, "0;c");
}

TEST(SdlHostBridge, TheAgreementIsShownAndNothingIsSentBack) {
    // The list of choices is empty, so any login question here would throw.
    FakeDialogs dialogs;
    SdlHostBridge bridge = dialogs.Bridge();
    bridge.Call("showAgreeDialog", {});
    bridge.Call("LoadNativeAD", {});  // no ad network here: recorded, never answered
    bridge.Pump();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], platform::kHostAgreementText);
    EXPECT_EQ(dialogs.asked, 0);
    EXPECT_TRUE(bridge.TakeMessages().empty());
    EXPECT_EQ(bridge.calls(), (std::vector<std::string>{"showAgreeDialog", "LoadNativeAD"}));
}

}  // namespace
