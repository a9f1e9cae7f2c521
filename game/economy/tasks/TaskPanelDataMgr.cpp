/*
 * Keeps the task, achievement, dividend and level definitions together with the claim and
 * completion lists that belong to them. The lists live in the player data as comma-separated
 * texts: RestoreStates parses them into vectors sized by the definitions, so definitions have to
 * be loaded first. A setter changes one entry and, if that altered something, Save joins both
 * lists of the family back into their texts and saves the record. The level and ratio queries
 * change nothing; they read the level table, the server's scenes and the finished-picture count.
 */
#include "game/economy/tasks/TaskPanelDataMgr.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"

#ifndef GAME_ASSETS_DIR
// A build may define its own folder; this relative fallback depends on the process's working
// directory.
#define GAME_ASSETS_DIR "assets"
#endif

namespace {

using Color = GlobalEnum::DebugColor;

// A definition resource's text, read from the assets folder until the resource loader serves
// "GameConfigJson/..."; nothing (after a red line) when it is missing.
std::optional<std::string> ReadResource(std::string_view name) {
    const char* env = std::getenv("COLORGAME_ASSETS");
    // An environment variable that is set but empty counts as unset, so the path does not start at
    // the file system root.
    const std::string root = env && *env ? env : GAME_ASSETS_DIR;
    const std::string path = root + "/" + std::string(name) + ".json";
    std::ifstream in(path);
    if (!in) {
        Tools::Debug(Color::Red, "缺少任务配置: " + path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class Datas>
Datas ReadDatas(std::string_view name) {
    const std::optional<std::string> text = ReadResource(name);
    if (!text) {
        return {};
    }
    // The parse error is caught here so that OnInitData can go on with the remaining resources.
    // OnInitConfigs calls RecordFromText directly and lets the error reach its caller.
    try {
        return RecordFromText<Datas>(*text);
    } catch (const std::exception& e) {
        Tools::Debug(Color::Red, std::string(name) + " does not read: " + e.what());
        return {};
    }
}

// Writes the format that Restore reads: {1, 0, 2} becomes "1,0,2" and an empty list becomes an
// empty text.
std::string Join(const std::vector<int>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(list[i]);
    }
    return text;
}

// One saved list: its items when their count is that of the definitions (an item that is not
// an integer counts as 0 and is logged), else all zeros with the saved text rebuilt to match.
std::vector<int> Restore(std::string& saved, std::size_t count, std::string_view what) {
    std::vector<std::string_view> items;
    const std::string_view text = saved;
    // The bound includes text.size() so that a trailing comma still yields a last, empty item:
    // "1,0," splits into "1", "0" and "". An empty text is excluded up front and yields no items
    // instead of one empty item.
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<int> list(count, 0);
    // Items are matched to definitions by position alone, so a different count makes the whole
    // list unusable. With three definitions a saved "1,1" becomes "0,0,0". Only the text in memory
    // is replaced here; nothing is saved yet.
    if (items.size() != count) {
        saved = Join(list);
        return list;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view item = items[i];
        int value = 0;
        const auto [last, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        // from_chars stops at the first character it cannot use and still reports success, so the
        // end pointer is checked too: "2x" would otherwise pass as 2. The saved text keeps the bad
        // item until the next Save of its family rewrites it.
        if (item.empty() || error != std::errc{} || last != item.data() + item.size()) {
            Tools::Debug(Color::Red, std::string(what) + " item " + std::to_string(i) +
                                         " is not a number; it counts as not claimed");
            value = 0;
        }
        list[i] = value;
    }
    return list;
}

bool Within(int index, const std::vector<int>& list) {
    return index >= 0 && index < static_cast<int>(list.size());
}

// Sets list[index] to value; true when that changed something (the record is then uploaded;
// a row redrawn with the same state saves nothing).
bool Store(std::vector<int>& list, int index, int value) {
    // An index outside the list reports no change, just like an equal value, so callers need no
    // range check of their own.
    if (!Within(index, list) || list[static_cast<std::size_t>(index)] == value) {
        return false;
    }
    list[static_cast<std::size_t>(index)] = value;
    return true;
}

}  // namespace

void TaskPanelDataMgr::OnInitData() {
    m_DailyTaskConfig = ReadDatas<TaskDatas>(TaskPath).TaskJson;
    m_AchieveConfig = ReadDatas<AchieveDatas>(AchievePath).AchieveJson;
    m_dailyDividendsConfig =
        ReadDatas<DailyDividendsDatas>(DailyDividendsPath).DailyDividendsTaskJson;
    m_levelRewardDatasConfig = ReadDatas<LevelRewardDatas>(LevelRewardPath).LevelRewardDatasJson;
    RestoreStates();
}

void TaskPanelDataMgr::OnInitConfigs(std::string_view task, std::string_view achieve,
                                     std::string_view dividends, std::string_view levels) {
    // All four texts are parsed into locals before the first member is assigned. If the last one
    // throws, the old definitions and the states sized by them still belong together.
    auto tasks = RecordFromText<TaskDatas>(task).TaskJson;
    auto achieves = RecordFromText<AchieveDatas>(achieve).AchieveJson;
    auto rows = RecordFromText<DailyDividendsDatas>(dividends).DailyDividendsTaskJson;
    auto levelRows = RecordFromText<LevelRewardDatas>(levels).LevelRewardDatasJson;
    m_DailyTaskConfig = std::move(tasks);
    m_AchieveConfig = std::move(achieves);
    m_dailyDividendsConfig = std::move(rows);
    m_levelRewardDatasConfig = std::move(levelRows);
    RestoreStates();
}

void TaskPanelDataMgr::RestoreStates() {
    // The player data has to be loaded by now, because its texts are copied into the vectors here
    // and later changes to those texts are not picked up.
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    UserGameContentTwo& two = player.m_UserGameContentTwo;
    UserGameContentThree& three = player.m_UserGameContentThree;
    m_AchieveState = Restore(two.achieveList, m_AchieveConfig.size(), "achieveList");
    m_AchieveComplteteState = Restore(two.achieveState, m_AchieveConfig.size(), "achieveState");
    m_DailyTaskState =
        Restore(three.todayTaskRecievedList, m_DailyTaskConfig.size(), "todayTaskRecievedList");
    m_DailyTaskComplteteState =
        Restore(three.todayTaskCompleteList, m_DailyTaskConfig.size(), "todayTaskCompleteList");
    m_DailyDividendsTaskState =
        Restore(three.todayDividendsTaskRecievedList, m_dailyDividendsConfig.size(),
                "todayDividendsTaskRecievedList");
    m_DailyDividendsTaskComplteteState =
        Restore(three.todayDividendsTaskCompleteList, m_dailyDividendsConfig.size(),
                "todayDividendsTaskCompleteList");
    // The selections return to 0 because an old index may lie beyond the new lists. With an empty
    // list 0 is not a valid row either, so readers still have to check the size.
    m_CurDailyClickIndex = 0;
    m_CurAchieveClickIndex = 0;
    m_CurDailyDividendsClickIndex = 0;
}

void TaskPanelDataMgr::OnInitLevelConfig(std::string_view text) {
    LevelRewardDatas datas = RecordFromText<LevelRewardDatas>(text);
    m_levelRewardDatasConfig = std::move(datas.LevelRewardDatasJson);
}

void TaskPanelDataMgr::LoadLevelConfig() {
    // A missing file leaves the current table in place, unlike OnInitData, which empties it. A
    // text that does not parse throws out of this call.
    if (const std::optional<std::string> text = ReadResource(LevelRewardPath)) {
        OnInitLevelConfig(*text);
    }
}

// Writes both lists of one family whole, even when a single entry changed. Daily tasks and
// dividends share one record, so each case replaces just its own two texts before that record is
// saved.
void TaskPanelDataMgr::Save(Family family) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    switch (family) {
        case Family::Achieve:
            player.m_UserGameContentTwo.achieveList = Join(m_AchieveState);
            player.m_UserGameContentTwo.achieveState = Join(m_AchieveComplteteState);
            player.SaveUserConentTwo();
            break;
        case Family::Daily:
            player.m_UserGameContentThree.todayTaskRecievedList = Join(m_DailyTaskState);
            player.m_UserGameContentThree.todayTaskCompleteList = Join(m_DailyTaskComplteteState);
            player.SaveUserConentThree();
            break;
        case Family::Dividends:
            player.m_UserGameContentThree.todayDividendsTaskRecievedList =
                Join(m_DailyDividendsTaskState);
            player.m_UserGameContentThree.todayDividendsTaskCompleteList =
                Join(m_DailyDividendsTaskComplteteState);
            player.SaveUserConentThree();
            break;
    }
}

void TaskPanelDataMgr::OnSetDailyIndex(int index) {
    // An index outside the list is ignored and the previous selection stays.
    if (Within(index, m_DailyTaskState)) {
        m_CurDailyClickIndex = index;
    }
}

void TaskPanelDataMgr::OnSetAchieveIndex(int index) {
    if (Within(index, m_AchieveState)) {
        m_CurAchieveClickIndex = index;
    }
}

void TaskPanelDataMgr::OnSetDailyDivIndex(int index) {
    if (Within(index, m_DailyDividendsTaskState)) {
        m_CurDailyDividendsClickIndex = index;
    }
}

void TaskPanelDataMgr::OnChangeDailyTaskState(int index) {
    // Marking a row that already holds 1 changes nothing and so causes no second save.
    if (Store(m_DailyTaskState, index, 1)) {
        Save(Family::Daily);
    }
}

void TaskPanelDataMgr::OnChangeDailyDividenTaskState(int index) {
    if (Store(m_DailyDividendsTaskState, index, 1)) {
        Save(Family::Dividends);
    }
}

void TaskPanelDataMgr::OnChangeAchieveState(int index) {
    if (Within(index, m_AchieveState)) {
        // Counts up instead of setting 1, since an achievement has successive goals: two calls
        // take 0 to 2. Every valid call changes the list, so it saves without going through Store.
        m_AchieveState[static_cast<std::size_t>(index)] += 1;
        Save(Family::Achieve);
    }
}

void TaskPanelDataMgr::OnSetDailyTaskComplete(int index, TaskItemState state) {
    if (Store(m_DailyTaskComplteteState, index, static_cast<int>(state))) {
        Save(Family::Daily);
    }
}

void TaskPanelDataMgr::OnChangeAchieveCommpleteState(int index, TaskItemState state) {
    if (Store(m_AchieveComplteteState, index, static_cast<int>(state))) {
        Save(Family::Achieve);
    }
}

void TaskPanelDataMgr::OnSetDailyDividendsTaskComplete(int index,
                                                       GlobalEnum::TaskDividendsItemState state) {
    // Readers have to subtract 1 before comparing the entry with the enum.
    if (Store(m_DailyDividendsTaskComplteteState, index, static_cast<int>(state) + 1)) {
        Save(Family::Dividends);
    }
}

int TaskPanelDataMgr::DailyProgress(int index) {
    const UserGameContentThree& today = PlayerDataMgr::Instance().m_UserGameContentThree;
    // The case numbers are tied to the index values in the task definitions, so reordering those
    // means changing this switch. Index 0 has no counter and reports a constant 1.
    switch (index) {
        case 0:
            return 1;
        case 1:
            return today.todayCheckIn == 1 ? 1 : 0;
        case 2:
            return today.todayFinishNum;
        case 3:
            return today.todayUseAutoNum;
        case 4:
            return today.todayUsePromptNum;
        case 5:
            return today.todayPropitiousRedNum;
        default:
            return 0;
    }
}

int TaskPanelDataMgr::AchieveProgress(int index) {
    // Uses the same index scheme as DailyProgress but reads the lifetime record, not today's.
    const UserGameContentTwo& life = PlayerDataMgr::Instance().m_UserGameContentTwo;
    switch (index) {
        case 0:
            return life.checkinDays;
        case 1:
            return life.userPiggyBankTimes;
        case 2:
            return life.totalFinishNum;
        case 3:
            return life.totalUseAutoNum;
        case 4:
            return life.totalUsePromptNum;
        case 5:
            return life.totalPropitiousRedNum;
        default:
            return 0;
    }
}

int TaskPanelDataMgr::GetUserLevel(int finished) const {
    // The first match wins, so rows have to be in ascending order of stage. With level 1 up to
    // stage 2 and level 2 up to stage 5, a count of 2 gives level 1, 3 gives level 2, and 6 falls
    // through to the last row, also level 2.
    for (const LevelRewardItemDatas& entry : m_levelRewardDatasConfig) {
        if (entry.stage >= finished) {
            return entry.level;
        }
    }
    // Past the last row the player keeps the top level: dropping back to 1 would take away
    // the ratio gears and dividends already reached.
    return m_levelRewardDatasConfig.empty() ? 1 : m_levelRewardDatasConfig.back().level;
}

std::string TaskPanelDataMgr::GetWithdrawalRatio(int finished) const {
    for (const SceneList& scene : Tools::scenceList()) {
        // The comparison is strict: a scene with qualifyNum 10 still matches at 9 finished
        // pictures but not at 10. The order of the scenes decides which one is used when several
        // match.
        if (scene.sceneCode == "withdrawal" && scene.qualifyNum > finished) {
            std::string text = scene.sceneDesc;
            const std::string suffix = "%提现";
            // Removes each occurrence, searching again from the start after an erase, so "30%提现"
            // becomes "30".
            for (std::size_t at = text.find(suffix); at != std::string::npos;
                 at = text.find(suffix)) {
                text.erase(at, suffix.size());
            }
            return text;
        }
    }
    return "1";
}

int TaskPanelDataMgr::GetNextRatioStage(int) const {
    // The argument is ignored; the count comes from the player data.
    const int finished = PlayerDataMgr::Instance().TotalFinishNum();
    const int level = GetUserLevel(finished);
    std::size_t reached = 0;
    // Counts the thresholds already met, which is also the position of the next one as long as
    // RatioLevels stays ascending. Level 10 has met 4 and 9, so reached is 2 and the target is 13.
    for (int threshold : RatioLevels) {
        reached += threshold <= level ? 1 : 0;
    }
    // From level 40 on all thresholds are met and reached would index past the end of the array.
    if (reached >= std::size(RatioLevels)) {
        return 1;
    }
    const int target = RatioLevels[reached];
    for (const LevelRewardItemDatas& entry : m_levelRewardDatasConfig) {
        if (entry.level == target) {
            return entry.stage - finished;
        }
    }
    return 1;
}

bool TaskPanelDataMgr::GetIsShowPanel(int index, int stage) const {
    // The index counts from 1, so index 1 reads row 0, and index 0 gives row -1 and is refused.
    const int row = index - 1;
    if (row < 0 || row >= static_cast<int>(m_levelRewardDatasConfig.size())) {
        return false;
    }
    // A row covers pictures up to and including its stage, so with stage 5 this is true for 6
    // alone.
    return stage == m_levelRewardDatasConfig[static_cast<std::size_t>(row)].stage + 1;
}
