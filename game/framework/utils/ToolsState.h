#pragma once
// What Tools keeps between calls, owned by the current World so every test starts fresh.

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "game/framework/utils/DateTime.h"
#include "game/framework/utils/SceneList.h"

struct ToolsState {
    ToolsState();

    // Clock ticks when Tools was first used; the shared generator is seeded from them.
    std::int64_t tick = 0;
    std::mt19937 randomn;
    std::vector<SceneList> scenceList;
    std::vector<SceneList> withdrawalScenceList;
    std::vector<SceneList> everyDayList;
    int iRDID2 = 0;
    // The server clock: reference date and the engine time it was taken at. Without a
    // reference the local clock at first use stands in.
    std::optional<DateTime> serverTime;
    double startTime = 0.0;

    static ToolsState& Current();
};
