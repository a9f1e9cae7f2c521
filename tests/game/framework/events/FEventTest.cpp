/*
 * Checks the rules of the event type: the order in which handlers run, how entries are matched for
 * removal, and what happens when handlers change the list or throw. Handlers are delegates that
 * compare equal when they have the same target and method, so a test can detach one by building it
 * again. Most of the fixture tests attach listeners, broadcast, and compare the shared log of
 * names with the expected order. The later tests cover release handles that outlive their event,
 * events chained to events, and argument passing.
 */
#include "game/framework/events/FEvent.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using IntHandler = engine::Delegate<void(int)>;

// Each listener writes its name into a shared log when called.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void On(int) { log->push_back(name); }
    // Builds a new delegate on each call. It holds this listener's address, so the listener must
    // be alive whenever the event is broadcast.
    IntHandler Handler() { return IntHandler::Bind<&Listener::On>(this); }
};

class FEventTest : public ::testing::Test {
protected:
    // Clears the log first, so the returned copy holds the calls of this one broadcast and not
    // those of earlier ones.
    std::vector<std::string> Broadcast(int value = 0) {
        m_log.clear();
        m_event.BroadCastEvent(value);
        return m_log;
    }

    using Log = std::vector<std::string>;
    Log m_log;
    FEvent<int> m_event;
    Listener a{&m_log, "A"};
    Listener b{&m_log, "B"};
    Listener c{&m_log, "C"};
};

TEST_F(FEventTest, BroadcastWithoutHandlersDoesNothing) {
    EXPECT_EQ(Broadcast(), Log{});
    m_event.RemoveEventHandler(a.Handler());  // not attached: no error
    m_event.AddEventHandler(IntHandler());    // empty delegate is never called
    EXPECT_FALSE(m_event.HasHandlers());
    EXPECT_EQ(Broadcast(), Log{});
}

TEST_F(FEventTest, HandlerAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    m_event.AddEventHandler(a.Handler());
    m_event.AddEventHandler(a.Handler());
    EXPECT_EQ(Broadcast(), (Log{"A", "A"}));
    m_event.RemoveEventHandler(a.Handler());
    EXPECT_EQ(Broadcast(), (Log{"A"}));
}

TEST_F(FEventTest, RemovalTakesTheLastEqualEntryAndKeepsOrder) {
    m_event.AddEventHandler(a.Handler());
    m_event.AddEventHandler(b.Handler());
    m_event.AddEventHandler(a.Handler());
    m_event.AddEventHandler(c.Handler());
    // A freshly built handler for the same target and method is equal to the attached ones.
    m_event.RemoveEventHandler(IntHandler::Bind<&Listener::On>(&a));
    // The list was A, B, A, C. Taking the last A leaves A, B, C, while taking the first would have
    // left B, A, C.
    EXPECT_EQ(Broadcast(), (Log{"A", "B", "C"}));
    m_event.RemoveEventHandler(b.Handler());
    // The second removal finds no B and changes nothing.
    m_event.RemoveEventHandler(b.Handler());
    EXPECT_EQ(Broadcast(), (Log{"A", "C"}));
}

TEST_F(FEventTest, ChangesDuringABroadcastTakeEffectNextTime) {
    // A removes itself and C (not yet reached), and attaches B.
    struct Mutator {
        FEvent<int>* event;
        Listener* self;
        Listener* other;
        Listener* added;
        void On(int value) {
            self->On(value);
            event->RemoveEventHandler(IntHandler::Bind<&Mutator::On>(this));
            event->RemoveEventHandler(other->Handler());
            event->AddEventHandler(added->Handler());
        }
    } mutator{&m_event, &a, &c, &b};
    m_event.AddEventHandler(IntHandler::Bind<&Mutator::On>(&mutator));
    m_event.AddEventHandler(c.Handler());
    // The broadcast works on the list as it stood at the start: C still runs although it was just
    // removed, and B, just added, has to wait. The list is then B alone, which the second
    // broadcast shows.
    EXPECT_EQ(Broadcast(), (Log{"A", "C"}));
    EXPECT_EQ(Broadcast(), (Log{"B"}));
}

TEST_F(FEventTest, ThrowingHandlerStopsTheBroadcastAndReachesTheRaiser) {
    struct Thrower {
        std::vector<std::string>* log;
        void On(int) {
            log->push_back("throw");
            throw std::runtime_error("handler failed");
        }
    } thrower{&m_log};
    m_event.AddEventHandler(a.Handler());
    m_event.AddEventHandler(IntHandler::Bind<&Thrower::On>(&thrower));
    m_event.AddEventHandler(c.Handler());
    m_log.clear();
    // The event does not catch the exception, so the caller gets it and C, next in the list, is
    // not reached. BroadCastEvent is called directly here, which is why the log is cleared by hand
    // above.
    EXPECT_THROW(m_event.BroadCastEvent(1), std::runtime_error);
    EXPECT_EQ(m_log, (Log{"A", "throw"}));
    EXPECT_EQ(m_event.HandlerCount(), 3u);  // the list itself is untouched
}

TEST_F(FEventTest, ReleaseHandleRemovesAnEqualEntryEachTimeItIsCalled) {
    const auto first = m_event.Subscribe(a.Handler());
    m_event.AddEventHandler(b.Handler());
    first->Release();
    EXPECT_EQ(Broadcast(), (Log{"B"}));
    first->Release();  // nothing equal left
    EXPECT_EQ(Broadcast(), (Log{"B"}));
    // The handle is not cleared: it also removes a later attachment of the same handler.
    m_event.AddEventHandler(a.Handler());
    // The list is B, A at this point and the old handle takes A out. Whoever keeps a handle after
    // releasing it can therefore detach a later subscription.
    first->Release();
    EXPECT_EQ(Broadcast(), (Log{"B"}));
}

TEST(FEventLifetimeTest, ReleasingAfterTheEventIsGoneDoesNothing) {
    std::vector<std::string> log;
    Listener a{&log, "A"};
    std::shared_ptr<IRelease> handle;
    {
        // The event dies at the end of this block while the handle lives on outside it, so the
        // handle cannot rely on a plain pointer to the event.
        FEvent<int> event;
        handle = event.Subscribe(a.Handler());
    }
    handle->Release();  // must not touch the destroyed event
    SUCCEED();
}

TEST(FEventChainTest, BroadCastEventOfAnotherEventIsAHandler) {
    FEvent<int> first;
    FEvent<int> second;
    FEvent<> done;
    FEvent<> relay;
    std::vector<int> seen;
    int doneCount = 0;
    second.AddEventHandler(IntHandler::Keyed(&seen, [&seen](int v) { seen.push_back(v); }));
    // The second event is bound by address like any other target, so it must be alive whenever the
    // first is broadcast. The 7 travels from first through second into seen.
    first.AddEventHandler(IntHandler::Bind<&FEvent<int>::BroadCastEvent>(&second));
    relay.AddEventHandler(engine::Action::Keyed(&doneCount, [&doneCount] { ++doneCount; }));
    done.AddEventHandler(engine::Action::Bind<&FEvent<>::BroadCastEvent>(&relay));

    first.BroadCastEvent(7);
    done.BroadCastEvent();
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_EQ(doneCount, 1);

    // The chained handler compares equal to a newly built one, so it can be detached.
    first.RemoveEventHandler(IntHandler::Bind<&FEvent<int>::BroadCastEvent>(&second));
    first.BroadCastEvent(8);
    EXPECT_EQ(seen, std::vector<int>{7});
}

TEST(FEventArityTest, FourArgumentsArriveInOrderAndReferencesAreNotCopied) {
    FEvent<int, float, const std::string&, bool> event;
    const std::string text = "0.00";
    const std::string* received = nullptr;
    int calls = 0;
    event.AddEventHandler(engine::Delegate<void(int, float, const std::string&, bool)>::Keyed(
        &calls, [&](int i, float f, const std::string& s, bool flag) {
            ++calls;
            EXPECT_EQ(i, 3);
            EXPECT_FLOAT_EQ(f, 0.5f);
            EXPECT_TRUE(flag);
            received = &s;
        }));
    event.BroadCastEvent(3, 0.5f, text, true);
    EXPECT_EQ(calls, 1);
    // Comparing addresses proves that the handler saw the caller's own string; equal text alone
    // would also fit a copy.
    EXPECT_EQ(received, &text);
}

}  // namespace
