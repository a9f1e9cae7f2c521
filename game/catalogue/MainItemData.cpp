/*
 * Wraps one saved picture record and keeps a level and a progress state, both derived from it. The
 * constructor parses the grade and derives the state; painting a block extends the record,
 * recomputes the percentage and derives the state again. GetSaveData writes just the record, since
 * level and state can be rebuilt from it.
 */
#include "game/catalogue/MainItemData.h"

#include <algorithm>
#include <utility>

#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/globalData.h"

namespace {

// Both ends are inclusive: 3 of 4 blocks give 75 and HasProgress, 4 of 4 give 100 and Complete.
GlobalEnum::MainItemState StateOf(float prog) {
    if (prog <= 0) {
        return GlobalEnum::MainItemState::Normal;
    }
    if (prog >= 100) {
        return GlobalEnum::MainItemState::Complete;
    }
    return GlobalEnum::MainItemState::HasProgress;
}

}  // namespace

MainItemData::MainItemData(MainItemSaveData saveData) : m_SaveData(std::move(saveData)) {
    if (auto level = EnumParse<GlobalEnum::MainItemLevelType>(m_SaveData.qualityGrade)) {
        m_LevelType = *level;
    } else {
        Tools::Debug(GlobalEnum::DebugColor::Red, "品质 转换失败。cid:" + std::to_string(CId()));
        m_LevelType = GlobalEnum::MainItemLevelType::normal;
    }
    OnChangeState();
}

std::string MainItemData::FileNamePart(const std::string& code) {
    std::string name = code;
    // Works byte by byte, so a multi-byte UTF-8 character becomes several underscores; "../x"
    // first turns into ".._x" and then into "_._x".
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!plain) {
            c = '_';
        }
    }
    if (!name.empty() && name[0] == '.') {
        name[0] = '_';
    }
    return name;
}

std::string MainItemData::LocalPath(const char* suffix) const {
    return globalData::GetImageLoaclPath() + "/" + FileNamePart(Code()) + suffix;
}

std::string MainItemData::localSave() const {
    return LocalPath("_save.png");
}
std::string MainItemData::localHhdPhoto() const {
    return LocalPath("_hhdPhoto.png");
}
std::string MainItemData::localSharePhoto() const {
    return LocalPath("_sharePhoto.png");
}

void MainItemData::OnChangeState(int no) {
    // Record and percentage stay as they are here, so the next OnChangeState() without a number
    // derives the old state again.
    if (no < 0) {
        m_State = GlobalEnum::MainItemState::Normal;
        return;
    }
    std::vector<int>& record = m_SaveData.record;
    // The percentage counts entries, so a block listed twice would push it too high.
    if (std::find(record.begin(), record.end(), no) == record.end()) {
        record.push_back(no);
    }
    // A picture without blocks has no measurable progress (and must not save an infinity).
    m_SaveData.prog = BlockCount() > 0 ? static_cast<float>(record.size()) * 100.0f /
                                             static_cast<float>(BlockCount())
                                       : 0.0f;
    OnChangeState();
}

void MainItemData::OnChangeState() {
    m_State = StateOf(m_SaveData.prog);
}

void MainItemData::OnChangeHight(bool value) {
    m_SaveData.Hight = value;
}

void MainItemData::OnSetItemNew(bool value) {
    m_SaveData.isNew = value;
}

void MainItemData::ClearData() {
    // isNew stays, as it depends on the login day and not on painting.
    m_SaveData.record.clear();
    m_SaveData.prog = 0;
    m_State = GlobalEnum::MainItemState::Normal;
    m_SaveData.Hight = false;
}

std::string MainItemData::GetSaveData() const {
    return RecordToText(m_SaveData);
}
