/*
 * Checks a source tree's includes and target links against layer rules and words a remedy for each
 * breach. Run looks at the target graph first, then walks the folder of each area, and CheckFile
 * sorts every include into a project header or an outside one, each with its own checks. Findings
 * collect in m_result through Add and are sorted before they are handed out. Ownership and
 * visibility come from TargetGraph, while allowed folders, ranks and denied headers come from
 * LayerRules.
 */
#include "tools/layercheck/Checker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

#include "tools/layercheck/IncludeScanner.h"
#include "tools/layercheck/TargetGraph.h"

namespace layercheck {

namespace {

namespace fs = std::filesystem;

// Spliced into the middle of the cycle and rank messages, so it starts in lower case and ends
// without a full stop.
const char* const kEventBusFix =
    "a lower library must not call up; raise an event of the event bus (game/framework/events) "
    "and let the higher one subscribe";

bool IsSourceFile(const fs::path& path) {
    // The match is case-sensitive and looks at the last extension only: view.gen.cpp counts,
    // View.CPP does not.
    static const std::set<std::string> extensions{".h",   ".hpp", ".hh",  ".inl",
                                                  ".cpp", ".cc",  ".cxx", ".c"};
    return extensions.contains(path.extension().string());
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as empty text, not as an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FolderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    // For "a/b/c.h" this is "a/b"; a file directly in the root gives an empty folder.
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string Names(const std::vector<const Target*>& targets, const char* separator) {
    std::string text;
    for (const Target* target : targets) {
        text += (text.empty() ? "" : separator) + target->name;
    }
    return text;
}

std::string Describe(const Rank& rank) {
    return "rank " + std::to_string(rank.rank) + " '" + rank.name + "'";
}

// The advice for a file of area from including a header of the area toFolder.
std::string CrossingFix(const std::string& from, const std::string& toFolder) {
    // The order of these tests matters: a platform file gets this advice whatever it includes, and
    // only then does the header's own folder decide.
    if (from == "platform") {
        return "the platform layer never includes the engine or the game; declare what it needs "
               "as an interface in platform/api and let the engine implement it";
    }
    if (toFolder == "platform") {
        return "backends are chosen by the app; include the interface in platform/api and let "
               "the app hand the backend in";
    }
    if (from == "engine" && toFolder == "game") {
        return "the engine knows nothing of the game; move the code down into engine/, or give "
               "the engine an interface or hook that the game fills in";
    }
    return "library code never includes programs, tools or tests; move what both need into a "
           "library";
}

// Keeps references to the manifest, the rules and the rules' name, so all three must outlive it.
// Meant for one run, as Run moves the result out.
class FileChecker {
public:
    FileChecker(const Manifest& manifest, const LayerRules& rules, const std::string& rulesName)
        : m_manifest(manifest), m_rules(rules), m_rulesName(rulesName), m_graph(manifest) {}

    CheckResult Run() {
        CheckTargets();
        for (const Area& area : m_rules.areas) {
            const fs::path top = m_manifest.root / area.folder;
            // An area whose folder does not exist is skipped without a finding.
            if (!fs::is_directory(top)) {
                continue;
            }
            std::vector<std::string> files;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
                if (entry.is_regular_file() && IsSourceFile(entry.path())) {
                    files.push_back(RelativeTo(m_manifest.root, entry.path()));
                }
            }
            // Directory iteration has no defined order; sorting makes the files get checked in the
            // same order on every machine.
            std::sort(files.begin(), files.end());
            for (const std::string& file : files) {
                CheckFile(area, file);
            }
            m_result.filesScanned += static_cast<int>(files.size());
        }
        std::sort(m_result.violations.begin(), m_result.violations.end(),
                  [](const Violation& a, const Violation& b) {
                      // Compares by rule first, then file, line and message, so the report is
                      // grouped by rule and repeatable between runs.
                      return std::tie(a.rule, a.file, a.line, a.message) <
                             std::tie(b.rule, b.file, b.line, b.message);
                  });
        // A member is not moved implicitly on return, so without std::move the whole list would be
        // copied.
        return std::move(m_result);
    }

private:
    void Add(Rule rule, std::string file, int line, std::string message) {
        m_result.violations.push_back({rule, std::move(file), line, std::move(message)});
    }

    void CheckTargets() {
        for (const LinkCycle& cycle : m_graph.Cycles()) {
            std::string path, members;
            for (const std::string& name : cycle.path) {
                path += (path.empty() ? "" : " -> ") + name;
            }
            for (const std::string& name : cycle.members) {
                members += (members.empty() ? "" : ", ") + name;
            }
            Add(Rule::TargetCycle, "", 0,
                "target cycle " + path + " (the targets " + members +
                    " all link each other): " + kEventBusFix +
                    "; then drop the upward link, and no link group or deferred link may hide it");
        }
        for (const Target& target : m_manifest.targets) {
            // The rank comparison later passes over targets without a rank, so a missing one is
            // reported here; otherwise the library's upward includes would go unchecked in
            // silence.
            if (m_rules.InRankedArea(target.dir) && !m_rules.RankOf(target.dir)) {
                Add(Rule::UnrankedLibrary, target.dir, 0,
                    "holds " + target.name + ", which has no rank: add its folder to " +
                        m_rulesName);
            }
        }
    }

    // The targets whose rules file follows: those compiling it, else its owners.
    std::vector<const Target*> TargetsOf(const std::string& file) const {
        const std::vector<const Target*>& compiling = m_graph.CompiledBy(file);
        return compiling.empty() ? m_graph.OwnersOf(file) : compiling;
    }

    const Rank* RankOfTargets(const std::vector<const Target*>& targets,
                              const Target** ranked) const {
        // The first target with a rank wins, in list order. When none has one, *ranked is left as
        // it was, so callers must test the returned pointer before using it.
        for (const Target* target : targets) {
            if (const Rank* rank = m_rules.RankOf(target->dir)) {
                *ranked = target;
                return rank;
            }
        }
        return nullptr;
    }

    // The project file an include names, relative to the root: next to the includer first, as
    // the compiler looks, then from the root. Empty when it is not a file of the repository.
    std::string Resolve(const std::string& file, const std::string& include) {
        for (const fs::path& candidate : {fs::path(FolderOf(file)) / include, fs::path(include)}) {
            // Normalising folds the dots: "../core/Log.h" included from game/ui/Menu.cpp becomes
            // game/core/Log.h, so one header has one name however it was reached.
            const std::string relative =
                RelativeTo(m_manifest.root, m_manifest.root / candidate.lexically_normal());
            if (relative.empty()) {
                continue;
            }
            // Caches whether each path exists, as the same headers are included again and again.
            // try_emplace leaves a known answer alone and inserts false for a new path, which the
            // disk check then overwrites.
            auto [it, added] = m_exists.try_emplace(relative, false);
            if (added) {
                it->second = fs::is_regular_file(m_manifest.root / relative);
            }
            if (it->second) {
                return relative;
            }
        }
        return {};
    }

    void CheckFile(const Area& area, const std::string& file) {
        const std::vector<const Target*> targets = TargetsOf(file);
        // The finding does not end the check: the includes are still scanned, but with no targets
        // only the folder and outside-header rules can apply to them.
        if (area.library && targets.empty()) {
            Add(Rule::UnownedFile, file, 0,
                "is in a folder no library owns: give it a .cpp and a target, or move it");
        }
        for (const Include& include : ScanIncludes(ReadText(m_manifest.root / file))) {
            // Angled includes are never looked up in the repository. A quoted one that resolves to
            // nothing is also treated as outside, so a denied system header is caught in either
            // spelling.
            const std::string header = include.angled ? std::string() : Resolve(file, include.path);
            if (header.empty()) {
                CheckOutsideHeader(area, file, include);
            } else {
                CheckProjectHeader(area, file, targets, include.line, header);
            }
        }
    }

    void CheckOutsideHeader(const Area& area, const std::string& file, const Include& include) {
        // The returned pattern is the one that matched; an empty one means the header is allowed
        // here.
        const std::string pattern = m_rules.DeniedBy(area, include.path);
        if (pattern.empty()) {
            return;
        }
        const std::string shown =
            include.angled ? "<" + include.path + ">" : "\"" + include.path + "\"";
        Add(Rule::BackendHeader, file, include.line,
            "includes " + shown + ", a backend or OS header (matches " + pattern + "), but " +
                area.folder +
                "/ reaches the OS and outside libraries only through platform/api: put the call "
                "behind an interface there and let the app choose the backend");
    }

    // Reports one kind of breach per include, the most basic first: folder, then rank, then
    // missing dependency. The early returns matter, since advice to add a dependency would be
    // wrong where the layer or rank forbids the include altogether.
    void CheckProjectHeader(const Area& area, const std::string& file,
                            const std::vector<const Target*>& targets, int line,
                            const std::string& header) {
        const std::vector<const Target*> owners = m_graph.OwnersOf(header);
        if (area.library) {
            const bool allowed =
                std::any_of(area.mayUse.begin(), area.mayUse.end(),
                            [&](const std::string& f) { return IsUnder(header, f); });
            if (!allowed) {
                std::string may;
                for (const std::string& folder : area.mayUse) {
                    may += (may.empty() ? "" : ", ") + folder + "/";
                }
                const Area* toArea = m_rules.AreaOf(header);
                // A header outside all areas has no area folder to name, so its own folder stands
                // in.
                const std::string toFolder = toArea ? toArea->folder : FolderOf(header);
                Add(Rule::LayerCrossing, file, line,
                    "includes " + header + " (" + Owned(owners, header) + "), but " + area.folder +
                        "/ may include only " + may + ": " + CrossingFix(area.folder, toFolder));
                return;
            }
        }
        if (owners.empty()) {
            return;  // an unowned header is reported once, as a file of its own
        }
        const Target* fromTarget = nullptr;
        const Target* toTarget = nullptr;
        const Rank* fromRank = RankOfTargets(targets, &fromTarget);
        const Rank* toRank = RankOfTargets(owners, &toTarget);
        // Only an include of a strictly higher rank is a breach: rank 2 may use rank 2 or 1, but
        // not 3.
        if (fromRank && toRank && toRank->rank > fromRank->rank) {
            Add(Rule::GameRank, file, line,
                "includes " + header + " (library " + toTarget->name + ", " + Describe(*toRank) +
                    ") but " + fromTarget->name + " is " + Describe(*fromRank) + ": " +
                    kEventBusFix);
            return;
        }

        // A file compiled by several targets must compile in each; a header with several
        // owners is fine when one of them sees the include.
        const bool compiled = !m_graph.CompiledBy(file).empty();
        std::vector<const Target*> blind;
        for (const Target* target : targets) {
            // Visibility is judged per target, and seeing any one owner of the header is enough.
            const std::set<std::string>& visible = m_graph.Visible(*target);
            const bool sees = std::any_of(owners.begin(), owners.end(), [&](const Target* owner) {
                return visible.contains(owner->name);
            });
            if (!sees) {
                blind.push_back(target);
            }
        }
        // Say A and B both own a header and only B sees the include. Then blind holds A alone and
        // nothing is reported. Were it a .cpp compiled by both, A would fail to build and is
        // reported. An empty target list ends here too, so blind.front() below always has an
        // element.
        if (blind.empty() || (!compiled && blind.size() < targets.size())) {
            return;
        }
        const Target* owner = owners.front();
        // A compiled file gets one finding for each target that lacks the dependency; a header
        // gets a single finding that covers all its owners.
        for (const Target* target : compiled ? blind : std::vector<const Target*>{blind.front()}) {
            const bool one = compiled || targets.size() == 1;
            std::string text = "includes " + header + " (" + Owned(owners, header) + "), but " +
                               (one ? target->name + " does not list "
                                    : "none of its owners " + Names(targets, ", ") + " lists ") +
                               owner->name + " among its dependencies: ";
            if (owner->IsExecutable()) {
                text += owner->name +
                        " is a program, which nothing links; move the header into a library both "
                        "link (tests/support for test fixtures)";
            } else {
                // A target declared in the root has an empty dir, and the prefix is dropped so the
                // path does not begin with a slash.
                text += "add it to the DEPS of " + (one ? target->name : "the one using it") +
                        " in " + (target->dir.empty() ? "" : target->dir + "/") + "CMakeLists.txt";
            }
            Add(Rule::UndeclaredDependency, file, line, std::move(text));
        }
    }

    static std::string Owned(const std::vector<const Target*>& owners, const std::string& header) {
        if (owners.empty()) {
            return "folder " + FolderOf(header) + "/";
        }
        // The first owner decides between "target" and "library" for the whole list.
        return std::string(owners.front()->IsExecutable() ? "target " : "library ") +
               Names(owners, " or ");
    }

    const Manifest& m_manifest;
    const LayerRules& m_rules;
    const std::string& m_rulesName;
    TargetGraph m_graph;
    // Keyed by root-relative path. Answers are kept for the whole run, so files created meanwhile
    // may go unseen.
    std::map<std::string, bool> m_exists;
    CheckResult m_result;
};

}  // namespace

CheckResult Check(const Manifest& manifest, const LayerRules& rules, const std::string& rulesName) {
    // Each call builds a fresh checker, so no cached paths or findings carry over, and the
    // references it holds last for the whole expression.
    return FileChecker(manifest, rules, rulesName).Run();
}

}  // namespace layercheck
