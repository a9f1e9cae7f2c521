// The withdrawal API: the slider check, the device risk check, the withdraw-all request and the
// single withdrawal of an option with their answers, the history and the notice list.
//
// Every withdrawal request carries an idempotency key ("requestId", WithdrawDataMgr): the
// transport's own repetition and a repetition by the player after a lost answer send the same
// key, and the server pays a key once and answers its repeats with the first answer. An answer
// for a key already handled here changes nothing.
#include <random>

#include "engine/core/Engine.h"
#include "game/analytics/CAnalytics.h"
#include "game/analytics/MD.h"
#include "game/framework/config/GlobalConfig.h"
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

namespace {

using Color = GlobalEnum::DebugColor;

// The idempotency key's request parameter.
constexpr const char* kRequestId = "requestId";

// What the single withdrawal's answer handler gets with its answer.
struct SingleWithdrawParam {
    int index = 0;      // the option's sequence
    double amount = 0;  // the option's amount in yuan
};

std::string RecordsText(const webRet& wrj) {
    return wrj.records.is_null()     ? std::string()
           : wrj.records.is_string() ? wrj.records.get<std::string>()
                                     : wrj.records.dump();
}

const configJson* Config() {
    CWebRequest* web = CWebRequest::Instance();
    return web && web->Config ? &*web->Config : nullptr;
}

void QuitApplication() {
    engine::Engine::Current().RequestQuit();
}

// A random number in [low, high) in the default text of a single-precision float.
std::string RandomFloatText(float low, float high) {
    static std::mt19937 generator{std::random_device{}()};
    return Format("{0}", std::uniform_real_distribution<float>(low, high)(generator));
}

std::string RefusalTip(const std::string& msg) {
    if (msg == WithdrawRefusal::dailyTimes) {
        return "今天的提现机会用完啦，请明天再来！";
    }
    if (msg == WithdrawRefusal::lowLimit) {
        return "满0.3元才能提现哦，继续赚钱吧！";
    }
    if (msg == WithdrawRefusal::dailySum) {
        return "今天的提现额度用完啦，请明天再来！";
    }
    return msg;
}

void WithdrawSucceeded(NetworkManager& net) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    CAnalytics& analytics = CAnalytics::Instance();
    const float before = data.m_UserAccountInfoData.userAmount();
    net.GetUserAccountInfo();
    analytics.cash_withdraw("succeed");
    analytics.OnIntersPageRequest("withdraw_succeed");
    MD::withdrawal_account(data.syntheticNum(), StoreBackend::Prefs().GetFloat("money", 0.0f));
    NetTips::ShowCommonTip("恭喜您,提现成功!", 1);
    // The refresh has not answered yet: this is what changed locally in the meantime.
    analytics.OnWithDrawSuccess(static_cast<int>(before - data.m_UserAccountInfoData.userAmount()));
    UserGameContentTwo& two = data.m_UserGameContentTwo;
    // The second gear's first withdrawal is spent by one that was paid, never by a refused one.
    if (StoreBackend::Prefs().GetInt("CurrentRatio", 0) == 2 && !two.IsFirstWithDraw) {
        two.IsFirstWithDraw = true;
    }
    ++two.userWithdrawFrequency;
    ++data.m_UserGameContentThree.todayUserWithdrawFrequency;
    data.SaveUserConentTwo();
    data.SaveUserConentThree();
    analytics.OnUserWithdrawSucceed(two.userWithdrawFrequency);
}

// The answer of the withdraw-all request and of the single withdrawal.
void ReadWithdrawResult(NetworkManager& net, const char* path, const std::string& requestId,
                        const webRet& wrj) {
    Tools::Debug(Color::Red, Format("接口：{0} 数据返回：wrj.code{1}; wrj.msg:{2};wrj.records:{3}",
                                    path, wrj.code, wrj.msg, RecordsText(wrj)));
    if (wrj.code == WebCode::TransportFailure && wrj.msg.empty()) {
        // Whether the server paid is unknown: the key stays for the player's next attempt.
        return;
    }
    if (!WithdrawDataMgr::Instance().OnWithdrawAnswered(requestId)) {
        Tools::Debug(Color::Yellow, "withdrawal already answered: " + requestId);
        return;
    }
    if (wrj.ok()) {
        WithdrawSucceeded(net);
        return;
    }
    if (wrj.msg.empty()) {
        return;
    }
    CAnalytics::Instance().cash_withdraw(wrj.msg);
    NetTips::ShowTextTip(RefusalTip(wrj.msg));
}

// The withdrawal the slider check and the wallet continue with: the wallet's current option,
// none when the wallet withdraws all.
WithdrawRecords CurrentOption() {
    return WithdrawDataMgr::Instance().CurCreatWithdraw().value_or(WithdrawRecords{});
}

}  // namespace

void NetworkManager::GetCaptchaValue() {
    CreatWithdraw(CurrentOption());
}

void NetworkManager::CheckCaptchaValue(const std::string& value) {
    realKey = RandomFloatText(0.0f, 2.0f) + "_" + RandomFloatText(2.0f, 4.0f) + "_" + value;
    Get({{"captchaValue", realKey}}, NetUrl::checkCaptchaValue,
        WebSaveQueBack::Keyed(this, [this](webRet wrj, std::any) {
            if (!wrj.ok()) {
                return;
            }
            CreatWithdraw(CurrentOption());
            CAnalytics::Instance().OnSwipeVerificationSucceed();
        }));
}

void NetworkManager::CreatWithdraw(const WithdrawRecords& option) {
    const configJson* config = Config();
    if (config == nullptr || !configJson::IsOn(config->isOpenWithdrawNumCheck)) {
        GoToCreatWithdrawAll();
        return;
    }
    const int today = PlayerDataMgr::Instance().m_UserGameContentThree.todayUserWithdrawFrequency;
    if (today == config->withdrawNumOnTag1 || today == config->withdrawNumOnTag2 ||
        today == config->withdrawNumOnTag3) {
        WithdrawError(option);
        return;
    }
    GoToCreatWithdrawAll();
}

void NetworkManager::GoToCreatWithdrawAll() {
    const std::string code = StoreBackend::Prefs().GetString("CurrentRatioID", "");
    const char* path = NetUrl::postWithdrawAllUrl;
    const std::string requestId =
        WithdrawDataMgr::Instance().RequestIdFor(std::string(path) + "|" + code);
    Get({{"withdrawCode", code}, {kRequestId, requestId}}, path,
        WebSaveQueBack::Keyed(this, [this, path, requestId](webRet wrj, std::any) {
            ReadWithdrawResult(*this, path, requestId, wrj);
        }));
}

void NetworkManager::WithdrawError(const WithdrawRecords& option) {
    GetMob({{"appkey", GlobalConfig::MobDNAAppKey()}},
           engine::Delegate<void(MobDNANetData)>::Keyed(this, [this, option](MobDNANetData rta) {
               if (rta.Retry()) {
                   WithdrawError(option);
                   return;
               }
               if (!rta.tags.empty()) {
                   NetTips::ShowCommonTip("提现异常，请稍后重试。", 1, false,
                                          engine::Action::Bind<&QuitApplication>());
                   return;
               }
               if (option.withdrawCode.empty()) {
                   // No option chosen: the wallet withdraws all.
                   GoToCreatWithdrawAll();
                   return;
               }
               NetParams form{{"withdrawCode", option.withdrawCode}};
               if (!realKey.empty()) {
                   form.Set("captchaValue", realKey);
                   realKey.clear();
               }
               form.Set("index", std::to_string(option.sequence));
               const char* path = NetUrl::postWithdrawUrl;
               const std::string requestId = WithdrawDataMgr::Instance().RequestIdFor(
                   std::string(path) + "|" + option.withdrawCode);
               form.Set(kRequestId, requestId);
               Post(std::move(form), path,
                    WebSaveQueBack::Keyed(
                        this,
                        [this, path, requestId](webRet wrj, std::any param) {
                            if (const auto* single = std::any_cast<SingleWithdrawParam>(&param)) {
                                Tools::Debug(Color::Normal,
                                             Format("单笔提现：index {0}，amount {1}",
                                                    single->index, single->amount));
                            }
                            ReadWithdrawResult(*this, path, requestId, wrj);
                        }),
                    SingleWithdrawParam{option.sequence, option.withdrawAmount});
           }));
}

void NetworkManager::GetWithdrawalsRecord(int page, int size) {
    Get({{"page", std::to_string(page)}, {"size", std::to_string(size)}},
        NetUrl::GetAccountV2WithdrawList, WebSaveQueBack::Keyed(this, [](webRet wrj, std::any) {
            if (!wrj.ok()) {
                return;
            }
            Withdrawals history;
            try {
                history = ServerRecordFromJson<Withdrawals>(wrj.records);
            } catch (const std::exception& e) {
                Tools::Debug(Color::Red,
                             std::string("withdrawal history does not read: ") + e.what());
                return;
            }
            EventManager::OnGetWithdrawals().BroadCastEvent(history);
            CAnalytics::Instance().UserTotalWithdrawFrequency(history.total);
        }));
}

void NetworkManager::GetWithdrawPlayList() {
    Get({}, NetUrl::withdrawPlayList, WebSaveQueBack::Keyed(this, [](webRet wrj, std::any) {
            std::vector<WithdrawPlayList> list;
            bool read = false;
            if (wrj.ok() && wrj.records.is_array()) {
                try {
                    list = ServerRecordFromJson<std::vector<WithdrawPlayList>>(wrj.records);
                    read = true;
                } catch (const std::exception& e) {
                    Tools::Debug(Color::Red, std::string("notice list does not read: ") + e.what());
                }
            }
            if (!read) {
                EventManager::OnShowNotice().BroadCastEvent({});
                return;
            }
            Tools::Debug(Color::Normal,
                         Format("公告：通过接口{0}，返回数据长度：{1}", NetUrl::withdrawPlayList,
                                static_cast<int>(list.size())));
            EventManager::OnShowNotice().BroadCastEvent(list);
        }));
}
