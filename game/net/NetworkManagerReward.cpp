// The reward and scene API: scene rewards, the scheduled gift, the piggy bank and the answers of
// the rewarded-video confirmation. What must happen above this layer (panels, the reward
// bridge's hooks) leaves as events.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "game/analytics/CAnalytics.h"
#include "game/framework/config/AdPositions.h"
#include "game/framework/config/EnumName.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/DateTime.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/ServerRecord.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetTips.h"
#include "game/net/NetworkManager.h"
#include "game/net/protocol/ServiceForms.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"

namespace {

using Color = GlobalEnum::DebugColor;
using AdsType = GlobalEnum::AdsType;

// A JSON string comes back bare, without the quotes dump() would put around it, and null gives an
// empty text instead of "null".
std::string RecordsText(const webRet& wrj) {
    return wrj.records.is_null()     ? std::string()
           : wrj.records.is_string() ? wrj.records.get<std::string>()
                                     : wrj.records.dump();
}

// head must be a format that takes the records as {0}, the code as {1} and the message as {2}.
std::string AnswerLine(const char* head, const webRet& wrj) {
    return Format(head, RecordsText(wrj), wrj.code, wrj.msg);
}

// The eCPM text of the last video as a number; 0 when it is empty or not a number.
double EcpmNumber(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads texts such as "inf" and "nan" without an error, so isfinite is needed
    // to turn them into 0 before the value reaches the ecpm > 0 test and the revenue events.
    return error == std::errc{} && std::isfinite(value) ? value : 0.0;
}

// With nothing stored the factor is 0, not 1: a product with it is then 0 as well, including the
// gift that ReadScheduledGift credits.
float ActualMultiplier() {
    return StoreBackend::Prefs().GetFloat("ActualMultiplier", 0.0f);
}

// Changes the balance in memory at once. The callers here follow it with GetUserAccountInfo to
// fetch the account from the server.
void CreditLocally(float yuan) {
    PlayerDataMgr::Instance().m_UserAccountInfoData.userAmount() += yuan;
}

void QuitApplication() {
    engine::Engine::Current().RequestQuit();
}

// The scene reward of a successful answer; nothing (after a red line) for a failed or unreadable
// one.
std::optional<SceneReward> ReadReward(const webRet& wrj, const char* what) {
    // A refused answer leaves quietly here, while an unreadable record is logged below. Both
    // callers show their own tip when they get nullopt.
    if (!wrj.ok()) {
        return std::nullopt;
    }
    try {
        return ServerRecordFromJson<SceneReward>(wrj.records);
    } catch (const std::exception& e) {
        Tools::Debug(Color::Red, std::string(what) + " does not read: " + e.what());
        return std::nullopt;
    }
}

}  // namespace

// Claims the reward of one scene. The scene code is copied into the callback because
// ReadSceneReward needs it to choose the unit of the amount and the events to send.
void NetworkManager::SetNewSceneReward(const std::string& sceneCode,
                                       const std::string& currentQualifyNum) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    if (sceneCode == "test_new") {
        // Counted and saved before the request goes out, so a refused or lost answer does not take
        // the count back.
        ++data.IsShowNewPlayer();
        data.SaveUserConentOne();
    }
    Get({{"sceneCode", sceneCode}, {"currentQualifyNum", currentQualifyNum}},
        NetUrl::getSceneRewardV2,
        WebSaveQueBack::Keyed(
            this, [this, sceneCode](webRet wrj, std::any) { ReadSceneReward(sceneCode, wrj); }));
}

// Turns the server's integer amount into yuan, credits it and tells the panels. The unit depends
// on the scene: 2500 is 0.25 yuan for pop_reward (ten-thousandths) but 25 yuan for test_new and
// real_withdrawal (hundredths).
void NetworkManager::ReadSceneReward(const std::string& sceneCode, const webRet& wrj) {
    const char* head = sceneCode == "pop_reward" ? "气泡红包领取返回:{0}，code:{1},msg：{2}"
                       : sceneCode == "test_new" ? "新人红包领取返回:{0}，code:{1},msg：{2}"
                       : sceneCode == "real_withdrawal" ? "任务领取返回:{0}，code:{1},msg：{2}"
                                                        : "场景奖励返回:{0}，code:{1},msg：{2}";
    Tools::Debug(Color::Normal, AnswerLine(head, wrj));
    const std::optional<SceneReward> answer = ReadReward(wrj, "scene reward");
    if (!answer) {
        NetTips::ShowTextTip("奖励分发失败");
        return;
    }
    const SceneReward& reward = *answer;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    if (sceneCode == "pop_reward") {
        const float value = static_cast<float>(reward.amount) * 0.0001f;
        // Kept because RewardAdECPMValidBack adds it to the amount it shows after a PopRedPacket
        // video.
        StoreBackend::Prefs().SetFloat("PopRedPack", value);
        CreditLocally(value);
        // The multiplier touches the displayed number, not the balance: with a factor of 100, a
        // credit of 0.25 is announced as 25.
        EventManager::OnGetRedPacketNum().BroadCastEvent(value * ActualMultiplier());
    } else if (sceneCode == "test_new") {
        const float value = static_cast<float>(reward.amount) / 100.0f;
        CreditLocally(value);
        EventManager::OnGetRedPacketNum().BroadCastEvent(value);
        data.OnSetFristShowAdFree();
    } else if (sceneCode == "real_withdrawal") {
        const float value = static_cast<float>(reward.amount) / 100.0f;
        CreditLocally(value);
        EventManager::OnGetRedPacketNum().BroadCastEvent(value * ActualMultiplier());
        EventManager::OnShowPacketEffect().BroadCastEvent();
        data.OnSetFristShowAdFree();
    } else {
        return;  // no caller asks for other scenes here
    }
    GetUserAccountInfo();
}

// Claims the scheduled gift in two requests: the scene list first, then the reward of the matching
// entry. The callback runs after a gift was credited; a failure, an unreadable list or a missing
// entry ends without calling it.
void NetworkManager::GetScheduleRedNum(engine::Delegate<void(float)> callback) {
    // 12 finished rounds still ask for the first gift, 13 for the second.
    const std::string name =
        PlayerDataMgr::Instance().TotalFinishNum() < 13 ? "tuse_ExtraReward1" : "tuse_ExtraReward2";
    Tools::Debug(Color::Normal, "领取礼物：获取场景策略，sceneCode：" + name + "，");
    Get({}, NetUrl::sceneList,
        WebSaveQueBack::Keyed(this, [this, name, callback](webRet wrj, std::any) {
            if (!wrj.ok()) {
                Tools::Debug(Color::Red, std::to_string(wrj.code));
                NetTips::ShowTextTip("获取场景策略列表失败");
                return;
            }
            std::vector<SceneList> list;
            try {
                list = ServerRecordFromJson<std::vector<SceneList>>(wrj.records);
            } catch (const std::exception& e) {
                Tools::Debug(Color::Red, std::string("scene list does not read: ") + e.what());
                return;
            }
            const auto entry = std::find_if(
                list.begin(), list.end(), [&](const SceneList& s) { return s.sceneCode == name; });
            if (entry == list.end()) {
                return;  // no such gift on offer: nothing to say
            }
            // Nested in the list's answer because the claim must carry the qualifyNum that the
            // list gives for this scene.
            Get({{"sceneCode", entry->sceneCode},
                 {"currentQualifyNum", std::to_string(entry->qualifyNum)}},
                NetUrl::getSceneRewardV2,
                WebSaveQueBack::Keyed(this, [this, callback](webRet answer, std::any) {
                    ReadScheduledGift(answer, callback);
                }));
        }));
}

void NetworkManager::ReadScheduledGift(const webRet& wrj,
                                       const engine::Delegate<void(float)>& callback) {
    const std::optional<SceneReward> answer = ReadReward(wrj, "gift answer");
    if (!answer) {
        NetTips::ShowTextTip("奖励领取失败");
        return;
    }
    const SceneReward& reward = *answer;
    // Unlike the scene rewards, the multiplier is part of the credited amount. With amount 5000
    // and a factor of 100: 0.5, then 50, then 0.5 yuan to the balance, while the callback gets 50.
    const float value = static_cast<float>(reward.amount) / 10000.0f * ActualMultiplier() / 100.0f;
    CreditLocally(value);
    if (!callback.IsEmpty()) {
        callback(value * 100.0f);
    }
    // Reached after a successful claim; a failed one returns above and keeps the count, so the
    // player's progress is not lost.
    PlayerDataMgr::Instance().syntheticNum() = 0;
    GetUserAccountInfo();
}

// The answer's records are not read: success leads to an account refresh that brings the new
// balance, and a failure passes silently.
void NetworkManager::GetPiggyBankCoin() {
    Get({}, NetUrl::getPiggyCoinUrl, WebSaveQueBack::Keyed(this, [this](webRet wrj, std::any) {
            if (wrj.ok()) {
                GetUserAccountInfo();
            }
        }));
}

void NetworkManager::DelayAdNetVerifyEcpm() {
    // Counting from 0, three calls send the form and the fourth shows the tip and clears the click
    // mark instead. Nothing in this method sets the counter back.
    if (setRedpacketByEcpmTimes > 2) {
        NetTips::ShowTextTip("网络异常，请重新尝试。");
        PathConfig::rewardAdClick() = 0;
        return;
    }
    // The impression's own form: its transaction id lets the server credit a lost answer once
    // and answer a repeat with what it already credited.
    Post(SetRedpacketByEcpmObj, NetUrl::saveAndReward,
         WebSaveQueBack::Keyed(this, [](webRet wrj, std::any) {
             // The answer is passed on unjudged, failures included, so the listener has to check
             // the code itself.
             EventManager::OnEcpmConfirmationAnswer().BroadCastEvent(wrj);
         }));
    ++setRedpacketByEcpmTimes;
}

// Books one confirmed video: drops repeats, updates the streak, opens the packet panel, credits
// the balance, counts the view, then applies the user state and saves. The steps share PathConfig
// and the two content records, so their order matters.
void NetworkManager::RewardAdECPMValidBack(const SetRedRewardV2& packet) {
    // A late or repeated answer for an impression already credited here changes nothing: the
    // server answers a repeat with the same amount, and the account refresh has it already.
    const std::string transId = SetRedpacketByEcpmObj.Get(EcpmRewardForm::transId);
    // insert().second is false for an id already in the set. An empty id cannot tell impressions
    // apart, so it skips the check and is credited.
    if (!transId.empty() && !m_creditedTransIds.insert(transId).second) {
        Tools::Debug(Color::Yellow, "eCPM reward already credited: " + transId);
        PathConfig::rewardAdClick() = 0;
        return;
    }
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    UserGameContentTwo& two = data.m_UserGameContentTwo;
    CAnalytics& analytics = CAnalytics::Instance();
    const AdsType adType = PathConfig::adType();
    const std::string adName(EnumName(adType));

    const double ecpm = EcpmNumber(PathConfig::rewardEcpmNum());
    analytics.OnRewardShow(AdShowPosition(adType), 1);

    CWebRequest* web = CWebRequest::Instance();
    const bool highEcpm = web && web->Config && web->Config->isOpenHighEcpm == "true";
    // Counts videos in a row from the same ad instance while the switch is on: ids A, A, B give 1,
    // 2, 1. The stored id must be replaced after this comparison, or each video would match
    // itself.
    if (PathConfig::rewardInstanceID() == rewardInstanceID && highEcpm) {
        ++two.rewardContinue;
    } else {
        two.rewardContinue = 1;
    }
    rewardInstanceID = PathConfig::rewardInstanceID();

    const float credited = static_cast<float>(packet.amount) / 100.0f;
    float value = credited;
    Tools::Debug(Color::Normal, Format("红包类型：{0}", adName));
    if (adType == AdsType::PassLevelNotRed) {
        EventManager::OnOpenPropsReward().BroadCastEvent(4);
        return;
    }
    if (adType == AdsType::PopRedPacket) {
        // For display only: amount 150 with a stored bubble of 0.25 shows 1.75, while the balance
        // grows by 1.5.
        value += StoreBackend::Prefs().GetFloat("PopRedPack", 0.0f);
    }
    // The panel side opens it only when no red-packet panel is open yet.
    Tools::Debug(Color::Normal, Format("打开红包{0}", adName));
    EventManager::OnOpenRedPacket().BroadCastEvent(adType, Format("{0}", value));

    // The bubble part is shown together with this one, but its own answer credited it.
    CreditLocally(credited);
    float shown = value;
    // Just these two types show the multiplied number; the others show yuan. The result also
    // decides the tip for an empty reward near the end.
    if (adType == AdsType::PassLevel || adType == AdsType::OnClickNum) {
        shown = value * ActualMultiplier();
    }
    Tools::Debug(Color::Normal, Format("显示在界面上的值{0}", shown));
    EventManager::OnGetRedPacketNum().BroadCastEvent(shown);

    ++two.totalPacketGetSucceedNum;
    analytics.OnUsePacket();
    Tools::Debug(Color::Red, Format("ecpm：{0}； adType：{1}", ecpm, adName));

    // Without a usable eCPM the view is not counted and userState keeps its earlier value, which
    // the switch below then acts on.
    if (ecpm > 0) {
        EventManager::OnEcpmRewardRevenue().BroadCastEvent(ecpm);
        ++data.m_UserGameContentThree.todayWatchVideo;
        ++two.totalWatchVideo;
        EventManager::OnEcpmRewardAttribution().BroadCastEvent(ecpm);
        UploadAdData();
        int userState = 0;
        // The variable is handed over for a listener to fill in; if none changes it, the state
        // goes back to 0.
        EventManager::OnUserStateByClick().BroadCastEvent(userState);
        two.userState = userState;
    }

    GetUserAccountInfo();
    // Must run while PathConfig::adType is still set, as it selects the progress by that type and
    // then clears it. It also reports totalWatchVideo, so the count above has to come first.
    ReshTaskNum();

    // On the server's clock: the red-packet panel measures the penalty against it.
    const std::string now = Tools::GetServerDate().ToString("yyyy-MM-dd HH:mm:ss");
    // The credit is already booked by now; the state decides the tip, the risk report and the
    // start of a penalty. State -1 sets no errorTime and offers quitting instead.
    switch (two.userState) {
        case 1:
            two.errorTime = now;
            NetTips::ShowTextTip("操作异常");
            break;
        case 2:
            two.errorTime = now;
            NetTips::ShowTextTip("操作异常，请30分钟后再试");
            UploadUserRiskControl("PGTA30m", "");
            break;
        case 3:
            two.errorTime = now;
            NetTips::ShowTextTip("操作异常，请12个小时后再试");
            UploadUserRiskControl("PGT12H", "");
            break;
        case -1:
            NetTips::ShowCommonTip("由于异常操作，该账户已被限制", 1, false,
                                   engine::Action::Bind<&QuitApplication>());
            UploadUserRiskControl("PGTB", "");
            break;
        default:
            break;
    }
    // Limited to state 0, since the other handled states have just shown a message of their own.
    if (two.userState == 0 && shown <= 0) {
        NetTips::ShowTextTip("今天获得太多红包券了，明天再来吧。");
    }

    // Saved after the switch so that errorTime and userState are stored together with the
    // counters.
    data.SaveUserConentThree();
    data.SaveUserConentTwo();
    PathConfig::adType() = AdsType::None;
    Tools::Debug(Color::Normal,
                 Format("激励视频：,ecpm返回 RewardAdECPMValidBack：{0}", RecordToText(packet)));
    PathConfig::rewardAdClick() = 0;
}

// Leaves the balance alone: a positive estimate refreshes the account and counts one more packet.
void NetworkManager::SetRedpacketByEcpm_V2(float num) {
    if (num <= 0) {
        NetTips::ShowTextTip("网络异常，请重新尝试。");
        return;
    }
    // The estimate (in hundredths) is not what the server credits: the confirmation's answer
    // brings the credited amount to the panel, so the estimate is only logged.
    Tools::Debug(Color::Normal, Format("本地估算红包：{0}", num));
    GetUserAccountInfo();
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    ++data.m_UserGameContentTwo.totalPacketGetSucceedNum;
    data.SaveUserConentTwo();
    CAnalytics::Instance().OnUsePacket();
}

// Advances whatever the current ad type stands for and then uses the type up: a second call
// without a new ad sends just the two analytics reports. The raised counters are not saved here;
// RewardAdECPMValidBack does that afterwards.
void NetworkManager::ReshTaskNum() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    CAnalytics& analytics = CAnalytics::Instance();
    switch (PathConfig::adType()) {
        case AdsType::Lucky:
            EventManager::OnMoreAppRefreshItem().BroadCastEvent();
            break;
        case AdsType::Task:
            ++data.m_UserGameContentTwo.totalTaskGetNum;
            analytics.UserTotalTaskCompletedNum();
            EventManager::OnRefreshDailyTaskItem().BroadCastEvent();
            break;
        case AdsType::Daily:
            EventManager::OnRefreshDailyItem().BroadCastEvent();
            break;
        case AdsType::Achieve:
            ++data.m_UserGameContentTwo.totalAchieveGetNum;
            analytics.userTotalAchieveCompleteNum();
            EventManager::OnRefreshAchievementItem().BroadCastEvent();
            break;
        case AdsType::Bubble:
            EventManager::OnBubbleFinish().BroadCastEvent();
            break;
        case AdsType::Happiness:
            EventManager::OnHappiness().BroadCastEvent();
            break;
        case AdsType::GoodLucky:
            data.OnResetRedProgress();
            break;
        default:
            break;
    }
    analytics.OnTotalWatchRewardFrequency();
    analytics.OnLogAdjustRewardNumReport(data.m_UserGameContentTwo.totalWatchVideo);
    PathConfig::adType() = AdsType::None;
}
