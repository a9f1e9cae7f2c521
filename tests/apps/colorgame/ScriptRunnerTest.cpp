// The one script runner of the window and the headless host: every command, built-in or a
// mode's, reaches the game only through the host's script side, and the run ends at the first
// command that fails, is unknown or finds the host stopped (the window closed).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/colorgame/host/ScriptHost.h"
#include "apps/colorgame/script/ScriptRunner.h"

namespace {

// Records what the runner asked of it, one line a call.
class RecordingHost final : public colorgame::ScriptHost {
public:
    std::vector<std::string> calls;
    int stopAfterRuns = -1;  // the host stops after this many RunFor calls (-1: never)
    bool screenshotsFail = false;

    bool running() const override { return stopAfterRuns != 0; }
    void RunFor(double seconds) override {
        std::ostringstream line;
        line << "run " << seconds;
        calls.push_back(line.str());
        if (stopAfterRuns > 0) {
            --stopAfterRuns;
        }
    }
    void Tap(engine::Vector2 at) override {
        std::ostringstream line;
        line << "tap " << at.x << " " << at.y;
        calls.push_back(line.str());
    }
    bool Screenshot(const std::string& path, bool opaque) override {
        calls.push_back("shot " + path + (opaque ? " opaque" : ""));
        return !screenshotsFail;
    }
    engine::Vector2 screenSize() const override { return {1000.0f, 2000.0f}; }
};

struct Case {
    const char* name;
    const char* script;
    int stopAfterRuns;
    bool screenshotsFail;
    std::vector<std::string> calls;
    int exitCode;
};

// A runner as the offline mode sets it up, with two commands of a mode's kind: one that taps the
// centre twice through the runner, one that fails.
int RunOn(RecordingHost& host, const std::string& script) {
    colorgame::ScriptRunner::Options options;
    options.tapHeightShare = 0.45f;
    options.afterTap = 0.4;
    options.opaqueScreenshots = true;
    colorgame::ScriptRunner runner(host, options);
    runner.Add("twice", [&runner](std::istringstream&) {
        runner.Tap(runner.tapCentre());
        runner.Tap(runner.tapCentre());
        runner.Wait(0.1);
        return true;
    });
    runner.Add("fail", [](std::istringstream&) { return false; });
    return runner.Run(script);
}

void ExpectRun(const Case& c) {
    SCOPED_TRACE(c.name);
    RecordingHost host;
    host.stopAfterRuns = c.stopAfterRuns;
    host.screenshotsFail = c.screenshotsFail;
    EXPECT_EQ(RunOn(host, c.script), c.exitCode);
    EXPECT_EQ(host.calls, c.calls);
}

TEST(ScriptRunner, EveryCommandGoesThroughTheHost) {
    const Case cases[] = {
        {"wait", "wait 1.5", -1, false, {"run 1.5"}, 0},
        {"tap at a point", "tap 10 20", -1, false, {"tap 10 20", "run 0.4"}, 0},
        // The centre across, 45 % of the height up.
        {"tap without a point", "tap", -1, false, {"tap 500 900", "run 0.4"}, 0},
        {"screenshot", "screenshot out.png", -1, false, {"shot out.png opaque"}, 0},
        {"a mode's command",
         "twice",
         -1,
         false,
         {"tap 500 900", "run 0.4", "tap 500 900", "run 0.4", "run 0.1"},
         0},
        {"separators and blank commands",
         "wait 1;; \n  screenshot a.png\nwait 2;",
         -1,
         false,
         {"run 1", "shot a.png opaque", "run 2"},
         0},
        // Every command ran, even though the last one closed the window.
        {"stopped by the last command", "wait 1; wait 2", 2, false, {"run 1", "run 2"}, 0},
    };
    for (const Case& c : cases) {
        ExpectRun(c);
    }
}

TEST(ScriptRunner, TheFirstCommandThatCannotRunEndsTheRun) {
    const Case cases[] = {
        {"unknown command", "wait 1; nosuch; wait 2", -1, false, {"run 1"}, 1},
        {"a mode's command fails", "fail; wait 2", -1, false, {}, 1},
        {"screenshot not written", "screenshot a.png; wait 2", -1, true, {"shot a.png opaque"}, 1},
        {"the window closed", "wait 1; wait 2; screenshot a.png", 1, false, {"run 1"}, 1},
        {"closed before the first command", "wait 1", 0, false, {}, 1},
    };
    for (const Case& c : cases) {
        ExpectRun(c);
    }
}

}  // namespace
