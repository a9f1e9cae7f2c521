/*
 * Checks that delegates call what they bind and compare equal when they stand for the same target
 * and function. Equality matters because a handler can then be found again through a newly made
 * delegate. Bound methods, free functions and keyed lambdas are covered, along with a method
 * inherited from a base at an offset.
 */
#include "engine/core/Delegate.h"

#include <gtest/gtest.h>

namespace {

struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() { hits += 100; }
    void Add(int n) { hits += n; }
};

int g_free = 0;
void FreeHit() {
    ++g_free;
}
void FreeOther() {}

// A second base first, so the Counter part of a Panel sits at an offset.
struct Padding {
    virtual ~Padding() = default;
    int pad = 0;
};
struct Panel : Padding, Counter {
    // Here `this` is a Panel pointer while Hit belongs to Counter, so Bind has to convert the
    // pointer to the Counter part before storing it.
    void Attach(engine::Action* out) { *out = engine::Action::Bind<&Counter::Hit>(this); }
};

}  // namespace

using engine::Action;
using engine::Delegate;

TEST(Delegate, EqualityIsTargetAndMethod) {
    Counter a, b;
    EXPECT_EQ(Action::Bind<&Counter::Hit>(&a), Action::Bind<&Counter::Hit>(&a));
    EXPECT_FALSE(Action::Bind<&Counter::Hit>(&a) == Action::Bind<&Counter::Hit>(&b));
    EXPECT_FALSE(Action::Bind<&Counter::Hit>(&a) == Action::Bind<&Counter::Other>(&a));
    EXPECT_EQ(Action::Bind<&FreeHit>(), Action::Bind<&FreeHit>());
    EXPECT_FALSE(Action::Bind<&FreeHit>() == Action::Bind<&FreeOther>());
    EXPECT_EQ(Action(), Action());
    EXPECT_FALSE(Action() == Action::Bind<&FreeHit>());
}

TEST(Delegate, BaseMethodBoundThroughADerivedPointerEqualsTheBaseBinding) {
    Panel panel;
    Action fromDerived;
    panel.Attach(&fromDerived);
    // This conversion moves the address past the Padding part, so it differs from the address of
    // the panel itself.
    Counter* asBase = &panel;
    const Action fromBase = Action::Bind<&Counter::Hit>(asBase);
    EXPECT_EQ(fromDerived, fromBase);
    EXPECT_EQ(fromDerived.Target(), static_cast<const void*>(asBase));
    fromDerived();
    fromBase();
    EXPECT_EQ(panel.hits, 2);
    // A call through the unadjusted address could have changed memory in the Padding part instead
    // of hits.
    EXPECT_EQ(panel.pad, 0);
}

TEST(Delegate, CallsWhatItBinds) {
    Counter c;
    Action::Bind<&Counter::Hit> (&c)();
    Delegate<void(int)>::Bind<&Counter::Add> (&c)(5);
    EXPECT_EQ(c.hits, 6);
    // The counter is global, so it is reset to keep the result independent of earlier calls.
    g_free = 0;
    Action::Bind<&FreeHit>()();
    EXPECT_EQ(g_free, 1);
    EXPECT_TRUE(Action().IsEmpty());
    EXPECT_FALSE(static_cast<bool>(Action()));
}

TEST(Delegate, KeyedLambdasCompareByOwnerAndExpression) {
    Counter owner, other;
    int calls = 0;
    // Each call of make evaluates the same lambda expression and so yields the same closure type;
    // only the key can tell the results apart.
    auto make = [&](const void* key) { return Action::Keyed(key, [&calls] { ++calls; }); };
    Action first = make(&owner);
    Action again = make(&owner);
    EXPECT_EQ(first, again);  // same expression, same owner
    EXPECT_FALSE(first == make(&other));
    EXPECT_FALSE(first == Action::Keyed(&owner, [&calls] { calls += 2; }));
    Action copy = first;
    copy();
    first();
    // The copy and the original share `calls` by reference, so one call of each makes 2.
    EXPECT_EQ(calls, 2);
}
