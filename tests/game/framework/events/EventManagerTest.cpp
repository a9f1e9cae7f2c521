/*
 * Pins down the set of global events: their names, argument types and declaration order, and the
 * World they belong to. One macro list names every expected event and is expanded twice, once into
 * compile-time type checks and once into an array of addresses for the order test. The other tests
 * attach handlers through the EventManager accessors, broadcast, and look at what arrived. Each
 * test creates a World before it uses an accessor, because the events live in the current World's
 * registry.
 */
#include "game/framework/events/EventManager.h"

#include <functional>
#include <type_traits>

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

// The expected events, in declaration order, with their argument types.
#define EXPECTED_EVENTS(X)                                  \
    X(OnQueueOpenOtherPanel)                                \
    X(OnOpenOtherPanel)                                     \
    X(OnBackGame, MainItemData*)                            \
    X(OnBubbleFinish)                                       \
    X(OnScheduleFinish)                                     \
    X(OnSetSchedule)                                        \
    X(OnClickMB, engine::input::GestureRecognizer*)         \
    X(OnClickSX)                                            \
    X(OnHappiness)                                          \
    X(OnHappinessDestroy, int)                              \
    X(OnChangePopNum, int)                                  \
    X(OnChangePorgress, int)                                \
    X(OnBoxEff, const engine::Vector3&)                     \
    X(OnColorRedpacketFly, const engine::Vector3&)          \
    X(OnShowRedPacketFly)                                   \
    X(OnBackMainPanel)                                      \
    X(OnGmameStart, MainItemData*)                          \
    X(OnNextGame, MainItemData*)                            \
    X(OnContinueStart, MainItemData*, GlobalEnum::PicSence) \
    X(OnLoadingProgress, float)                             \
    X(OnCloseLoadingPanel)                                  \
    X(OnShowSelectColor)                                    \
    X(OnDoneColor, int, GroupInfo*)                         \
    X(OnNextColor, int)                                     \
    X(OnSetSelectColorToggle, int)                          \
    X(OnRefreshSelectPanel)                                 \
    X(OnRefreshDailyTaskItem)                               \
    X(OnRefreshDailyDiviendTaskItem)                        \
    X(OnRefreshSort)                                        \
    X(OnRefreshAchievementItem)                             \
    X(OnAddEndPos, GlobalEnum::AppEndPos)                   \
    X(OnCloseEndPos)                                        \
    X(OnCloseEndPosByName, GlobalEnum::AppEndPos)           \
    X(OnGetRedpacket, int)                                  \
    X(OnGetRedPacketNum, float)                             \
    X(OnDailPanelCheckIn)                                   \
    X(OnRefreshDailyItem)                                   \
    X(OnDailyTaskRedPoint)                                  \
    X(OnAchievementRedPoint)                                \
    X(OnPiggyBankRefresh, bool)                             \
    X(OnUserAccountInfoRefresh)                             \
    X(OnUserInfoRefreshAnim, float)                         \
    X(OnPurseItemRefreshTimes, int, int)                    \
    X(OnGetWithdrawals, const Withdrawals&)                 \
    X(OnRefreshWithdrawDic)                                 \
    X(OnRefreshAmouont)                                     \
    X(OnCreatWithdraw, const WithdrawRecords&)              \
    X(OnRealNameVerification, const IdentityInfo&)          \
    X(OnPiggyBankCountDown, const std::string&)             \
    X(OnShowMainPanelBotoomBtn, bool)                       \
    X(OnIsOpenMusic, bool)                                  \
    X(OnIsOpenSoundEffect, bool)                            \
    X(OnIsOpenVibrator, bool)                               \
    X(OnIsOpenAutoSelect, bool)                             \
    X(OnIsOpenHideFinish, bool)                             \
    X(OnIsCheckerHighlight, bool)                           \
    X(OnShowPacketEffect)                                   \
    X(OnShowNotice, const std::vector<WithdrawPlayList>&)   \
    X(OnShowBlackUserPanel)                                 \
    X(OnIntersPageClose)                                    \
    X(OnMoreAppRefreshItem)                                 \
    X(OnDownloadAppFinish)                                  \
    X(OnChangeRightNum, int)                                \
    X(OnShowWithdrawTips)                                   \
    X(OnShowDailyRedIcon)                                   \
    X(OnShowTaskRedIcon, bool)                              \
    X(OnAdsPlaying, bool)                                   \
    X(OnUserAccountInfoRefreshZYB, const std::string&)

// Expands to one static_assert per event, so a wrong argument type stops the build instead of
// failing a test. __VA_ARGS__ puts the argument types back together with their commas:
// OnPurseItemRefreshTimes becomes FEvent<int, int>&, and an event listed with its name alone
// becomes FEvent<>&.
#define CHECK_EVENT_TYPE(name, ...)                                                     \
    static_assert(std::is_same_v<decltype(EventManager::name()), FEvent<__VA_ARGS__>&>, \
                  #name " has the wrong argument types");
EXPECTED_EVENTS(CHECK_EVENT_TYPE)

TEST(EventManagerTest, EventsAreDeclaredInOrder) {
    engine::World world;
    EventRegistry& registry = EventManager::Registry();
// Each expansion ends in a comma, which lets the list fill an array initializer directly; the
// trailing comma after the last event is allowed there.
#define EVENT_ADDRESS(name, ...) static_cast<const void*>(&registry.name),
    const void* addresses[] = {EXPECTED_EVENTS(EVENT_ADDRESS)};
    for (std::size_t i = 1; i < std::size(addresses); ++i) {
        // Members declared later in a class have higher addresses when their access is the same,
        // so rising addresses prove the declaration order. std::less is used because a plain <
        // between pointers to unrelated objects has no guaranteed result. The index in the message
        // points to the later event of the failing pair.
        EXPECT_TRUE(std::less<const void*>()(addresses[i - 1], addresses[i])) << "event " << i;
    }
    // This counts the entries of the macro list, so an event added to or taken from the list needs
    // the number changed as well.
    EXPECT_EQ(std::size(addresses), 68u);
}

TEST(EventManagerTest, EventsBelongToTheCurrentWorld) {
    int calls = 0;
    // The counter and the handler are declared outside the block so that they outlive the first
    // World and can show whether anything of it is still attached afterwards.
    const auto handler = engine::Delegate<void(int)>::Keyed(&calls, [&calls](int) { ++calls; });
    {
        engine::World world;
        FEvent<int>& event = EventManager::OnNextColor();
        // Repeated calls must return the same object. Otherwise the handler attached through one
        // reference would miss a broadcast made through another.
        EXPECT_EQ(&event, &EventManager::OnNextColor());
        event.AddEventHandler(handler);
        EventManager::OnNextColor().BroadCastEvent(1);
        EXPECT_EQ(calls, 1);
    }
    engine::World fresh;
    // The first World ended with its block, so this accessor reaches the registry of the new one,
    // where nothing is attached. The broadcast of 2 finds no handler and the count stays at 1.
    EXPECT_FALSE(EventManager::OnNextColor().HasHandlers());
    EventManager::OnNextColor().BroadCastEvent(2);
    EXPECT_EQ(calls, 1);
}

TEST(EventManagerTest, EnumerationAndRecordArgumentsPassThrough) {
    engine::World world;
    std::vector<GlobalEnum::AppEndPos> positions;
    EventManager::OnAddEndPos().AddEventHandler(
        engine::Delegate<void(GlobalEnum::AppEndPos)>::Keyed(
            &positions, [&](GlobalEnum::AppEndPos p) { positions.push_back(p); }));
    EventManager::OnAddEndPos().BroadCastEvent(GlobalEnum::AppEndPos::Piggy);

    MainItemData* started = nullptr;
    // Starts at a value other than the one broadcast below, so the final check can only pass if
    // the handler really stored its second argument.
    GlobalEnum::PicSence from = GlobalEnum::PicSence::Main;
    EventManager::OnContinueStart().AddEventHandler(
        engine::Delegate<void(MainItemData*, GlobalEnum::PicSence)>::Keyed(
            &started, [&](MainItemData* item, GlobalEnum::PicSence sence) {
                started = item;
                from = sence;
            }));
    // The pointer refers to a different type and must never be dereferenced. The handler only
    // stores it, and the test compares it as an address.
    auto* item = reinterpret_cast<MainItemData*>(&positions);  // only the address travels
    EventManager::OnContinueStart().BroadCastEvent(item, GlobalEnum::PicSence::Mine);

    EXPECT_EQ(positions, std::vector<GlobalEnum::AppEndPos>{GlobalEnum::AppEndPos::Piggy});
    EXPECT_EQ(started, item);
    EXPECT_EQ(from, GlobalEnum::PicSence::Mine);
}

}  // namespace
