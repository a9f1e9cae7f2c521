/*
 * Turns game happenings into JSON records and passes them to a sink held per World. User
 * attributes gather in tqUserDataDict until WriteUser sends them as one batch and empties it,
 * while funnel events and milestones go out at once. Milestone methods first map a count, level or
 * amount to an event name and send nothing when it has none. The lifetime-value ladder also keeps
 * its progress in the player's saved data, so a later call reports just the newly crossed points.
 */
#include "game/analytics/CAnalytics.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/OnlyOnce.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/UserData.h"

namespace {

using Color = GlobalEnum::DebugColor;

// State that belongs to the World rather than to one facade object, so the sink, the level
// threshold and the subscription flag survive a change of facade. The sink is a borrowed pointer:
// whoever sets it must clear it before destroying it.
struct AnalyticsSlots {
    std::unique_ptr<CAnalytics> installed;
    std::unique_ptr<CAnalytics> detached;
    platform::AnalyticsSink* sink = nullptr;
    int levelX = CAnalytics::kDefaultLevelX;
    bool listening = false;
};

AnalyticsSlots& Slots() {
    return engine::World::Current().Service<AnalyticsSlots>();
}

UserGameContentTwo& ContentTwo() {
    return PlayerDataMgr::Instance().m_UserGameContentTwo;
}

// Looks the facade up when the event fires, so a facade installed after the subscription still
// receives the call.
void CountLoginDay() {
    CAnalytics::Instance().OnLoadingDays();
}

std::string PointText(double point) {
    // Rounding to whole tenths before splitting keeps a product just under an integer from losing
    // a tenth: 2.5 gives 25, then "2" and "5"; 10.0 gives 100, then "10.0".
    const double tenths = std::round(point * 10.0);
    const int whole = static_cast<int>(tenths) / 10;
    const int fraction = static_cast<int>(tenths) % 10;
    return std::to_string(whole) + "." + std::to_string(fraction);
}

}  // namespace

CAnalytics::CAnalytics() {
    // Builds 36 points: 0.1 to 2.0 in tenths, then 2.5 to 10.0 in halves. They must stay
    // ascending, because OnLogAdjustLTV takes the last crossed point as the highest.
    for (int i = 1; i <= 20; ++i) {
        points.push_back(i / 10.0);
    }
    for (int i = 5; i <= 20; ++i) {
        points.push_back(i / 2.0);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The top point is open-ended, so its name becomes "ltv≥10.0", while the others read like
        // "ltv0.1".
        const bool last = i + 1 == points.size();
        eventNames.push_back(last ? "ltv≥" + PointText(points[i]) : "ltv" + PointText(points[i]));
    }
    tokens.assign(points.size(), std::string());
}

// An installed facade wins over the scene service. The detached one is made on first need and
// kept, so repeated calls share one object and its pending attributes.
CAnalytics& CAnalytics::Instance() {
    AnalyticsSlots& slots = Slots();
    if (slots.installed) {
        return *slots.installed;
    }
    if (CAnalytics* service = Singleton<CAnalytics>::Instance()) {
        return *service;
    }
    if (!slots.detached) {
        slots.detached = std::make_unique<CAnalytics>();
    }
    return *slots.detached;
}

// Destroys the facade installed before, so references taken from Instance() must not be kept
// across this call. Passing null removes it and lets Instance() fall back to the scene service or
// the detached facade.
void CAnalytics::Install(std::unique_ptr<CAnalytics> service) {
    Slots().installed = std::move(service);
}

void CAnalytics::ListenToSaveStore() {
    AnalyticsSlots& slots = Slots();
    // A second subscription would report each login day twice.
    if (slots.listening) {
        return;
    }
    slots.listening = true;
    EventManager::OnLoginDayCounted().AddEventHandler(engine::Action::Bind<&CountLoginDay>());
}

void CAnalytics::SetLevelX(int level) {
    Slots().levelX = level;
}

int CAnalytics::LevelX() {
    return Slots().levelX;
}

void CAnalytics::SetSink(platform::AnalyticsSink* sink) {
    Slots().sink = sink;
}

platform::AnalyticsSink* CAnalytics::Sink() {
    return Slots().sink;
}

void CAnalytics::Emit(const nlohmann::ordered_json& record) {
    if (platform::AnalyticsSink* sink = Sink()) {
        // Writes the record on one line. Invalid UTF-8 in a string is substituted by the
        // replacement character; the default handler would throw out of a reporting call.
        sink->Write(record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
}

std::string CAnalytics::ServerDateText() {
    return Tools::GetServerDate().ToString("yyyy-MM-dd HH:mm:ss");
}

// Setting a key again before the batch goes out overwrites its earlier value, so the last one
// wins.
void CAnalytics::AddAttribute(const std::string& key, const nlohmann::ordered_json& value) {
    tqUserDataDict[key] = value;
}

void CAnalytics::WriteUser() {
    if (tqUserDataDict.empty()) {
        return;
    }
    Emit({{"kind", "user"}, {"attributes", tqUserDataDict}});
    // Emptied after sending, so that the next batch doesn't repeat these attributes.
    tqUserDataDict = nlohmann::ordered_json::object();
}

// Sends everything still pending along with this attribute, for example a last_login that
// LastLogin left waiting.
void CAnalytics::WriteSingleAttrib(const std::string& key, const nlohmann::ordered_json& value) {
    AddAttribute(key, value);
    WriteUser();
}

// Gathers three attributes before one WriteUser, so they arrive in a single record. Without a user
// record the login streak is sent as 0.
void CAnalytics::SendUserDay() {
    UserData* user = UserData::Instance();
    AddAttribute("dayloginavg", 1.0);
    AddAttribute("daylink", user ? user->logindaylink : 0);
    AddAttribute("logintime", ServerDateText());
    WriteUser();
}

void CAnalytics::OnFirstOpen() {
    WriteSingleAttrib("first_open_time", ServerDateText());
}

void CAnalytics::OnNetwork(const std::string& channelName) {
    WriteSingleAttrib("network", channelName);
}

void CAnalytics::LastLogin() {
    AddAttribute("last_login", ServerDateText());  // goes out with the next attribute
}

void CAnalytics::OnTotalWatchRewardFrequency() {
    WriteSingleAttrib("reward_frequency", ContentTwo().totalWatchVideo);
}

void CAnalytics::OnLoadingDays() {
    UserData* user = UserData::Instance();
    WriteSingleAttrib("loading_days", user ? user->logindaycount : 0);
}

void CAnalytics::OnUsePacket() {
    WriteSingleAttrib("use_packet", ContentTwo().totalPacketGetSucceedNum);
}

void CAnalytics::OnCheckinTimes() {
    WriteSingleAttrib("checkin_times", ContentTwo().checkinDays);
}

void CAnalytics::UserTotalWithdrawNum(float cashWithdraw) {
    WriteSingleAttrib("withdraw_totalmoney", cashWithdraw);
}

void CAnalytics::UserTotalWithdrawFrequency(int total) {
    WriteSingleAttrib("withdraw_totaltimes", total);
}

void CAnalytics::UserAmountNum() {
    WriteSingleAttrib("withdraw_lefttimes",
                      PlayerDataMgr::Instance().m_UserAccountInfoData.userAmount());
}

void CAnalytics::UserTotalTaskCompletedNum() {
    WriteSingleAttrib("dailytask_finished_times", ContentTwo().totalTaskGetNum);
}

void CAnalytics::userTotalAchieveCompleteNum() {
    WriteSingleAttrib("achievementtask_finished_times", ContentTwo().totalAchieveGetNum);
}

void CAnalytics::OnOpenTemplate() {
    WriteSingleAttrib("open_template", 1);
}

void CAnalytics::OnCompleteTemplate(int level) {
    WriteSingleAttrib("complete_template", level);
}

void CAnalytics::OnMusicStateChange(bool state) {
    WriteSingleAttrib("music_state", state);
}

void CAnalytics::OnSoundStateChange(bool state) {
    WriteSingleAttrib("sound_state", state);
}

void CAnalytics::OnInterstitialFrequency() {
    WriteSingleAttrib("interstitial_frequency", ContentTwo().totalInterstitialNum);
}

void CAnalytics::OnUserLoginState(int state) {
    WriteSingleAttrib("login_status", state);
}

// This and the next three methods write a debug line and hand nothing to the sink.
void CAnalytics::OnRewardRequestForOne(const std::string& position) {
    Tools::Debug(Color::Normal, "广告上报 reward1_request ,position:" + position);
}

void CAnalytics::OnRewardRequest(const std::string& position) {
    Tools::Debug(Color::Normal, "广告上报 reward_request ,position:" + position);
}

void CAnalytics::OnRewardShow(const std::string& position, int state) {
    (void)state;
    Tools::Debug(Color::Normal, "广告上报 reward_show ,position:" + position);
}

void CAnalytics::OnReachHome(float seconds) {
    (void)seconds;
    Tools::Debug(Color::Normal, "到达首页");
}

// The funnel events from here on build their own record and send it directly, so they neither
// carry nor flush the pending user attributes.
void CAnalytics::cash_withdraw(const std::string& state) {
    ZelmorEventObject(ZelmorEventType::Task, "all", "cash_withdraw", "window")
        .addString("status", state)
        .SentEvent();
}

void CAnalytics::pvbegin_home() {
    ZelmorEventObject(ZelmorEventType::Show, "home", "pvbegin_home", "page").SentEvent();
}

void CAnalytics::task_interstitial_trigger() {
    ZelmorEventObject(ZelmorEventType::Task, "all", "task_interstitial_trigger", "window")
        .SentEvent();
}

void CAnalytics::pvbegin_interstitial_open() {
    // Stamped with DateTime::Now(), unlike the user attributes, whose times come from the server
    // date.
    ZelmorEventObject(ZelmorEventType::Show, "all", "pvbegin_interstitial_open", "window")
        .addString("time", DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss"))
        .SentEvent();
}

void CAnalytics::task_interstital_location(const std::string& errorCode) {
    ZelmorEventObject(ZelmorEventType::Task, "all", "task_interstital_location", "window")
        .addString("error_code", errorCode)
        .SentEvent();
}

void CAnalytics::task_reward_location(const std::string& position) {
    ZelmorEventObject(ZelmorEventType::Task, "all", "task_reward_location", "window")
        .addString("position", position)
        .SentEvent();
}

void CAnalytics::task_reward_trigger(const std::string& position) {
    ZelmorEventObject(ZelmorEventType::Task, "all", "task_reward_trigger", "window")
        .addString("position", position)
        .SentEvent();
}

void CAnalytics::pvbegin_reward_open(const std::string& position) {
    ZelmorEventObject(ZelmorEventType::Show, "all", "pvbegin_reward_open", "window")
        .addString("position", position)
        .SentEvent();
}

void CAnalytics::task_reward_error(const std::string& position, const std::string& error_code) {
    ZelmorEventObject(ZelmorEventType::Task, "all", "task_reward_error", "window")
        .addString("position", position)
        .addString("error_code", error_code)
        .SentEvent();
}

// Discards attributes that were added but not yet written, so it belongs before any LastLogin call
// whose value should be sent.
void CAnalytics::InitAnalytic() {
    interstitialLastTime = engine::Time::Current().time;
    tqUserDataDict = nlohmann::ordered_json::object();
    tqDataDict = nlohmann::ordered_json::object();
}

// Counts 1 to 10 each have an event, and above that just the listed ones: 12 gives "reward12",
// while 11 gives an empty name.
std::string CAnalytics::RewardNumEvent(int count) {
    static const int extra[] = {12, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100, 150, 200};
    if (count >= 1 && count <= 10) {
        return "reward" + std::to_string(count);
    }
    for (const int v : extra) {
        if (v == count) {
            return "reward" + std::to_string(count);
        }
    }
    return {};
}

// Has its own set of counts: 11 is a milestone here but not in RewardNumEvent, and 25 is the
// reverse.
std::string CAnalytics::RewardClickEvent(int count) {
    if ((count >= 1 && count <= 20) || count == 30 || count == 40 || count == 50) {
        return "reward_click" + std::to_string(count);
    }
    return {};
}

std::string CAnalytics::UserLevelEvent(int level) {
    // The steps widen with the level: every level to 10, tens to 100, then twenties from 120 to
    // 200. So 100 and 120 count, but 110 doesn't.
    const bool milestone = (level >= 1 && level <= 10) ||
                           (level >= 20 && level <= 100 && level % 10 == 0) ||
                           (level >= 120 && level <= 200 && level % 20 == 0);
    return milestone ? "level_" + std::to_string(level) : std::string();
}

bool CAnalytics::IsWithdrawMilestone(int count) {
    return (count >= 1 && count <= 10) || count == 15 || count == 20 || count == 30 ||
           count == 40 || count == 50;
}

void CAnalytics::Milestone(const std::string& eventName) {
    // Uses find rather than operator[] so that an unknown name adds no entry. The milestone is
    // still sent, with an empty token.
    const auto token = milestoneTokens.find(eventName);
    Emit({{"kind", "milestone"},
          {"event", eventName},
          {"token", token == milestoneTokens.end() ? std::string() : token->second}});
}

void CAnalytics::OnLogAdjustRewardNumReport(int count) {
    if (const std::string name = RewardNumEvent(count); !name.empty()) {
        Milestone(name);
    }
}

void CAnalytics::OnLogAdjustRewardClick(int count) {
    if (const std::string name = RewardClickEvent(count); !name.empty()) {
        Milestone(name);
    }
}

void CAnalytics::OnUserWithdrawSucceed(int count) {
    if (IsWithdrawMilestone(count)) {
        Milestone("withdraw" + std::to_string(count));
    }
}

// The milestone goes out on every call with a milestone level; the stored levelX flag is set once,
// and needs a non-empty token as well. With the threshold at 5 and a token present, level 4 leaves
// the flag alone and level 5 sets it. With a threshold of 11, level 20 is the first that can set
// it, since 11 to 19 return early.
void CAnalytics::OnLogAdjustUserLevel(int level) {
    const std::string name = UserLevelEvent(level);
    if (name.empty()) {
        return;
    }
    Milestone(name);
    const auto token = milestoneTokens.find(name);
    if (token != milestoneTokens.end() && !token->second.empty() && level >= LevelX() &&
        !OnlyOnce::get(GlobalEnum::OnlyOnceKey::levelX)) {
        OnlyOnce::set(GlobalEnum::OnlyOnceKey::levelX);
    }
}

void CAnalytics::OnLogAdjustRewardEcpm(double ecpm) {
    if (ecpm >= 10) {
        Milestone("Ecpm≥10");
    }
}

void CAnalytics::OnLogAdjustLTV(double value) {
    // 0.1 is the lowest point, so a smaller value can't cross anything.
    if (value < 0.1) {
        return;
    }
    // The lookup tables are filled on the first value that gets here, so tokens have to be in
    // place before then. Exact double keys work because lookups use the very values stored in
    // points.
    if (tokenDic.empty()) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            tokenDic[points[i]] = i < tokens.size() ? tokens[i] : std::string();
            eventNameDic[points[i]] = i < eventNames.size() ? eventNames[i] : std::string();
        }
    }
    pointsHasLog.clear();
    UserGameContentTwo& two = ContentTwo();
    // Picks the points above the last reported one, up to and including value. With 0.5 stored and
    // a value of 0.75, that is 0.6 and 0.7.
    for (const double p : points) {
        if (two.userCurLogLtv < p && p <= value) {
            pointsHasLog.push_back(p);
        }
    }
    if (pointsHasLog.empty()) {
        return;
    }
    for (const double p : pointsHasLog) {
        Emit({{"kind", "milestone"}, {"event", eventNameDic[p]}, {"token", tokenDic[p]}});
    }
    // Points were collected in ascending order, so the last is the highest. Saving it keeps later
    // calls, also after a restart, from reporting these points again; calls that cross nothing
    // return earlier and skip the save.
    two.userCurLogLtv = pointsHasLog.back();
    PlayerDataMgr::Instance().SaveUserConentTwo();
}
