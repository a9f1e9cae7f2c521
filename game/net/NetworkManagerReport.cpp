// The strategy, catalogue, reporting and risk endpoints, and the withdrawal-ratio and
// milestone requests that the start-up and the player data make.

#include "game/catalogue/UiMainDataMgr.h"
#include "game/framework/config/EnumName.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/ServerRecord.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetTips.h"
#include "game/net/NetworkManager.h"
#include "game/net/WithdrawDataMgr.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/persistence/UserData.h"

namespace {

using Color = GlobalEnum::DebugColor;

// A JSON string is returned as its bare content, so an answer of "high_risk" can be compared
// directly in GetRiskLevel; dump() would keep the quotes and escapes. Other values become JSON
// text, and null becomes an empty string.
std::string RecordsText(const webRet& wrj) {
    return wrj.records.is_null()     ? std::string()
           : wrj.records.is_string() ? wrj.records.get<std::string>()
                                     : wrj.records.dump();
}

std::string ChainLine(const char* path, const webRet& wrj) {
    return std::string("接口") + path + " 请求：wrj.code:" + std::to_string(wrj.code) +
           "; wrj.msg:" + wrj.msg + " ; wrj.records:" + RecordsText(wrj);
}

// Shared by the two list requests, which differ only in the timestamp: the picture list and the
// banner list each have their own stamp and their own test for saved data.
NetParams CatalogueParams(const std::string& timestamp) {
    return {{"projectId", GlobalConfig::projectId()},
            {"platform", "android"},
            {"timestamp", timestamp}};
}

std::string ParamsJson(const NetParams& params) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params.pairs()) {
        json[key] = value;
    }
    return json.dump();
}

}  // namespace

void NetworkManager::GetSceneList() {
    Get({}, NetUrl::sceneList, WebSaveQueBack::Bind<&NetworkManager::SceneListCallBack>(this));
}

// SetSceneList is emptied before the code is checked, so it ends up empty after a failed answer
// too. This answer is not one of the counted start-up answers.
void NetworkManager::SceneListCallBack(webRet wrj, std::any) {
    Tools::Debug(Color::Normal, "场景策略返回:" + RecordsText(wrj) +
                                    "，code:" + std::to_string(wrj.code) + ",msg：" + wrj.msg);
    SetSceneList = NetParams{};
    if (!wrj.ok()) {
        Tools::Debug(Color::Red, std::to_string(wrj.code));
        NetTips::ShowTextTip("获取场景策略列表失败");
        return;
    }
    try {
        // The whole list is parsed before SetTurn is called, so a record that does not read leaves
        // the earlier scene list in place.
        Tools::SetTurn(ServerRecordFromJson<std::vector<SceneList>>(wrj.records));
    } catch (const std::exception& e) {
        Tools::Debug(Color::Red, std::string("scene list does not read: ") + e.what());
    }
}

// First of two chained requests. The banner list is requested only from a good answer to this one,
// and only the banner handler passes both lists on and counts the start-up answer.
void NetworkManager::OnGetMainData() {
    // A data version without the list it stands for would bring back only newer pictures.
    NetParams params =
        CatalogueParams(UiMainDataMgr::HasSavedPictures() ? UserData::timestamp() : "");
    Tools::Debug(Color::Green,
                 "***微信登录：网赚涂色拉取运营包以及内容，applyResList：" + ParamsJson(params));
    if (!CanSend("catalogue lists not requested")) {
        return;
    }
    StartCoroutine(CWebRequest::Instance()->BriselResGetQueue(
        std::move(params), NetUrl::applyResList,
        WebSaveQueBack::Bind<&NetworkManager::OnApplyResListBack>(this)));
}

void NetworkManager::OnApplyResListBack(webRet wrj, std::any) {
    Tools::Debug(Color::Green,
                 "***微信登录：网赚涂色拉取运营包以及内容返回 applyResList：" + RecordToText(wrj));
    Tools::Debug(Color::Red, ChainLine(NetUrl::applyResList, wrj));
    if (!wrj.ok()) {
        return;
    }
    // Held in a member because the banner handler runs later and receives only its own answer.
    m_packageList = RecordsText(wrj);
    NetParams params =
        CatalogueParams(UiMainDataMgr::HasSavedDaily() ? UserData::timestampBanner() : "");
    Tools::Debug(Color::Green,
                 "***微信登录：网赚涂色拉取运营包以及内容 extensionBanner：" + ParamsJson(params));
    if (!CanSend("banner list not requested")) {
        return;
    }
    StartCoroutine(CWebRequest::Instance()->BriselResGetQueue(
        std::move(params), NetUrl::extensionBanner,
        WebSaveQueBack::Bind<&NetworkManager::OnExtensionBannerBack>(this)));
}

void NetworkManager::OnExtensionBannerBack(webRet wrj, std::any) {
    Tools::Debug(Color::Green, "***微信登录：网赚涂色拉取运营包以及内容返回 extensionBanner：" +
                                   RecordToText(wrj));
    Tools::Debug(Color::Red, ChainLine(NetUrl::extensionBanner, wrj));
    if (!wrj.ok()) {
        return;
    }
    // Both lists go in together, and the answer is counted after that, so StartUpComplete cannot
    // turn true on this count before the catalogue has been handed its data. If either request
    // fails, this step is not reached and the login stays one answer short.
    UiMainDataMgr::Instance().OnInit(m_packageList, RecordsText(wrj));
    CountStartUpAnswer();
}

// Slot, eCPM, clicks and ad type are read from PathConfig at the moment of the call, so they must
// already describe the ad being reported. The answer is not handled.
void NetworkManager::UploadAdData() {
    NetParams params{{"eventType", "incentiveAdvertising"},
                     {"adSlotId", PathConfig::rewardInstanceID()},
                     {"ecpm", PathConfig::rewardEcpmNum()},
                     {"incentiveAdvertisingData", std::to_string(PathConfig::rewardAdClick())},
                     {"adPlacements", std::string(EnumName(PathConfig::adType()))}};
    Get(std::move(params), NetUrl::userEventSave, {});
}

// An empty state sends nothing, whereas an empty channel only leaves out its own parameter.
void NetworkManager::UploadUserRiskControl(const std::string& riskState,
                                           const std::string& channelName) {
    if (riskState.empty()) {
        return;
    }
    NetParams params{{"dinsightTag", riskState}};
    if (!channelName.empty()) {
        params.Set("dinsightTagChannel", channelName);
    }
    Get(std::move(params), NetUrl::uploadUserRiskControl, {});
}

// The callback is a continuation, not a success signal. It runs at once when the level is not
// requested, and otherwise when the answer arrives, whatever its code; callers learn the level
// from OnRiskLevelKnown.
void NetworkManager::GetRiskLevel(engine::Action callback) {
    CWebRequest* web = CWebRequest::Instance();
    // The order of the tests guards the pointers: the transport first, then its configuration,
    // then the switch. CanSend is asked only when the switch is on, so a disabled feature writes
    // no red log line.
    const bool open = web && web->Config && configJson::IsOn(web->Config->isOpenRewardByRiskLevel);
    if (!open || !CanSend("risk level not requested")) {
        if (!callback.IsEmpty()) {
            callback();
        }
        return;
    }
    // The lambda holds its own copy of the callback, because this method has returned by the time
    // the answer arrives.
    Get({}, NetUrl::riskLevel, WebSaveQueBack::Keyed(this, [callback](webRet wrj, std::any) {
            Tools::Debug(Color::Red,
                         "GetRiskLevel callBackData == code:" + std::to_string(wrj.code) +
                             "; msg:" + wrj.msg + "; records:" + RecordsText(wrj));
            if (!wrj.records.is_null()) {
                const std::string level = RecordsText(wrj);
                using Risk = GlobalEnum::UserRiskLevel;
                // The reward bridge keeps the level; an unknown answer leaves it as it was.
                if (level == "high_risk") {
                    EventManager::OnRiskLevelKnown().BroadCastEvent(Risk::High);
                } else if (level == "medium_risk") {
                    EventManager::OnRiskLevelKnown().BroadCastEvent(Risk::Medium);
                } else if (level == "low_risk") {
                    EventManager::OnRiskLevelKnown().BroadCastEvent(Risk::Low);
                } else if (level == "normal") {
                    EventManager::OnRiskLevelKnown().BroadCastEvent(Risk::Normal);
                }
            }
            // Runs after the level has been broadcast, so the continuation can already work with
            // the new level.
            if (!callback.IsEmpty()) {
                callback();
            }
        }));
}

void NetworkManager::UploadUserAdid_2(const std::string& adid, const std::string& type) {
    Get({{"adid", adid}, {"attributionType", type}}, NetUrl::SaveAttrCode, {});
}

void NetworkManager::UploadUserAttrCode(const std::string& code) {
    (void)code;  // accepted, not sent
}

// A query that cannot be sent still answers, with a default MobDNANetData, so the caller is not
// left waiting. Nothing is moved out of the arguments before that check.
void NetworkManager::GetMob(NetParams postData, engine::Delegate<void(MobDNANetData)> callback) {
    if (!CanSend("RTA query not sent")) {
        if (!callback.IsEmpty()) {
            callback(MobDNANetData{});
        }
        return;
    }
    StartCoroutine(CWebRequest::Instance()->GetMob(std::move(postData), std::move(callback)));
}

void NetworkManager::GetWithdrawDic() {
    Get({}, NetUrl::getWithdrawDicUrl,
        WebSaveQueBack::Bind<&NetworkManager::ReadWithdrawDic>(this));
}

void NetworkManager::ReadWithdrawDic(webRet wrj, std::any) {
    Tools::Debug(Color::Normal,
                 "***微信登录：请求提现界面具体提现金额及相应id等信息，返回:" + RecordToText(wrj));
    if (!wrj.ok()) {
        return;
    }
    // The text is stored and handed to the wallet data before the event goes out, so listeners
    // that refresh on it find the new options. A failed answer keeps the previous text.
    withdrawDicText = RecordsText(wrj);
    WithdrawDataMgr::Instance().OnInitData(withdrawDicText);
    CountStartUpAnswer();
    EventManager::OnRefreshWithdrawDic().BroadCastEvent();
}

void NetworkManager::getSceneGetUserCurrentRatio() {
    Tools::Debug(Color::Normal, "获取当前比率档位；");
    Get({}, NetUrl::sceneGetUserCurrentRatio,
        WebSaveQueBack::Bind<&NetworkManager::ReadCurrentRatio>(this));
}

void NetworkManager::ReadCurrentRatio(webRet wrj, std::any) {
    if (!wrj.ok()) {
        return;
    }
    // The answer names the ratio only by id; SetCashWithdrawalStall turns the id into a gear and a
    // multiplier. If the record does not read, the saved id and multiplier stay as they are.
    try {
        const auto rate = ServerRecordFromJson<WithDrawalRate>(wrj.records);
        StoreBackend::Prefs().SetString("CurrentRatioID", rate.id);
        Tools::Debug(Color::Normal, "获取当前比率档位回调成功；" + rate.id);
        SetCashWithdrawalStall(rate.id);
    } catch (const std::exception& e) {
        Tools::Debug(Color::Red, std::string("ratio answer does not read: ") + e.what());
    }
}

// Looks the id up in the scene list and stores the gear, its ratio and the resulting multiplier.
// The gear is the entry's place counted from 1, and 0 means not found. For example, an id matching
// the third entry with a first ratio of 0.7 stores CurrentRatio 3, and ActualMultiplier becomes
// 0.7 * 71.428566, about 50.
void NetworkManager::SetCashWithdrawalStall(const std::string& id) {
    platform::Prefs& prefs = StoreBackend::Prefs();
    int position = 0;
    int p = 0;
    // The loop runs to the end, so if an id occurs twice the last match decides the gear and the
    // ratio.
    for (const SceneList& entry : Tools::withdrawalScenceList()) {
        ++p;
        if (entry.id == id) {
            position = p;
            prefs.SetInt("CurrentRatio", p);
            const auto ratio = configJson::FloatList(entry.ratio);
            prefs.SetFloat("ratio", ratio.empty() ? 0.0f : ratio.front());
        }
    }
    // Read back from the preferences because the loop may have matched nothing. An unknown id then
    // works with the ratio stored earlier and the factor of case 0: a stored 0.5 gives 50.
    const float ratio = prefs.GetFloat("ratio", 0.0f);
    // Single-precision factors near 100 / 1.2, 100 / 1.4 and 100 / 1.6, as the gears use them
    // (ratio 0.5 on the second gear shows 41.666668); beyond the fourth gear the multiplier
    // stays.
    float factor = 0;
    switch (position) {
        case 0:
        case 1:
            factor = 100.0f;
            break;
        case 2:
            // The second gear depends on the player: with ratio 0.5 the multiplier is 41.666668
            // while IsFirstWithDraw is set and 50 otherwise.
            factor = PlayerDataMgr::Instance().m_UserGameContentTwo.IsFirstWithDraw ? 83.333336f
                                                                                    : 100.0f;
            break;
        case 3:
            factor = 71.428566f;
            break;
        case 4:
            factor = 62.499996f;
            break;
        default:
            break;
    }
    // Zero is the mark left by the default case. A match in fifth place stores CurrentRatio 5 and
    // its ratio but writes no multiplier.
    if (factor > 0) {
        prefs.SetFloat("ActualMultiplier", ratio * factor);
    }
    // Raised after the preferences are written, so a listener that reads them gets the new values.
    EventManager::OnUserAccountInfoRefresh().BroadCastEvent();
    Tools::Debug(Color::Normal,
                 Format("获取当前比率==={0}", prefs.GetFloat("ActualMultiplier", 0.0f)));
}

// The count is fetched only after the server has accepted the first request, so the value read
// back can include it. Nothing is added locally here.
void NetworkManager::GetTimesAddEightieth() {
    Get({{"type", "pass_80"}}, NetUrl::getTimesAddEightieth,
        WebSaveQueBack::Keyed(this, [this](webRet wrj, std::any) {
            if (wrj.ok()) {
                GetTimeEightieth();
            }
        }));
}

void NetworkManager::GetTimeEightieth() {
    Get({{"type", "pass_80"}}, NetUrl::getTimeEightieth,
        WebSaveQueBack::Bind<&NetworkManager::ReadTimeEightieth>(this));
}

void NetworkManager::ReadTimeEightieth(webRet wrj, std::any) {
    if (!wrj.ok()) {
        return;
    }
    TimeEightieth times;
    try {
        times = ServerRecordFromJson<TimeEightieth>(wrj.records);
    } catch (const std::exception& e) {
        Tools::Debug(Color::Red, std::string("milestone answer does not read: ") + e.what());
        return;
    }
    // The server's count replaces the local one instead of being added to it, so receiving the
    // same answer twice does not change the result.
    PlayerDataMgr::Instance().EightiethNum() = times.times;
}
