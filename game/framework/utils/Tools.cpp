/*
 * Colours and writes log lines, draws random numbers, makes record ids and sorts the scene
 * strategy. State kept between calls lives in the current World's ToolsState, which seeds its
 * generator from the clock as it is built. SetTurn fills the three scene lists, and the accessors
 * return references to those same lists, so a caller's change is seen by later readers.
 */
#include "game/framework/utils/Tools.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/ToolsState.h"

ToolsState::ToolsState() : tick(DateTime::Now().Ticks()) {
    // Folds both halves of the 64-bit tick count into the 32-bit seed, so both influence it.
    auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(tick) & 0xFFFFFFFFu);
    auto high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(tick) >> 32);
    randomn.seed(low ^ high);
}

ToolsState& ToolsState::Current() {
    return engine::World::Current().Service<ToolsState>();
}

std::string Tools::ColorLine(GlobalEnum::DebugColor dc, std::string_view str) {
    const char* tag = nullptr;
    switch (dc) {
        case GlobalEnum::DebugColor::Red:
            tag = "<color=#ff0000ff>";
            break;
        case GlobalEnum::DebugColor::Yellow:
            tag = "<color=#ffff00ff>";
            break;
        case GlobalEnum::DebugColor::Green:
            tag = "<color=#00ff00ff>";
            break;
        default:
            return std::string(str);
    }
    std::string line(tag);
    line += str;
    line += "</color>";
    return line;
}

void Tools::Debug(GlobalEnum::DebugColor dc, std::string_view str) {
    GameLog::Current().Info(ColorLine(dc, str));
}

void Tools::NotifyFailed(std::string_view what) {
    std::string line = "action通知异常-->";
    line += what;
    GameLog::Current().Error(line);
}

int Tools::SysRandom(int min, int max) {
    if (max < min) {
        throw std::invalid_argument(Format("SysRandom: max {0} is below min {1}", max, min));
    }
    // An empty range has to return here: the distribution below needs a lower bound no higher than
    // its upper one.
    if (max == min) {
        return min;
    }
    // The distribution includes both ends, so max - 1 keeps max out: SysRandom(1, 4) draws 1, 2 or
    // 3.
    std::uniform_int_distribution<int> draw(min, max - 1);
    return draw(ToolsState::Current().randomn);
}

std::string Tools::GetRecordID() {
    auto& state = ToolsState::Current();
    // Checked before the increment: 990 still goes on to 991, and the call after that resets to 0
    // and uses 001.
    if (state.iRDID2 > 990) {
        state.iRDID2 = 0;
    }
    ++state.iRDID2;
    return DateTime::Now().ToString("yyyyMMddHHmmss") + Format("{0:D3}", state.iRDID2);
}

bool Tools::SetwithdrawalScenceListData(std::string_view code) {
    // Only this exact code is turned away, which lets SetTurn pass it on to the daily test; a
    // longer code containing it still counts as withdrawal.
    if (code == "real_withdrawal") {
        return false;
    }
    // The search is case-sensitive, so the capital W in the second name needs its own test.
    return code.find("withdrawal") != std::string_view::npos ||
           code.find("secondLevelFirstWithdrawal") != std::string_view::npos;
}

bool Tools::SetEveryDayListData(std::string_view code) {
    return code.find("real_withdrawal") != std::string_view::npos;
}

void Tools::SetTurn(const std::vector<SceneList>& list) {
    auto& state = ToolsState::Current();
    state.scenceList = list;
    // Each answer is the whole strategy: sorting a second one (after a new login) on top of the
    // first would list every gear twice and move each gear's position past the real one.
    state.withdrawalScenceList.clear();
    state.everyDayList.clear();
    for (const auto& entry : list) {
        if (SetwithdrawalScenceListData(entry.sceneCode)) {
            state.withdrawalScenceList.push_back(entry);
        } else if (SetEveryDayListData(entry.sceneCode)) {
            GameLog::Current().Info("场景策略返回-每日红包");
            state.everyDayList.push_back(entry);
        }
    }
}

std::vector<SceneList>& Tools::scenceList() {
    return ToolsState::Current().scenceList;
}
std::vector<SceneList>& Tools::withdrawalScenceList() {
    return ToolsState::Current().withdrawalScenceList;
}
std::vector<SceneList>& Tools::everyDayList() {
    return ToolsState::Current().everyDayList;
}
