/*
 * Checks that a World creates services on first use, owns them and frees them in reverse order,
 * and that nested Worlds take turns at being current.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/core/SingletonData.h"

namespace {

// The service destructors write here only while it is set, so tests that do not watch the order
// leave it null.
std::vector<std::string>* g_log = nullptr;

struct First {
    ~First() {
        if (g_log)
            g_log->push_back("first");
    }
    int value = 1;
};
struct Second {
    ~Second() {
        if (g_log)
            g_log->push_back("second");
    }
};
class Manager : public SingletonData<Manager> {
public:
    int counter = 0;
};

}  // namespace

TEST(World, ServicesAreMadeOnceAndFreedNewestFirst) {
    std::vector<std::string> log;
    g_log = &log;
    {
        engine::World world;
        First& a = world.Service<First>();
        a.value = 7;
        world.Service<Second>();
        EXPECT_EQ(&a, &world.Service<First>());
        EXPECT_EQ(world.Service<First>().value, 7);
    }
    // Cleared before log goes out of scope, so that services freed in later tests do not write to
    // a dead vector.
    g_log = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
}

TEST(World, NestedWorldIsCurrentUntilDestroyed) {
    engine::World outer;
    EXPECT_EQ(&engine::World::Current(), &outer);
    {
        engine::World inner;
        EXPECT_EQ(&engine::World::Current(), &inner);
    }
    EXPECT_EQ(&engine::World::Current(), &outer);
}

TEST(World, DataManagersStartFreshWithEachWorld) {
    {
        engine::World world;
        // The instance belongs to the current World, so the 5 goes away with it and the next World
        // starts from 0.
        Manager::Instance().counter = 5;
        EXPECT_EQ(Manager::Instance().counter, 5);
    }
    engine::World world;
    EXPECT_EQ(Manager::Instance().counter, 0);
}

TEST(World, DropMakesANewServiceOnNextUse) {
    engine::World world;
    world.Service<First>().value = 9;
    // Frees the service, so earlier references to it are dead. FindService looks without creating,
    // while Service makes a new one with the default value 1.
    world.Drop<First>();
    EXPECT_EQ(world.FindService<First>(), nullptr);
    EXPECT_EQ(world.Service<First>().value, 1);
}
