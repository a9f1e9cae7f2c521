#pragma once
// The script of the scripted modes (offline in the window or headless, paint headless):
// commands separated by ';' or new lines, each a name and its words. The runner knows the
// commands every scene has (wait, tap, screenshot) and does them through the host's script
// side (host/ScriptHost.h); a mode adds its own to the table. The first command that fails, one
// that is not in the table, or a host that stopped (the window closed) ends the run with exit
// code 1.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace colorgame {

class ScriptHost;

class ScriptRunner {
public:
    struct Options {
        // Where a tap without coordinates lands, as a share of the screen's height (the
        // horizontal centre always), and how long the game runs after each tap.
        float tapHeightShare = 0.5f;
        double afterTap = 0.2;
        // Screenshots drop the alpha that blending leaves.
        bool opaqueScreenshots = false;
    };

    // Reads its arguments from the words and runs; false when it failed (it said why).
    using Command = std::function<bool(std::istringstream& words)>;

    ScriptRunner(ScriptHost& host, const Options& options);

    // Adds a command (or replaces a built-in one of the same name).
    void Add(const std::string& name, Command command);

    // The exit code: 0 when every command ran.
    int Run(const std::string& script);

    // The built-ins, for a mode's own commands. Tap runs the game on for the tap's time.
    void Tap(engine::Vector2 at);
    engine::Vector2 tapCentre() const;
    void Wait(double seconds);
    // Runs one command of the table by name; false when it failed or is unknown.
    bool RunCommand(const std::string& name, std::istringstream& words);

private:
    struct Entry {
        std::string name;
        Command command;
    };

    ScriptHost& m_host;
    Options m_options;
    std::vector<Entry> m_commands;
};

}  // namespace colorgame
