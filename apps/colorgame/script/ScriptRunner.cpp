/*
 * Splits a script into pieces and runs each through a table of named commands, stopping at the
 * first failure. The constructor puts the built-ins in the table and Add extends it; Run uses a
 * piece's first word for the lookup and passes the stream, now past that word, to the command. A
 * command must not call Add while it runs, because growing or changing the table could destroy the
 * function being executed.
 */
#include "apps/colorgame/script/ScriptRunner.h"

#include <cstdio>

#include "apps/colorgame/host/ScriptHost.h"

namespace colorgame {
namespace {

// The text after the last separator is a piece too, and empty pieces are kept: "wait 1;;tap" gives
// "wait 1", "" and "tap". Run skips the blank ones.
std::vector<std::string> SplitScript(const std::string& script) {
    std::vector<std::string> out;
    std::string line;
    for (char c : script) {
        if (c == ';' || c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    out.push_back(line);
    return out;
}

}  // namespace

ScriptRunner::ScriptRunner(ScriptHost& host, const Options& options)
    : m_host(host), m_options(options) {
    // The built-ins capture this, so the runner must stay where it was constructed; a copy's
    // commands would still act on the original.
    Add("wait", [this](std::istringstream& words) {
        double seconds = 0;
        words >> seconds;
        Wait(seconds);
        return true;
    });
    Add("tap", [this](std::istringstream& words) {
        // Starting from the centre gives each missing coordinate its default: "tap 100" changes x
        // and keeps the centre's y.
        engine::Vector2 at = tapCentre();
        words >> at.x >> at.y;
        Tap(at);
        return true;
    });
    Add("screenshot", [this](std::istringstream& words) {
        std::string path;
        words >> path;
        if (!m_host.Screenshot(path, m_options.opaqueScreenshots)) {
            std::fprintf(stderr, "colorgame: cannot write %s\n", path.c_str());
            return false;
        }
        std::printf("colorgame: wrote %s\n", path.c_str());
        return true;
    });
}

void ScriptRunner::Add(const std::string& name, Command command) {
    // Replacing in place keeps names unique, so a lookup has at most one match.
    for (Entry& entry : m_commands) {
        if (entry.name == name) {
            entry.command = std::move(command);
            return;
        }
    }
    m_commands.push_back({name, std::move(command)});
}

engine::Vector2 ScriptRunner::tapCentre() const {
    const engine::Vector2 screen = m_host.screenSize();
    return {screen.x * 0.5f, screen.y * m_options.tapHeightShare};
}

void ScriptRunner::Tap(engine::Vector2 at) {
    m_host.Tap(at);
    Wait(m_options.afterTap);
}

void ScriptRunner::Wait(double seconds) {
    m_host.RunFor(seconds);
}

// The stream continues where the caller left it, so words the caller has already read do not reach
// this command.
bool ScriptRunner::RunCommand(const std::string& name, std::istringstream& words) {
    for (const Entry& entry : m_commands) {
        if (entry.name == name) {
            return entry.command(words);
        }
    }
    std::fprintf(stderr, "colorgame: unknown script command '%s'\n", name.c_str());
    return false;
}

int ScriptRunner::Run(const std::string& script) {
    for (const std::string& line : SplitScript(script)) {
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) {
            continue;
        }
        // Checked before each command because an earlier one may have ended the run. Blank pieces
        // are skipped first, so a trailing separator after the end is not an error.
        if (!m_host.running()) {
            std::fprintf(stderr, "colorgame: the run ended before '%s'\n", name.c_str());
            return 1;
        }
        const Entry* found = nullptr;
        for (const Entry& entry : m_commands) {
            if (entry.name == name) {
                found = &entry;
            }
        }
        if (!found) {
            std::fprintf(stderr, "colorgame: unknown script command '%s'\n", name.c_str());
            return 1;
        }
        if (!found->command(words)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace colorgame
