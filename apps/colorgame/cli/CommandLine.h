#pragma once
// The program's command line: one table of run modes and one of options (name, argument,
// help, the modes it applies to). Parsing picks the mode from the options given and refuses
// an unknown option, a missing argument or an option of another mode, naming it.

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace colorgame {

enum class Mode { Game, Autoplay, Offline, Paint, Gallery, TestScene, Demo };

// Exit code of a command line that was refused.
inline constexpr int kUsageError = 2;

struct CommandLine {
    Mode mode = Mode::Game;
    bool help = false;
    bool headless = false;
    bool empty = false;                         // no arguments at all
    std::map<std::string, std::string> values;  // option name (without "--") -> its argument

    bool Has(const std::string& name) const { return values.count(name) != 0; }
    // The option's argument, or `fallback` when it was not given.
    std::string Text(const std::string& name, const std::string& fallback = "") const;
    int Number(const std::string& name, int fallback) const;
};

// The parsed command line, or nullopt after printing why it was refused.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::FILE* errors);

// Every mode and every option, for `colorgame --help`.
void PrintHelp(std::FILE* out);

std::string_view ModeName(Mode mode);

}  // namespace colorgame
