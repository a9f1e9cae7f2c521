#pragma once
// The fixed set of named events through which screens, the picture scene, the server layer and
// the player state talk. The events belong to the current World: all of them are made together
// the first time any is touched and live as long as that World.

#include <cstdint>
#include <string>
#include <vector>

#include "game/framework/config/GlobalEnum.h"
#include "game/framework/events/FEvent.h"
#include "game/framework/events/ForwardTypes.h"

// Lets an argument list with commas pass through one macro parameter.
#define GAME_EVENT_ARGS(...) __VA_ARGS__

// Every event in declaration order: X(name, (argument types)). The last group is how the save
// store and the server layer tell the libraries above them what happened, without calling up:
// a content record saved (its index 1..3 and text), the 80th picture of the day finished, the
// user record's cid known at start, a new login day counted, the whole days between the
// registration and this login, the risk level of the RTA answer, a tip for the player, and a
// local save that could not be written (once per run of failures, see PendingSaves).
// After them, what the reward API needs from above once the server has answered: the answer of
// a repeated eCPM confirmation for the reward bridge, the red-packet panel (kind and amount as
// text), the prop reward panel (number of props), the bridge's revenue and attribution hooks
// of a confirmed video (its eCPM), and the bridge's click risk state, written into the int
// (it stays 0 when nobody answers).
#define GAME_EVENT_LIST(X)                                    \
    X(OnQueueOpenOtherPanel, ())                              \
    X(OnOpenOtherPanel, ())                                   \
    X(OnBackGame, (MainItemData*))                            \
    X(OnBubbleFinish, ())                                     \
    X(OnScheduleFinish, ())                                   \
    X(OnSetSchedule, ())                                      \
    X(OnClickMB, (engine::input::GestureRecognizer*))         \
    X(OnClickSX, ())                                          \
    X(OnHappiness, ())                                        \
    X(OnHappinessDestroy, (int))                              \
    X(OnChangePopNum, (int))                                  \
    X(OnChangePorgress, (int))                                \
    X(OnBoxEff, (const engine::Vector3&))                     \
    X(OnColorRedpacketFly, (const engine::Vector3&))          \
    X(OnShowRedPacketFly, ())                                 \
    X(OnBackMainPanel, ())                                    \
    X(OnGmameStart, (MainItemData*))                          \
    X(OnNextGame, (MainItemData*))                            \
    X(OnContinueStart, (MainItemData*, GlobalEnum::PicSence)) \
    X(OnLoadingProgress, (float))                             \
    X(OnCloseLoadingPanel, ())                                \
    X(OnShowSelectColor, ())                                  \
    X(OnDoneColor, (int, GroupInfo*))                         \
    X(OnNextColor, (int))                                     \
    X(OnSetSelectColorToggle, (int))                          \
    X(OnRefreshSelectPanel, ())                               \
    X(OnRefreshDailyTaskItem, ())                             \
    X(OnRefreshDailyDiviendTaskItem, ())                      \
    X(OnRefreshSort, ())                                      \
    X(OnRefreshAchievementItem, ())                           \
    X(OnAddEndPos, (GlobalEnum::AppEndPos))                   \
    X(OnCloseEndPos, ())                                      \
    X(OnCloseEndPosByName, (GlobalEnum::AppEndPos))           \
    X(OnGetRedpacket, (int))                                  \
    X(OnGetRedPacketNum, (float))                             \
    X(OnDailPanelCheckIn, ())                                 \
    X(OnRefreshDailyItem, ())                                 \
    X(OnDailyTaskRedPoint, ())                                \
    X(OnAchievementRedPoint, ())                              \
    X(OnPiggyBankRefresh, (bool))                             \
    X(OnUserAccountInfoRefresh, ())                           \
    X(OnUserInfoRefreshAnim, (float))                         \
    X(OnPurseItemRefreshTimes, (int, int))                    \
    X(OnGetWithdrawals, (const Withdrawals&))                 \
    X(OnRefreshWithdrawDic, ())                               \
    X(OnRefreshAmouont, ())                                   \
    X(OnCreatWithdraw, (const WithdrawRecords&))              \
    X(OnRealNameVerification, (const IdentityInfo&))          \
    X(OnPiggyBankCountDown, (const std::string&))             \
    X(OnShowMainPanelBotoomBtn, (bool))                       \
    X(OnIsOpenMusic, (bool))                                  \
    X(OnIsOpenSoundEffect, (bool))                            \
    X(OnIsOpenVibrator, (bool))                               \
    X(OnIsOpenAutoSelect, (bool))                             \
    X(OnIsOpenHideFinish, (bool))                             \
    X(OnIsCheckerHighlight, (bool))                           \
    X(OnIsTintLabels, (bool))                                 \
    X(OnIsPatternAid, (bool))                                 \
    X(OnShowPacketEffect, ())                                 \
    X(OnShowNotice, (const std::vector<WithdrawPlayList>&))   \
    X(OnShowBlackUserPanel, ())                               \
    X(OnIntersPageClose, ())                                  \
    X(OnMoreAppRefreshItem, ())                               \
    X(OnDownloadAppFinish, ())                                \
    X(OnChangeRightNum, (int))                                \
    X(OnShowWithdrawTips, ())                                 \
    X(OnShowDailyRedIcon, ())                                 \
    X(OnShowTaskRedIcon, (bool))                              \
    X(OnAdsPlaying, (bool))                                   \
    X(OnUserAccountInfoRefreshZYB, (const std::string&))      \
    X(OnContentRecordSaved, (int, const std::string&))        \
    X(OnEightiethPictureFinished, ())                         \
    X(OnUserCidKnown, (std::int64_t))                         \
    X(OnLoginDayCounted, ())                                  \
    X(OnDaysSinceRegistration, (int))                         \
    X(OnRiskLevelKnown, (GlobalEnum::UserRiskLevel))          \
    X(OnNetTipShown, (const NetTip&))                         \
    X(OnLocalSaveFailed, ())                                  \
    X(OnEcpmConfirmationAnswer, (const webRet&))              \
    X(OnOpenRedPacket, (GlobalEnum::AdsType, std::string))    \
    X(OnOpenPropsReward, (int))                               \
    X(OnEcpmRewardRevenue, (double))                          \
    X(OnEcpmRewardAttribution, (double))                      \
    X(OnUserStateByClick, (int&))                             \
    X(OnLogOut, ())                                           \
    X(OnBackToLogin, ())

// The World's events, one member per event.
struct EventRegistry {
#define GAME_EVENT_MEMBER(name, args) FEvent<GAME_EVENT_ARGS args> name;
    GAME_EVENT_LIST(GAME_EVENT_MEMBER)
#undef GAME_EVENT_MEMBER
};

// EventManager::OnGmameStart().BroadCastEvent(item) reaches the current World's event.
class EventManager {
public:
    static EventRegistry& Registry();

#define GAME_EVENT_ACCESSOR(name, args)           \
    static FEvent<GAME_EVENT_ARGS args>& name() { \
        return Registry().name;                   \
    }
    GAME_EVENT_LIST(GAME_EVENT_ACCESSOR)
#undef GAME_EVENT_ACCESSOR
};
