#pragma once
// The player's progress and economy state: the three content records kept on the server and
// the read-only profile and balance. Nothing here is written to local files; the content
// records are handed on whole by the Save operations (the server API uploads them).

#include <string>
#include <vector>

#include "game/framework/config/GlobalEnum.h"
#include "game/framework/core/SingletonData.h"
#include "game/framework/utils/DateTime.h"
#include "game/persistence/UserAccountInfoData.h"
#include "game/persistence/UserGameContentOne.h"
#include "game/persistence/UserGameContentThree.h"
#include "game/persistence/UserGameContentTwo.h"
#include "game/persistence/UserInfoRecordsData.h"

class PlayerDataMgr : public SingletonData<PlayerDataMgr> {
public:
    UserInfoRecordsData m_UserInfoRecords;
    UserAccountInfoData m_UserAccountInfoData;
    UserGameContentOne m_UserGameContentOne;
    UserGameContentTwo m_UserGameContentTwo;
    UserGameContentThree m_UserGameContentThree;

    // Fresh wrappers and default content records, at the start of the start-up requests.
    void OnInitData();
    // Parse a downloaded record leniently (empty text: defaults; a member of an unusable type
    // keeps its default). A text that is not a JSON object throws RecordError and the record
    // keeps what it had. Record three gets the day change.
    void OnInitContentOne(const std::string& text);
    void OnInitContentTwo(const std::string& text);
    void OnInitContentThree(const std::string& text);

    // Raise OnContentRecordSaved with the record's index and text ("content1" .. "content3"
    // for the server API).
    void SaveUserConentOne();
    void SaveUserConentTwo();
    void SaveUserConentThree();

    // The record in use on `today` for a downloaded record three: the same record on its own
    // day (or a later one), else a new day's record carrying the login-day counters.
    static UserGameContentThree DayChange(const UserGameContentThree& loaded, DateTime today);

    // Settings switches (1 = on).
    bool IsOpenMusic() const { return m_UserGameContentTwo.musicState == 1; }
    bool IsOpenSoundEffect() const { return m_UserGameContentTwo.soundState == 1; }
    bool IsOpenVibrator() const { return m_UserGameContentTwo.shakeState == 1; }
    bool IsOpenAutoSelect() const { return m_UserGameContentTwo.autoSelectState == 1; }
    bool IsOpenHideFinish() const { return m_UserGameContentTwo.hideFinishState == 1; }
    bool IsHighlightState() const { return m_UserGameContentTwo.highlightState == 1; }
    bool IsTintLabels() const { return m_UserGameContentTwo.tintLabelState == 1; }
    bool IsPatternAid() const { return m_UserGameContentTwo.patternAidState == 1; }
    // Each stores 1 or 0 and raises its event; none saves by itself.
    void OnChangeNusicState(bool on);
    void OnChangeSoundEffectState(bool on);
    void OnChangeVibratorState(bool on);
    void OnChangeAutoSelectState(bool on);
    void OnChangeHideFinishState(bool on);
    void OnChangeHighlightState(bool on);
    void OnChangeTintLabelState(bool on);
    void OnChangePatternAidState(bool on);

    // Progress counters inside record one.
    int& syntheticNum() { return m_UserGameContentOne.userSave.syntheticNum; }
    int& CurLevel() { return m_UserGameContentOne.userSave.curLevel; }
    std::vector<int>& TaskCollection() { return m_UserGameContentOne.userSave.taskCollection; }
    std::string& GetEveryTaskTime() { return m_UserGameContentOne.userSave.geteveryTaskTime; }
    int& EightiethNum() { return m_UserGameContentOne.userSave.EightiethNum; }
    int& PassNumInAll() { return m_UserGameContentOne.userSave.passNumInAll; }
    int& IsShowNewPlayer() { return m_UserGameContentOne.userSave.isShowNewPlayer; }
    int& OpenRedPackNum() { return m_UserGameContentOne.userSave.openRedPackNum; }

    bool hasFristShowAdFree() const { return m_UserGameContentTwo.fristShowAdFree == 1; }
    bool& IsGuide() { return m_UserGameContentTwo.isGuide; }
    int TotalFinishNum() const { return m_UserGameContentTwo.totalFinishNum; }
    int TotalUseAutoNum() const { return m_UserGameContentTwo.totalUseAutoNum; }
    int TotalUsePromptNum() const { return m_UserGameContentTwo.totalUsePromptNum; }
    int TotalPropitiousRedNum() const { return m_UserGameContentTwo.totalPropitiousRedNum; }

    bool isTodayCheck() const { return m_UserGameContentThree.todayCheckIn == 1; }
    int TodayFinishNum() const { return m_UserGameContentThree.todayFinishNum; }
    bool TodaySendAutoPop() const { return m_UserGameContentThree.todaySendAutoPop; }

    // Once a day: checkinDays + 1, today's check-in set, records two and three uploaded.
    void OnSetTodayCheck();
    // A finished picture; the 80th of the day raises OnEightiethPictureFinished once (the
    // server API asks for the milestone reward).
    void OnChangeFinishNum();
    void OnChangeTodayFinishNum();
    void OnChangeTodayUseAutoNum();
    void OnChangeUseAutoNum();
    void OnChangeTodayUsePromptNum();
    void OnChangeUsePromptNum();
    void OnChangeTodayPropitiousRedNum();
    void OnChangePropitiousRedNum();

    void OnSetFristShowAdFree();
    void OnChangePopNum(int n);
    void OnChangeRedProgress();
    void OnResetRedProgress();
    void OnAddRightNum();
    void OnChangeWithdrawTipsState(GlobalEnum::WithdrawTipsState state);
    void OnTodaySendAutoPop();
    void OnChangeIsGuide();
};
