// The bridge's per-user eCPM statistics and the attribution uploads built on them.
#include <algorithm>

#include "game/economy/CZelmor.h"

#include "engine/core/Engine.h"
#include "game/economy/CZelmorNumbers.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetTips.h"
#include "game/net/NetworkManager.h"
#include "game/net/configJson.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/UserData.h"

namespace {

using namespace zelmor_numbers;
using Color = GlobalEnum::DebugColor;

void QuitApplication() {
    engine::Engine::Current().RequestQuit();
}

UserGameContentTwo& Two() {
    return PlayerDataMgr::Instance().m_UserGameContentTwo;
}

void Save() {
    PlayerDataMgr::Instance().SaveUserConentTwo();
}

}  // namespace

void CZelmor::SetEcpmMoreTimes(double ecpm) {
    if (ecpm == 0.0) {
        return;
    }
    const configJson& config = Config();
    UserGameContentTwo& two = Two();
    bool worthSaving = false;
    // The counters are cumulative, not exclusive bands: an eCPM of 12 raises ecpmMore5, ecpmMore6
    // and ecpmMore10 together.
    if (ecpm >= 5) {
        ++two.ecpmMore5;
        worthSaving = true;
    }
    // This step and the three after it need not ask for a save, since a value that reaches them
    // has already passed 5. The D and K bounds come from the configuration and may lie lower, so
    // they ask for it themselves.
    if (ecpm >= 6) {
        ++two.ecpmMore6;
    }
    if (ecpm >= 10) {
        ++two.ecpmMore10;
    }
    if (ecpm >= 15) {
        ++two.ecpmMore15;
    }
    if (ecpm >= 20) {
        ++two.ecpmMore20;
    }
    if (ecpm >= config.ecpmD) {
        ++two.ecpmMoreD;
        worthSaving = true;
    }
    if (ecpm >= config.ecpmK) {
        ++two.ecpmMoreK;
        worthSaving = true;
    }
    if (two.ecpmMoreList.empty()) {
        two.ecpmMoreList.assign(10, 0);
    }
    if (worthSaving) {
        Save();
    }
}

// `count` is a minimum: further numbers are returned too and the callers ignore them. Too few give
// an empty result after a log entry, and the callers then skip their rule.
std::optional<std::vector<int>> CZelmor::IpuThresholds(const std::string& text, size_t count) {
    std::vector<int> values;
    for (const std::string& part : Split(text)) {
        values.push_back(Tools::ObjToInt32(part));
    }
    if (values.size() < count) {
        Tools::Debug(Color::Red, "IPU rule needs " + std::to_string(count) + " numbers: " + text);
        return std::nullopt;
    }
    return values;
}

void CZelmor::LogAdjustIPU_ECPMConfig(const std::string& ecpm) {
    const auto thresholds = IpuThresholds(Config().IpuEcpmTimes, 3);
    if (!thresholds) {
        return;
    }
    // The rule reads: n is both the last reward number that still counts and the number of hits
    // required, b is the eCPM a hit must reach, and x is the value reported.
    const int n = (*thresholds)[0];
    const int b = (*thresholds)[1];
    const int x = (*thresholds)[2];
    UserGameContentTwo& two = Two();
    if (n < two.userIPURewardNum) {
        return;
    }
    const std::optional<double> value = ParseDouble(ecpm);
    if (!value) {
        // Confirming the tip quits: the player restarts with fresh data.
        NetTips::ShowCommonTip("数据异常，请重新启动！", 1, false,
                               engine::Action::Bind<&QuitApplication>());
        return;
    }
    if (*value >= b) {
        ++two.ecpmMoreConfig;
        Save();
    }
    // With n 3 and b 50, eCPMs of 60, 55 and 70 bring the counter to 3, and x is reported on the
    // third.
    if (two.ecpmMoreConfig == n) {
        LogAdjustIPU(x);
    }
}

void CZelmor::LogAdjustIpuM_EcpmNTimesL(const std::string& ecpm) {
    LogAdjustIpuList("IpuM_EcpmNTimesL", Config().IpuM_EcpmNTimesL, Two().userIpuMecpmN, ecpm);
}

void CZelmor::LogAdjustIpuA_EcpmBTimesL(const std::string& ecpm) {
    LogAdjustIpuList("IpuA_EcpmBTimesL", Config().IpuA_EcpmBTimesL, Two().userIpuAecpmB, ecpm);
}

// `stored` refers to a field of the saved user record, so appending to it changes that record and
// the Save that follows keeps it. Each of the two rules has its own field and shares the reward
// count.
void CZelmor::LogAdjustIpuList(const std::string& rule, const std::string& config,
                               std::string& stored, const std::string& ecpm) {
    const auto thresholds = IpuThresholds(config, 2);
    if (!thresholds) {
        return;
    }
    const int n = (*thresholds)[0];
    const int rewards = Two().userIPURewardNum;
    // Values are collected up to and including reward n, and the milestone is reported at exactly
    // n. With n 3, rewards 1 and 2 only append, reward 3 appends and reports, and reward 4 does
    // neither.
    if (rewards <= n) {
        stored += "," + ecpm;
        Save();
    }
    if (rewards != n) {
        return;
    }
    std::vector<double> ecpms;
    // Each value is stored with a comma in front, as in ",10,12", so the first character is cut
    // off before splitting. The min keeps the start within the text, because substr throws when it
    // lies beyond the end.
    for (const std::string& part : Split(stored.substr(std::min<size_t>(1, stored.size())))) {
        // Parts that do not parse are left out, so the milestone may receive fewer than n values.
        if (const auto value = ParseDouble(part)) {
            ecpms.push_back(*value);
        }
    }
    ReportIpuMilestone(rule, (*thresholds)[1], ecpms);
}

// Expects `v` in ascending order, with one more code than bounds. For bounds 10, 20 and 30, an
// average of 5 takes the first code, 20 the third and 35 the fourth.
std::string CZelmor::AttributionCodeFor(double a, const std::vector<double>& v,
                                        const std::vector<std::string>& c) {
    const size_t n = v.size();
    size_t index = n + 1;  // none
    if (n == 0) {
        return "";
    }
    if (a < v[0]) {
        index = 0;
    } else if (a > v[n - 1]) {
        index = n;
    } else {
        for (size_t i = 1; i < n; ++i) {
            if (v[i - 1] <= a && a < v[i]) {
                index = i;
                break;
            }
        }
    }
    // A code list that is too short gives an empty string, which the caller takes as nothing to
    // upload.
    return index < c.size() ? c[index] : "";
}

void CZelmor::UploadAttributionToServer() {
    if (Two().userEcpmLastThree.empty()) {
        return;
    }
    const configJson& config = Config();
    double average = GetEcpmLastThreeAverage();
    const UserData* user = UserData::Instance();
    const std::string channel = user ? user->userNetworkChannel : "";
    if (std::find(config.freeChannel.begin(), config.freeChannel.end(), channel) !=
        config.freeChannel.end()) {
        // Users of a listed channel are rated lower before the lookup: an average of 25 with an
        // impairment of 8 is looked up as 17.
        average -= config.organicUsersEcpmImpairment;
    }
    const std::string code =
        AttributionCodeFor(average, config.ecpmComparedValues, config.attributionCode);
    if (!code.empty()) {
        SendAttributionCode(code);
    }
}

engine::Routine CZelmor::GetUserUniqueID() {
    co_await engine::WaitSeconds{7.0};
    std::string id = AttributionDeviceId();
    // The id may not be there yet, so it is asked for again every five seconds with no limit on
    // the attempts.
    while (id.empty()) {
        co_await engine::WaitSeconds{5.0};
        id = AttributionDeviceId();
    }
    // Fetched after the waits, so that no reference to the user record is held while the routine
    // is suspended.
    UserGameContentTwo& two = Two();
    // The first id stored is kept. The upload below happens on each run of the routine and sends
    // the id just read, which need not be the stored one.
    if (two.uploadReyunID.empty()) {
        two.uploadReyunID = id;
        Save();
    }
    SendAttributionDeviceId(id);
}

void CZelmor::StartGetUserUniqueID() {
    if (engine::Component* host = RoutineHost()) {
        host->StartCoroutine(GetUserUniqueID());
    }
}

void CZelmor::SendAttributionCode(const std::string& code) {
    NetworkManager::Instance().UploadUserAttrCode(code);
}

void CZelmor::SendAttributionDeviceId(const std::string& id) {
    NetworkManager::Instance().UploadUserAdid_2(id, "dk");
}
