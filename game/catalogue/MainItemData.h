#pragma once
// One catalogue picture over its saved state: addresses, progress and the local snapshot paths.

#include <string>
#include <vector>

#include "game/catalogue/MainItemSaveData.h"
#include "game/framework/config/GlobalEnum.h"

struct MainItemData {
    explicit MainItemData(MainItemSaveData saveData);

    const std::string& Code() const { return m_SaveData.ContentResData.code; }
    int CId() const { return m_SaveData.ContentResData.cId; }
    int ColorCount() const { return m_SaveData.ContentResData.colorCount; }
    int BlockCount() const { return m_SaveData.ContentResData.blockCount; }
    int Deleted() const { return m_SaveData.ContentResData.deleted; }
    const std::string& JvgUrl() const { return m_SaveData.ContentResData.jvg; }
    const std::string& LessJvgUrl() const { return m_SaveData.ContentResData.less; }
    const std::string& LineUrl() const { return m_SaveData.ContentResData.line; }
    const std::string& DiUrl() const { return m_SaveData.ContentResData.di; }
    const std::string& Category() const { return m_SaveData.ContentResData.category; }
    const std::string& Status() const { return m_SaveData.Status; }
    int Sequence() const { return m_SaveData.Sequence; }
    float Prog() const { return m_SaveData.prog; }
    const std::vector<int>& Record() const { return m_SaveData.record; }
    bool IsNew() const { return m_SaveData.isNew; }
    bool hight() const { return m_SaveData.Hight; }
    GlobalEnum::MainItemLevelType LevelType() const { return m_LevelType; }
    GlobalEnum::MainItemState State() const { return m_State; }
    const MainItemSaveData& SaveData() const { return m_SaveData; }

    // Files of the picture cache folder named after the picture's code.
    std::string localSave() const;
    std::string localHhdPhoto() const;
    std::string localSharePhoto() const;

    // Records a painted block (once); a negative number only resets the state to Normal.
    void OnChangeState(int no);
    // Recomputes the state from the progress.
    void OnChangeState();
    void OnChangeHight(bool value);
    void OnSetItemNew(bool value);
    // Forgets the progress.
    void ClearData();
    // The JSON of the saved state.
    std::string GetSaveData() const;

    // The code as it may stand in a file name: characters other than letters, digits, "_",
    // "-" and "." become "_", and a leading "." too, so a code never leaves the cache folder.
    static std::string FileNamePart(const std::string& code);

private:
    std::string LocalPath(const char* suffix) const;

    MainItemSaveData m_SaveData;
    GlobalEnum::MainItemLevelType m_LevelType = GlobalEnum::MainItemLevelType::normal;
    GlobalEnum::MainItemState m_State = GlobalEnum::MainItemState::Normal;
};
