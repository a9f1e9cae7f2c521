/*
 * Replaces the economy bridge with a recorder and builds a test fixture around it. Most overridden
 * calls only store their arguments or bump a counter, while the day, the average and the device id
 * are read back from plain fields that a test can set. ZelmorTest runs one frame, hands the
 * recorder to CZelmor, fills in the web configuration and then subscribes to save events. Tests
 * act on the bridge and read the recorder's lists afterwards.
 */
#pragma once
// A World with a recording bridge installed, the transport's configuration in hand and the
// panel manager running, for the bridge's tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/economy/CZelmor.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Log.h"
#include "game/net/CWebRequest.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/UIManager.h"

// The server calls and the platform answers of the bridge, kept instead of sent.
struct RecordingZelmor : CZelmor {
    std::vector<float> redPackets;
    std::vector<std::string> sceneRewards;
    int repeats = 0;
    std::vector<int> confirmed;
    std::vector<std::string> attributionCodes;
    std::vector<std::string> deviceIds;
    std::vector<int> propsOpened;
    std::vector<int> ipuReports;
    DateTime today = DateTime(2024, 3, 9);
    double lastThreeAverage = 0.0;
    std::string deviceId;

    // Two red packets and one repeat give 3. Props openings and IPU reports have lists of their
    // own but are not counted here.
    int ServerCalls() const {
        return static_cast<int>(redPackets.size() + sceneRewards.size() + confirmed.size() +
                                attributionCodes.size() + deviceIds.size()) +
               repeats;
    }

    void SendRedpacketByEcpm(float num) override { redPackets.push_back(num); }
    void SendSceneReward(const std::string& scene, const std::string&) override {
        sceneRewards.push_back(scene);
    }
    void RepeatEcpmConfirmation() override { ++repeats; }
    void TakeConfirmedEcpmReward(const SetRedRewardV2& packet) override {
        confirmed.push_back(packet.amount);
    }
    void SendAttributionCode(const std::string& code) override { attributionCodes.push_back(code); }
    void SendAttributionDeviceId(const std::string& id) override { deviceIds.push_back(id); }
    // Records and then runs the base version, so the real effects of opening props still happen in
    // a test.
    void OpenPropsReward(int propsNum) override {
        propsOpened.push_back(propsNum);
        CZelmor::OpenPropsReward(propsNum);
    }
    void LogAdjustIPU(int ipuNum) override { ipuReports.push_back(ipuNum); }
    DateTime Today() override { return today; }
    double GetEcpmLastThreeAverage() override { return lastThreeAverage; }
    std::string AttributionDeviceId() override { return deviceId; }
};

struct ZelmorTest : ::testing::Test {
    engine::World world;
    double now = 0.0;
    // Not owned: Install takes the unique_ptr, so this is valid only as long as the installed
    // bridge lives.
    RecordingZelmor* zelmor = nullptr;
    // Points at the value inside Config; emplacing Config again would leave it dangling.
    configJson* config = nullptr;
    std::vector<int> recordSaves;
    std::shared_ptr<IRelease> saveRelease;

    ZelmorTest() {
        Frame();
        auto bridge = std::make_unique<RecordingZelmor>();
        // Taken before the move below, which empties the unique_ptr.
        zelmor = bridge.get();
        CZelmor::Install(std::move(bridge));
        CWebRequest::Instance()->Config.emplace();
        config = &*CWebRequest::Instance()->Config;
        saveRelease = EventManager::OnContentRecordSaved().Subscribe(
            engine::Delegate<void(int, const std::string&)>::Keyed(
                this, [this](int index, const std::string&) { recordSaves.push_back(index); }));
    }
    // The handler captures this, so it is released while recordSaves still exists.
    ~ZelmorTest() override { saveRelease->Release(); }

    // Times are absolute, so the step is added to now first: two default calls move it by about
    // 0.033 s.
    void Frame(double step = 1.0 / 60.0) {
        now += step;
        engine::Engine::Current().loop().RunFrameAt(now);
    }
    // The virtual clock the bridge paces by.
    static void SetClock(double seconds) { engine::Time::Current().time = seconds; }
    static UserGameContentTwo& Two() { return PlayerDataMgr::Instance().m_UserGameContentTwo; }
};
