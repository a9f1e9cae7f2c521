// The bridge's rewarded videos: the request, the platform's news about the video and the eCPM
// reward exchange with the server.
#include <memory>
#include <stdexcept>

#include "game/analytics/CAnalytics.h"
#include "game/analytics/MD.h"
#include "game/economy/CZelmor.h"
#include "game/economy/props/GetPropsPanel.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/config/EnumName.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/ServerRecord.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetTips.h"
#include "game/net/NetworkManager.h"
#include "game/net/protocol/NetUrl.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/ui/UIManager.h"
#include "platform/api/AdNetwork.h"

namespace {

using Color = GlobalEnum::DebugColor;
using Ads = GlobalEnum::AdsType;

// The kinds whose completed video pays a red packet computed here.
bool PaysRedPacket(Ads type) {
    // rewardFinish_Two asks this before it computes an amount. A kind that falls to the default
    // gets no packet there: PassLevelNotRed is paid in props instead, and PopRedPacket is handled
    // in ecpmDAta.
    switch (type) {
        case Ads::PassLevel:
        case Ads::Lucky:
        case Ads::Task:
        case Ads::Daily:
        case Ads::Achieve:
        case Ads::Bubble:
        case Ads::GoodLucky:
        case Ads::Happiness:
            return true;
        default:
            return false;
    }
}

// Automatic-colouring props paid by a completed `PassLevelNotRed` video.
constexpr int kNotRedProps = 4;

std::string ParamsJson(const NetParams& params) {
    // The ordered object keeps the keys in the order in which the form lists them, so the log line
    // reads like the form. If a key occurs twice, the later value replaces the earlier one.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params.pairs()) {
        json[key] = value;
    }
    return json.dump();
}

void NothingToDo() {}

}  // namespace

void CZelmor::OnShowRewardVideo(GlobalEnum::AdsType type, engine::Action onShown) {
    if (AudioMgr* audio = AudioMgr::Instance()) {
        audio->Play("Audio/Video", false, GlobalConfig::AudioBgmVolume);
    }
    // Source and level are read once, so the trigger event and the open event of one request carry
    // the same pair.
    const std::string source = PlayADBtnType();
    const int level = PlayerDataMgr::Instance().TotalFinishNum();
    MD::reward_trigger(source, level);
    // The kind crosses the platform interface as a plain int. The listener casts it back to
    // AdsType when the network reports the start or the completion.
    if (m_adNetwork) {
        m_adNetwork->ShowRewarded(static_cast<int>(type));
    }
    const int iShowOK = 1;
    Tools::Debug(Color::Normal, "iShowOK==" + std::to_string(iShowOK));
    // The position is the running video's, whatever kind was asked for.
    CAnalytics::Instance().pvbegin_reward_open(GetAdShowPosition(PathConfig::adType()));
    MD::reward_open(source, level);
    Tools::Debug(Color::Normal, "播放广告 获取用户所有策略 成功");
    // Runs as soon as the request has been made, not when the video ends. Completion, failure and
    // early closing arrive later through ZelmorAdListener.
    if (onShown) {
        onShown();
    }
    NetworkManager::Instance().GetRiskLevel(engine::Action::Bind<&NothingToDo>());
}

int CZelmor::OnShowRewardVideo(GlobalEnum::AdsType type) {
    // Has to be recorded here because rewardFinish_Two and ecpmDAta take no kind: they read this
    // value later to choose the reward.
    PathConfig::adType() = type;
    const std::string name(EnumName(type));
    Tools::Debug(Color::Normal, "激励视频：,准备开始看广告：" + name);
    CAnalytics::Instance().task_reward_trigger(GetAdShowPosition(type));
    // The first-request event goes out once for this bridge object, with the position of whichever
    // kind happened to start first.
    if (!hasLogFirstRewardShouldShow) {
        hasLogFirstRewardShouldShow = true;
        CAnalytics::Instance().OnRewardRequestForOne(GetRewardPos(name));
    }
    EventManager::OnAdsPlaying().BroadCastEvent(true);
    adReady = false;
    EventManager::OnAddEndPos().BroadCastEvent(GlobalEnum::AppEndPos::Reward);
    return 1;
}

void CZelmor::rewardFinish_Two(const std::string& stid, int nlog) {
    (void)stid, (void)nlog;
    // Both figures are cleared before the kind is examined, so a video that pays no packet, or
    // whose amount overflows, does not leave the previous video's gold on show.
    // GetRedPacketByEcpm_V2 then writes CurGoldNum again when it has an amount.
    PathConfig::CurGoldNum() = 0;
    PathConfig::CurGoldTollageNum() = 0;
    const Ads type = PathConfig::adType();
    Tools::Debug(Color::Normal,
                 "激励视频：,广告返回后，得到道具的类型：" + std::string(EnumName(type)));
    startAdsTime = Now();
    if (PaysRedPacket(type)) {
        int amount = 0;
        try {
            // An overflow ends only this method. It returns normally, so the listener still goes
            // on to ecpmDAta and the confirmation is posted.
            amount = GetRedPacketByEcpm_V2();
        } catch (const std::overflow_error&) {
            Tools::Debug(Color::Red, "reward amount out of range; nothing sent");
            return;
        }
        SendRedpacketByEcpm(static_cast<float>(amount));
    } else if (type == Ads::PassLevelNotRed) {
        OpenPropsReward(kNotRedProps);
    }
}

void CZelmor::rewardFinish(int nlog) {
    (void)nlog;
}

void CZelmor::rewardFailed(int fail) {
    (void)fail;
    // The log has to come before the reset below, because it reports the reward type that was
    // pending; -1 stands for none afterwards.
    Tools::Debug(Color::Normal, "奖励类型rewardFailed:" + std::to_string(rewardType));
    startAdsTime = Now();
    rewardType = -1;
}

void CZelmor::OnCancelRewardVideo(int typereward) {
    // The argument only fills the parameter that rewardFailed ignores. What counts is the effect:
    // the time restarts and the pending type is cleared.
    rewardFailed(typereward);
}

void CZelmor::rewardGiveup(int fail) {
    (void)fail;
    startAdsTime = Now();
}

bool CZelmor::OnCloseRewardShowInters() {
    // The setting is text, and just the exact word "true" switches it on; "True" or "1" read as
    // off.
    return Config().isOpenShowIntersOnCloseReward == "true";
}

// Posts the form in obj, which the listener must have filled from the same impression beforehand.
// The answer comes back to RedPacketByEcpm_V2.
void CZelmor::ecpmDAta() {
    Tools::Debug(Color::Normal, "ecpm 向后端请求的字典：" + ParamsJson(obj));
    // Kept so that a repeated confirmation sends this impression's own form.
    NetworkManager::Instance().SetRedpacketByEcpmObj = obj;
    CWebRequest* web = CWebRequest::Instance();
    engine::Component* host = RoutineHost();
    if (web == nullptr || host == nullptr) {
        Tools::Debug(Color::Red, "eCPM reward confirmation not sent: no transport");
    } else {
        host->StartCoroutine(web->PostQueue(
            obj, NetUrl::sigmobToken, WebSaveQueBack::Bind<&CZelmor::RedPacketByEcpm_V2>(this)));
    }
    // Stands outside the transport check, so the scene reward is requested whether or not the
    // confirmation could be posted.
    if (PathConfig::adType() == Ads::PopRedPacket) {
        SendSceneReward("pop_reward", "1");
    }
}

// Takes the answer of the first post and, through TakeConfirmationAnswer in the hooks, that of a
// repeated one. A repeat that fails therefore asks for another repeat.
void CZelmor::RedPacketByEcpm_V2(webRet wrj, std::any customParam) {
    (void)customParam;
    Tools::Debug(Color::Normal, "RedPacketByEcpm_V2 ，ecpm回调==" + RecordToText(wrj));
    if (wrj.code != WebCode::Success) {
        NetTips::ShowTextTip("分发回调失败");
        RepeatEcpmConfirmation();
        return;
    }
    SetRedRewardV2 packet;
    // An answer with a success code but unreadable records is logged and dropped. It is not
    // repeated, unlike a failed request.
    try {
        packet = ServerRecordFromJson<SetRedRewardV2>(wrj.records);
    } catch (const std::exception& e) {
        Tools::Debug(Color::Red, std::string("eCPM reward answer does not read: ") + e.what());
        return;
    }
    // An amount below 1 ends here without a reward or a log line.
    if (packet.amount >= 1) {
        Tools::Debug(Color::Normal, packet.msg);
        TakeConfirmedEcpmReward(packet);
    }
}

void CZelmor::SaveMediaOK() {
    NetTips::ShowTextTip("保存成功");
}

void CZelmor::SendRedpacketByEcpm(float num) {
    NetworkManager::Instance().SetRedpacketByEcpm_V2(num);
}

void CZelmor::SendSceneReward(const std::string& sceneCode, const std::string& num) {
    NetworkManager::Instance().SetNewSceneReward(sceneCode, num);
}

void CZelmor::RepeatEcpmConfirmation() {
    NetworkManager::Instance().DelayAdNetVerifyEcpm();
}

void CZelmor::TakeConfirmedEcpmReward(const SetRedRewardV2& packet) {
    NetworkManager::Instance().RewardAdECPMValidBack(packet);
}

void CZelmor::OpenPropsReward(int propsNum) {
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenPanel<GetPropsPanel>(std::make_shared<GetPropsPanelParam>(propsNum));
    }
}
