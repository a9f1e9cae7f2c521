/*
 * Holds the player's content records in memory, fills them from downloaded text and hands them on
 * as text through OnContentRecordSaved. The mutators change fields in place and some raise an
 * event, but only the daily check-in also saves; after the others a Save call is needed for the
 * change to be handed on. Record three describes a single day, so loading it also runs the day
 * change.
 */
#include "game/persistence/PlayerDataMgr.h"

#include "game/framework/events/EventManager.h"
#include "game/framework/utils/ServerRecord.h"
#include "game/framework/utils/Tools.h"

namespace {

using Color = GlobalEnum::DebugColor;

// The server's copy of a content record: read leniently, as every server answer.
template <typename T>
T ParseContent(const std::string& text) {
    // The result is returned by value, so when parsing throws, the caller's assignment never runs
    // and its record stays intact.
    return text.empty() ? T{} : ServerRecordFromText<T>(text);
}

}  // namespace

void PlayerDataMgr::OnInitData() {
    m_UserInfoRecords = UserInfoRecordsData();
    m_UserAccountInfoData = UserAccountInfoData();
    m_UserGameContentOne = UserGameContentOne();
    m_UserGameContentTwo = UserGameContentTwo();
    m_UserGameContentThree = UserGameContentThree();
}

void PlayerDataMgr::OnInitContentOne(const std::string& text) {
    Tools::Debug(Color::Red, "数据返回：" + text);
    m_UserGameContentOne = ParseContent<UserGameContentOne>(text);
}

void PlayerDataMgr::OnInitContentTwo(const std::string& text) {
    m_UserGameContentTwo = ParseContent<UserGameContentTwo>(text);
}

void PlayerDataMgr::OnInitContentThree(const std::string& text) {
    m_UserGameContentThree =
        DayChange(ParseContent<UserGameContentThree>(text), Tools::GetServerDate());
}

UserGameContentThree PlayerDataMgr::DayChange(const UserGameContentThree& loaded, DateTime today) {
    // A day that does not parse counts as today, as the game's other date readers do.
    const DateTime saved = DateTime::TryParse(loaded.userLastLoginDay).value_or(today);
    // Both times are cut to their date first, so this counts calendar days rather than spans of 24
    // hours: saved at 23:50 and loaded at 00:10 gives 1.
    const std::int64_t days = (today.Date().Ticks() - saved.Date().Ticks()) / DateTime::TicksPerDay;
    // Zero means the same day and a negative number means the saved day lies ahead of today;
    // neither starts a new day.
    if (days < 1) {
        return loaded;
    }
    UserGameContentThree old = loaded;
    // A login on the very next day extends the run: current 4 with maximum 4 becomes 5 and 5.
    // After a gap, say 3 days, the run restarts at 1 and the maximum is left alone.
    if (days == 1) {
        old.curContinuousLoginNum += 1;
        if (old.maxContinuousLoginNum < old.curContinuousLoginNum) {
            old.maxContinuousLoginNum = old.curContinuousLoginNum;
        }
    } else {
        old.curContinuousLoginNum = 1;
    }
    old.loginDays += 1;

    // Starting from a default record is what resets the day's counters and flags. A field that has
    // to outlive the day must be copied here explicitly.
    UserGameContentThree fresh;
    fresh.curContinuousLoginNum = old.curContinuousLoginNum;
    fresh.maxContinuousLoginNum = old.maxContinuousLoginNum;
    fresh.loginDays = old.loginDays;
    // Stamping today makes a later load of this record on the same day compute 0 days, so the
    // login is not counted twice.
    fresh.userLastLoginDay = Tools::getDateName(today);
    return fresh;
}

void PlayerDataMgr::SaveUserConentOne() {
    // The text is a snapshot of the whole record; changes made after this line need another save.
    const std::string text = RecordToText(m_UserGameContentOne);
    Tools::Debug(Color::Normal, " ContentOne saveData == " + text);
    EventManager::OnContentRecordSaved().BroadCastEvent(1, text);
}

void PlayerDataMgr::SaveUserConentTwo() {
    EventManager::OnContentRecordSaved().BroadCastEvent(2, RecordToText(m_UserGameContentTwo));
}

void PlayerDataMgr::SaveUserConentThree() {
    const std::string text = RecordToText(m_UserGameContentThree);
    Tools::Debug(Color::Normal, " ContentThree saveData == " + text);
    EventManager::OnContentRecordSaved().BroadCastEvent(3, text);
}

void PlayerDataMgr::OnChangeNusicState(bool on) {
    // In this and the following switches the field is set before the event, so a listener that
    // asks the matching getter sees the new state.
    m_UserGameContentTwo.musicState = on ? 1 : 0;
    EventManager::OnIsOpenMusic().BroadCastEvent(on);
}

void PlayerDataMgr::OnChangeSoundEffectState(bool on) {
    m_UserGameContentTwo.soundState = on ? 1 : 0;
    EventManager::OnIsOpenSoundEffect().BroadCastEvent(on);
}

void PlayerDataMgr::OnChangeVibratorState(bool on) {
    m_UserGameContentTwo.shakeState = on ? 1 : 0;
    EventManager::OnIsOpenVibrator().BroadCastEvent(on);
}

void PlayerDataMgr::OnChangeAutoSelectState(bool on) {
    m_UserGameContentTwo.autoSelectState = on ? 1 : 0;
    EventManager::OnIsOpenAutoSelect().BroadCastEvent(on);
}

void PlayerDataMgr::OnChangeHideFinishState(bool on) {
    m_UserGameContentTwo.hideFinishState = on ? 1 : 0;
    EventManager::OnIsOpenHideFinish().BroadCastEvent(on);
}

void PlayerDataMgr::OnChangeHighlightState(bool on) {
    m_UserGameContentTwo.highlightState = on ? 1 : 0;
    EventManager::OnIsCheckerHighlight().BroadCastEvent(on);
}

void PlayerDataMgr::OnChangeTintLabelState(bool on) {
    m_UserGameContentTwo.tintLabelState = on ? 1 : 0;
    EventManager::OnIsTintLabels().BroadCastEvent(on);
}

void PlayerDataMgr::OnChangePatternAidState(bool on) {
    m_UserGameContentTwo.patternAidState = on ? 1 : 0;
    EventManager::OnIsPatternAid().BroadCastEvent(on);
}

void PlayerDataMgr::OnSetTodayCheck() {
    // The flag sits in record three, which a day change rebuilds, while the running total sits in
    // record two.
    if (m_UserGameContentThree.todayCheckIn == 1) {
        return;
    }
    // Both records are updated before the event and the saves, so listeners and the saved texts
    // agree on the check-in.
    m_UserGameContentTwo.checkinDays += 1;
    m_UserGameContentThree.todayCheckIn = 1;
    EventManager::OnDailPanelCheckIn().BroadCastEvent();
    SaveUserConentTwo();
    SaveUserConentThree();
}

void PlayerDataMgr::OnChangeFinishNum() {
    UserSave& save = m_UserGameContentOne.userSave;
    // Tested before the increment: 79 already finished makes this the 80th. Later pictures start
    // from 80 or more and do not match. The event waits until the counters are raised, so its
    // listeners read 80.
    const bool milestone = save.passNumToday == 79;
    m_UserGameContentTwo.totalFinishNum += 1;
    save.curLevel += 1;
    save.passNumToday += 1;
    if (milestone) {
        EventManager::OnEightiethPictureFinished().BroadCastEvent();
    }
}

void PlayerDataMgr::OnChangeTodayFinishNum() {
    // Separate from passNumToday in record one, which OnChangeFinishNum raises; neither method
    // touches the other's counter.
    m_UserGameContentThree.todayFinishNum += 1;
}
// The use and red counters come in pairs, a daily one in record three and a running total in
// record two. Each method raises just one, so a caller that wants both must call both.
void PlayerDataMgr::OnChangeTodayUseAutoNum() {
    m_UserGameContentThree.todayUseAutoNum += 1;
}
void PlayerDataMgr::OnChangeUseAutoNum() {
    m_UserGameContentTwo.totalUseAutoNum += 1;
}
void PlayerDataMgr::OnChangeTodayUsePromptNum() {
    m_UserGameContentThree.todayUsePromptNum += 1;
}
void PlayerDataMgr::OnChangeUsePromptNum() {
    m_UserGameContentTwo.totalUsePromptNum += 1;
}
void PlayerDataMgr::OnChangeTodayPropitiousRedNum() {
    m_UserGameContentThree.todayPropitiousRedNum += 1;
}
void PlayerDataMgr::OnChangePropitiousRedNum() {
    m_UserGameContentTwo.totalPropitiousRedNum += 1;
}

void PlayerDataMgr::OnSetFristShowAdFree() {
    m_UserGameContentTwo.fristShowAdFree = 1;
    EventManager::OnShowMainPanelBotoomBtn().BroadCastEvent(true);
}

void PlayerDataMgr::OnChangePopNum(int n) {
    m_UserGameContentOne.popNum += n;
    // The event carries the resulting total, not the step: 3 changed by 2 broadcasts 5.
    EventManager::OnChangePopNum().BroadCastEvent(m_UserGameContentOne.popNum);
}

void PlayerDataMgr::OnChangeRedProgress() {
    m_UserGameContentOne.paintNum += 1;
}
void PlayerDataMgr::OnResetRedProgress() {
    m_UserGameContentOne.paintNum = 0;
}

void PlayerDataMgr::OnAddRightNum() {
    m_UserGameContentTwo.rightNum += 1;
    EventManager::OnChangeRightNum().BroadCastEvent(m_UserGameContentTwo.rightNum);
}

void PlayerDataMgr::OnChangeWithdrawTipsState(GlobalEnum::WithdrawTipsState state) {
    // The enum's number is what goes into the record, so renumbering its values would change the
    // meaning of records already saved.
    m_UserGameContentTwo.withdrawTipsState = static_cast<int>(state);
}

void PlayerDataMgr::OnTodaySendAutoPop() {
    // Stays set until a day change replaces record three.
    m_UserGameContentThree.todaySendAutoPop = true;
}
void PlayerDataMgr::OnChangeIsGuide() {
    m_UserGameContentTwo.isGuide = true;
}
