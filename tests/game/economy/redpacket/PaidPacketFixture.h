#pragma once
// A logged-in player whose red packets open as the game opens them and are paid by rewarded
// videos; the free novice packet is taken first, as every later packet expects.

#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "game/economy/props/RewardPanelHooks.h"
#include "game/economy/redpacket/RedPacketHooks.h"
#include "game/economy/redpacket/RedPacketPanel.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/ui/UI.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/economy/ads/RewardedVideoFixture.h"
#include "tests/support/WidgetTap.h"

class PaidPacketTest : public RewardedVideoTest {
protected:
    // Logs `account` in with the packet hooks attached and takes the novice packet.
    void StartPaidPackets(const std::string& account) {
        static const platform::StdImageCodec codec;
        engine::AssetStore::Current().SetImageCodec(&codec);
        StartWith(account);
        if (HasFatalFailure()) {
            return;
        }
        StoreBackend::Prefs().SetString("IsShowAB", "C");
        AttachRewardPanelHooks();
        AttachRedPacketHooks();
        ui = UIManager::Instance();
        TakeTheNovicePacket();
    }

    void Tap(engine::ui::Button* button) { TapNode(button->node()); }
    void TapNode(engine::Node* node) {
        test_support::TapWidget(node, engine::Time::Current().time);
        host.RunFrames(1);
    }
    RedPacketPanel* Packet() const { return ui->GetPanel<RedPacketPanel>(); }
    bool PacketShown() const { return Packet() && Packet()->shown(); }
    void TakeTheNovicePacket() {
        ASSERT_TRUE(OpenNoviceRedPacket());
        host.RunFrames(3);
        Tap(Packet()->Ctrl()->GetBtn);
        Settle();
        Tap(Packet()->Ctrl()->AcceptBtn);
        host.RunFrames(2);
        ASSERT_TRUE(PlayerDataMgr::Instance().hasFristShowAdFree());
    }

    UIManager* ui = nullptr;
};
