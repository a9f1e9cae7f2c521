// The reward API's events reach the reward bridge's hooks in the order the API raises them,
// and the bridge's click risk state comes back to the raiser.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/economy/CZelmor.h"
#include "game/economy/ZelmorRewardHooks.h"
#include "game/framework/events/EventManager.h"

namespace {

// Records the bridge's hook calls as text, raises the EventManager events and compares the result.
// The path under test runs from a broadcast through the attached hook to a virtual method of the
// installed CZelmor, with no ad network or server involved. For the click state the data flows
// back: the override returns userState, and it ends up in the variable the raiser passed.
struct RecordingBridge : CZelmor {
    std::vector<std::string> calls;
    int userState = 0;
    void CanInitAdjustByEcpm(double ecpm) override { calls.push_back("adjust " + Num(ecpm)); }
    void UserUploadEcpmOnReward() override { calls.push_back("upload"); }
    void NewEcpmKBI_MN(double, GlobalEnum::ReYunEvent event) override { Event("MN", event); }
    void NewEcpmKBI_LtvAndAdNum(double, GlobalEnum::ReYunEvent event) override {
        Event("Ltv", event);
    }
    void NewEcpmKBI_LMN(double, GlobalEnum::ReYunEvent event) override { Event("LMN", event); }
    int OnSetUserStateByClick() override { return userState; }

    // The cast drops the fraction, so 512.0 is recorded as "512" and not as "512.000000".
    static std::string Num(double value) { return std::to_string(static_cast<int>(value)); }
    void Event(const char* hook, GlobalEnum::ReYunEvent event) {
        calls.push_back(std::string(hook) + " " +
                        std::to_string(static_cast<int>(event) + 1));  // event_N is N - 1
    }
};

class ZelmorRewardHooksTest : public ::testing::Test {
protected:
    ZelmorRewardHooksTest() {
        auto standIn = std::make_unique<RecordingBridge>();
        // The pointer is taken before the move, because the move hands ownership to Install.
        bridge = standIn.get();
        CZelmor::Install(std::move(standIn));
        AttachZelmorRewardHooks();
        AttachZelmorRewardHooks();  // a second call adds nothing
    }

    engine::World world;
    RecordingBridge* bridge = nullptr;
};

TEST_F(ZelmorRewardHooksTest, RevenueAndAttributionHooksRunInTheirOrder) {
    EventManager::OnEcpmRewardRevenue().BroadCastEvent(512.0);
    EventManager::OnEcpmRewardAttribution().BroadCastEvent(512.0);
    const std::vector<std::string> expected = {"adjust 512", "upload", "MN 2",  "MN 3",
                                               "MN 5",       "Ltv 6",  "Ltv 7", "Ltv 8",
                                               "LMN 10",     "LMN 11", "LMN 12"};
    // Comparing whole vectors also catches doubled calls: a second subscription would add entries.
    EXPECT_EQ(bridge->calls, expected);
}

TEST_F(ZelmorRewardHooksTest, ClickRiskStateComesBackToTheRaiser) {
    for (const int state : {0, 2, -1}) {
        bridge->userState = state;
        // 99 is none of the tested states, so an event that no hook answers fails at once.
        int userState = 99;
        EventManager::OnUserStateByClick().BroadCastEvent(userState);
        EXPECT_EQ(userState, state);
    }
}

}  // namespace
