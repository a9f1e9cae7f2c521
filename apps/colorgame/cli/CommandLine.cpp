/*
 * Turns argv into a CommandLine, driven by two tables: one of modes and one of options.
 * ParseCommandLine first reads every argument into a map of option name to text, then lets
 * PickMode choose the mode from that map, and last checks each given option against the chosen
 * mode. The order matters, because the mode is unknown until all options are read. PrintHelp walks
 * the same tables, so a new row shows up in both parsing and help.
 */
#include "apps/colorgame/cli/CommandLine.h"

#include <array>
#include <charconv>
#include <vector>

namespace colorgame {
namespace {

// What follows an option: nothing, a word, a whole number, or a word only when the next
// argument is not an option.
enum class Argument { None, Text, Number, OptionalText };

// The name is used in the help and in refusals such as "--base does not apply to the game mode".
struct ModeInfo {
    Mode mode;
    std::string_view name;
    std::string_view usage;
    std::string_view help;
};

// Rows are found by their `mode` value, not by position, so their order only sets the order of the
// help text. A mode without a row would be named "?".
constexpr std::array kModes{
    ModeInfo{Mode::Game, "game", "colorgame [--frames N] [--screenshots DIR] [--ad-seconds N]",
             "the whole game in the window against the embedded sandbox; without a display "
             "(or when the window cannot be opened) the headless autoplay instead"},
    ModeInfo{Mode::Autoplay, "autoplay", "colorgame --headless --autoplay N [--screenshots DIR]",
             "the headless autoplay: consent, login, the real-name check and N pictures painted"},
    ModeInfo{Mode::Offline, "offline",
             "colorgame --offline [--frames N] [--ad-break N] [--last-frame FILE] | --offline "
             "[--headless] --script S",
             "the game screen over the sample catalogue, without any server"},
    ModeInfo{Mode::Paint, "paint",
             "colorgame --paint FILE.jvg --base DI.png [--frames N] [--headless --script S]",
             "one picture with a bare palette, for content authors"},
    ModeInfo{
        Mode::Gallery, "gallery",
        "colorgame --gallery [--templates DIR] | --headless --gallery OUTDIR [--templates DIR]",
        "every panel template in turn in the window / a PNG of each; a template that "
        "fails names itself and the run exits 1"},
    ModeInfo{Mode::TestScene, "test scene",
             "colorgame --headless --screenshot out.png | --test-scene [--frames N] "
             "[--screenshot out.png]",
             "the renderer's test scene, offscreen or in the window"},
    ModeInfo{Mode::Demo, "demo", "colorgame --headless",
             "the scripted engine demo on the headless host"},
};

// The order of `modes` carries meaning for an option that selects: its first entry is the mode it
// asks for, so such an option must list at least one.
struct OptionInfo {
    std::string_view name;  // without "--"
    Argument argument;
    std::string_view argumentName;
    std::string_view help;
    std::vector<Mode> modes;
    // Giving this option asks for its first mode (with --headless where `headlessOnly`).
    bool selects = false;
    bool headlessOnly = false;
};

const std::vector<OptionInfo>& Options() {
    // Built once, on the first call, and never changed afterwards, so the OptionInfo pointers that
    // FindOption returns stay valid for the rest of the run.
    static const std::vector<OptionInfo> table{
        {"help", Argument::None, "", "this text", {}},
        {"headless",
         Argument::None,
         "",
         "run without a window, on the virtual clock and an offscreen renderer",
         {Mode::Autoplay, Mode::Offline, Mode::Paint, Mode::Gallery, Mode::TestScene, Mode::Demo}},
        {"frames",
         Argument::Number,
         "N",
         "stop after N frames (in the window)",
         {Mode::Game, Mode::Offline, Mode::Paint, Mode::TestScene}},
        {"screenshots",
         Argument::Text,
         "DIR",
         "write DIR/NN-<screen>.png each time a new scene or top panel has settled",
         {Mode::Game, Mode::Autoplay}},
        {"ad-seconds",
         Argument::Number,
         "N",
         "the countdown of a rewarded ad break in the window (default 5)",
         {Mode::Game}},
        {"ad-break",
         Argument::Number,
         "N",
         "in the window: a rewarded ad break over the game after N frames, with the banner and "
         "native placeholders",
         {Mode::Offline}},
        {"last-frame",
         Argument::Text,
         "FILE",
         "in the window: the last frame as PNG",
         {Mode::Offline}},
        {"autoplay", Argument::Number, "N", "play N pictures headless", {Mode::Autoplay}, true},
        {"offline", Argument::None, "", "the game screen without a server", {Mode::Offline}, true},
        {"paint", Argument::Text, "FILE.jvg", "the picture to paint", {Mode::Paint}, true},
        {"base", Argument::Text, "DI.png", "the picture's base image", {Mode::Paint}},
        {"script",
         Argument::Text,
         "S",
         "commands run on the headless host, or in the window for offline (offline: wait, tap, "
         "taps, back, find, open, chip, viewer, packet, amount, wallet, history, captcha, slide, "
         "bindwechat, settings, guide, tasks, daily, piggy, dividends, works, burst, tint, aid, "
         "ad, screenshot; paint: select, tap, longpress, hint, zoom, touch, press, pinch, "
         "record, wait, screenshot)",
         {Mode::Offline, Mode::Paint}},
        {"gallery",
         Argument::OptionalText,
         "OUTDIR",
         "the template gallery; headless, the folder its PNGs go to",
         {Mode::Gallery},
         true},
        {"templates",
         Argument::Text,
         "DIR",
         "the folder of view templates the gallery shows (default: the assets' ui folder)",
         {Mode::Gallery}},
        {"test-scene", Argument::None, "", "the test scene in the window", {Mode::TestScene}, true},
        {"screenshot",
         Argument::Text,
         "FILE",
         "the test scene's PNG (headless: rendered offscreen; window: its last frame)",
         {Mode::TestScene},
         true,
         true},
    };
    return table;
}

// Expects the name without its leading dashes and returns null for an unknown one.
const OptionInfo* FindOption(std::string_view name) {
    for (const OptionInfo& option : Options()) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

bool AppliesTo(const OptionInfo& option, Mode mode) {
    for (Mode m : option.modes) {
        if (m == mode) {
            return true;
        }
    }
    // The help option has an empty mode list, which would otherwise match no mode.
    return option.name == "help";
}

// Always returns false so that a function returning bool can print the reason and fail in one
// statement.
bool Refuse(std::FILE* errors, const std::string& why) {
    std::fprintf(errors, "colorgame: %s (see colorgame --help)\n", why.c_str());
    return false;
}

// Which mode the options ask for; false (after saying why) when two modes are asked for.
bool PickMode(CommandLine& line, std::FILE* errors) {
    const OptionInfo* picked = nullptr;
    for (const auto& [name, value] : line.values) {
        // The lookup cannot give null here, because ParseCommandLine stores only names it has
        // already found in the table.
        const OptionInfo& option = *FindOption(name);
        // A headlessOnly option counts only beside --headless or --test-scene. A lone
        // "--screenshot out.png" is passed over, the mode becomes Game, and the later check
        // refuses the option as not applying to it.
        if (!option.selects || (option.headlessOnly && !line.headless && !line.Has("test-scene"))) {
            continue;
        }
        const Mode mode = *option.modes.begin();
        // Several options may ask for the same mode; only differing modes clash. The map is sorted
        // by name, so "--offline --autoplay 3" is reported as --autoplay and --offline, whatever
        // order they were typed in.
        if (picked && *picked->modes.begin() != mode) {
            return Refuse(errors, "--" + std::string(picked->name) + " and --" +
                                      std::string(option.name) + " ask for different modes");
        }
        picked = &option;
    }
    if (picked) {
        line.mode = *picked->modes.begin();
    } else {
        // Nothing asked for a mode, so --headless alone runs the demo and an empty command line
        // runs the game.
        line.mode = line.headless ? Mode::Demo : Mode::Game;
    }
    return true;
}

}  // namespace

std::string CommandLine::Text(const std::string& name, const std::string& fallback) const {
    const auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

// Number options were checked during parsing, so their text converts in full. For text that is no
// number, from_chars leaves `value` untouched and the fallback is returned.
int CommandLine::Number(const std::string& name, int fallback) const {
    const auto it = values.find(name);
    if (it == values.end()) {
        return fallback;
    }
    int value = fallback;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
    return value;
}

std::string_view ModeName(Mode mode) {
    for (const ModeInfo& info : kModes) {
        if (info.mode == mode) {
            return info.name;
        }
    }
    return "?";
}

// Stops at the first problem, so one refusal is printed for each command line at most.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::FILE* errors) {
    CommandLine line;
    line.empty = argc <= 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The length test also turns away a bare "--", which has no name after the dashes;
        // single-dash forms such as "-h" end here too.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            Refuse(errors, "unexpected argument '" + std::string(arg) + "'");
            return std::nullopt;
        }
        const OptionInfo* option = FindOption(arg.substr(2));
        if (!option) {
            Refuse(errors, "unknown option " + std::string(arg));
            return std::nullopt;
        }
        std::string value;
        // Only OptionalText uses this. "--gallery --headless" leaves the gallery's value empty,
        // while "--gallery out" takes "out"; Has is true in both cases, because the key is stored
        // either way.
        const bool nextIsValue = i + 1 < argc && argv[i + 1][0] != '-';
        if (option->argument == Argument::Text || option->argument == Argument::Number) {
            if (i + 1 >= argc) {
                Refuse(errors, std::string(arg) + " needs " + std::string(option->argumentName));
                return std::nullopt;
            }
            // Advancing i consumes the value, so the loop does not read it as an option of its
            // own. A Number takes even "-3" here, which the check below then refuses by name.
            value = argv[++i];
        } else if (option->argument == Argument::OptionalText && nextIsValue) {
            value = argv[++i];
        }
        if (option->argument == Argument::Number) {
            int number = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), number);
            // Each test catches a different input: the error code covers text without leading
            // digits, such as "abc" or an empty string, and values too large for int; the end
            // pointer covers trailing characters, as in "12x"; the last one covers negatives.
            if (error != std::errc{} || end != value.data() + value.size() || number < 0) {
                Refuse(errors, std::string(arg) + " needs a whole number, not '" + value + "'");
                return std::nullopt;
            }
        }
        // Giving an option twice keeps the later value. Options without an argument are stored
        // with empty text, so ask Has about them, not Text.
        line.values[std::string(option->name)] = value;
    }
    line.help = line.Has("help");
    line.headless = line.Has("headless");
    // Help returns before any mode is picked, so clashing modes do not stop it. Unknown options
    // and bad values still do, as the loop above has already refused them.
    if (line.help) {
        return line;
    }
    if (!PickMode(line, errors)) {
        return std::nullopt;
    }
    // With "--offline --base x.png" the mode is Offline, but --base lists only Paint, so the line
    // is refused.
    for (const auto& [name, value] : line.values) {
        if (!AppliesTo(*FindOption(name), line.mode)) {
            Refuse(errors, "--" + name + " does not apply to the " +
                               std::string(ModeName(line.mode)) + " mode");
            return std::nullopt;
        }
    }
    return line;
}

void PrintHelp(std::FILE* out) {
    std::fputs("colorgame: a colour-by-number game\n\nModes:\n", out);
    for (const ModeInfo& info : kModes) {
        // The views are copied into strings because %s needs a terminating null, which a
        // string_view does not promise. The 13 spaces equal the indent of 2, the name column of 10
        // and one space, so the help lines up under the usage; "test scene" fills the column
        // exactly.
        std::fprintf(out, "  %-10s %s\n             %s\n", std::string(info.name).c_str(),
                     std::string(info.usage).c_str(), std::string(info.help).c_str());
    }
    std::fputs("\nOptions:\n", out);
    for (const OptionInfo& option : Options()) {
        std::string form = "--" + std::string(option.name);
        // Required arguments are shown bare and optional ones in brackets. The longest form,
        // "--gallery [OUTDIR]", has 18 characters and fits the 20-character column below.
        if (option.argument == Argument::Text || option.argument == Argument::Number) {
            form += " " + std::string(option.argumentName);
        } else if (option.argument == Argument::OptionalText) {
            form += " [" + std::string(option.argumentName) + "]";
        }
        std::string modes;
        for (Mode mode : option.modes) {
            modes += (modes.empty() ? "" : ", ") + std::string(ModeName(mode));
        }
        std::fprintf(out, "  %-20s %s\n", form.c_str(), std::string(option.help).c_str());
        // Skipped for --help, which lists no modes.
        if (!modes.empty()) {
            std::fprintf(out, "  %-20s modes: %s\n", "", modes.c_str());
        }
    }
}

}  // namespace colorgame
