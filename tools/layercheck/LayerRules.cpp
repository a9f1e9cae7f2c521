/*
 * Parses the layering table into areas, ranks and deny rules and answers lookups on them by linear
 * scans. On each line the first word selects the kind of entry, and a line that does not fit
 * throws with its number. Areas and deny patterns are tried in table order and the first match
 * wins, whereas ranks are chosen by the longest folder. AreaOf and RankOf return pointers into the
 * table's own vectors, so these hold only while the table lives and its vectors stay unchanged.
 */
#include "tools/layercheck/LayerRules.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace layercheck {

namespace {

std::vector<std::string> Words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string LineError(int line, const std::string& what) {
    return "layer table line " + std::to_string(line) + ": " + what;
}

// Only a final '*' is a wildcard: "SDL*" matches "SDL.h" and "SDL2/SDL.h". A final '/' stays part
// of the prefix, so "sys/" matches "sys/types.h" but not "sysinfo.h".
bool Matches(std::string_view pattern, std::string_view header) {
    if (pattern.ends_with('*')) {
        return header.starts_with(pattern.substr(0, pattern.size() - 1));
    }
    if (pattern.ends_with('/')) {
        return header.starts_with(pattern);
    }
    return header == pattern;
}

}  // namespace

bool IsUnder(std::string_view path, std::string_view folder) {
    return path == folder ||
           (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// If one area's folder lies inside another's, the one listed first in the table is returned, so
// the inner one has to stand above the outer.
const Area* LayerRules::AreaOf(std::string_view path) const {
    for (const Area& area : areas) {
        if (IsUnder(path, area.folder)) {
            return &area;
        }
    }
    return nullptr;
}

const Rank* LayerRules::RankOf(std::string_view folder) const {
    const Rank* best = nullptr;
    for (const Rank& rank : ranks) {
        // Both candidates hold folder, so the longer one is the deeper. With "game" and "game/ui"
        // ranked, "game/ui/menu" gets the rank of "game/ui".
        if (IsUnder(folder, rank.folder) && (!best || rank.folder.size() > best->folder.size())) {
            best = &rank;
        }
    }
    return best;
}

bool LayerRules::InRankedArea(std::string_view path) const {
    const Area* area = AreaOf(path);
    if (!area) {
        return false;
    }
    for (const Rank& rank : ranks) {
        // The ranked folder is the path here and the area the folder: a single rank for "game/ui"
        // makes every path in the area "game" count as ranked.
        if (IsUnder(rank.folder, area->folder)) {
            return true;
        }
    }
    return false;
}

// Area names are compared for equality with the area's folder, without prefixes. The pattern is
// returned as written in the table, so a caller can quote it.
std::string LayerRules::DeniedBy(const Area& area, std::string_view header) const {
    for (const DenyRule& deny : denies) {
        bool applies = false;
        for (const std::string& name : deny.areas) {
            applies = applies || name == area.folder;
        }
        if (!applies) {
            continue;
        }
        for (const std::string& pattern : deny.patterns) {
            if (Matches(pattern, header)) {
                return pattern;
            }
        }
    }
    return {};
}

LayerRules ParseLayerRules(std::string_view text) {
    LayerRules rules;
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Without a '#', find gives npos and substr keeps the whole line. Blank and comment lines
        // were already counted, so error messages give the line as an editor shows it.
        line = line.substr(0, line.find('#'));
        const std::vector<std::string> words = Words(line);
        if (words.empty()) {
            continue;
        }
        const std::string& kind = words[0];
        if (kind == "library" || kind == "top") {
            // The word counts are tested before words[1] and words[2] are read. A library needs at
            // least one folder after "may", as in "library engine may base"; a top area leaves
            // mayUse empty.
            if (words.size() < 2 ||
                (kind == "library" && (words.size() < 4 || words[2] != "may"))) {
                throw std::runtime_error(
                    LineError(lineNumber, "write 'library FOLDER may FOLDER...' or 'top FOLDER'"));
            }
            Area area{words[1], kind == "library", {}};
            if (area.library) {
                area.mayUse.assign(words.begin() + 3, words.end());
            }
            rules.areas.push_back(std::move(area));
        } else if (kind == "rank") {
            if (words.size() != 4) {
                throw std::runtime_error(LineError(lineNumber, "write 'rank N NAME FOLDER'"));
            }
            try {
                rules.ranks.push_back({std::stoi(words[1]), words[2], words[3]});
            } catch (const std::logic_error&) {
                throw std::runtime_error(LineError(lineNumber, "the rank must be a number"));
            }
        } else if (kind == "deny") {
            DenyRule deny;
            bool patterns = false;
            // In "deny game : SDL* sys/" the words before the colon are areas and those after it
            // patterns. The colon must stand alone between spaces, since one joined to a word is
            // read as part of that word.
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (words[i] == ":") {
                    patterns = true;
                } else {
                    (patterns ? deny.patterns : deny.areas).push_back(words[i]);
                }
            }
            if (deny.areas.empty() || deny.patterns.empty()) {
                throw std::runtime_error(
                    LineError(lineNumber, "write 'deny AREA... : PATTERN...'"));
            }
            rules.denies.push_back(std::move(deny));
        } else {
            throw std::runtime_error(LineError(lineNumber, "unknown entry '" + kind + "'"));
        }
    }
    return rules;
}

LayerRules LoadLayerRules(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot be read");
    }
    // The braces matter: with parentheses this line would declare a function instead of a string.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseLayerRules(text);
}

}  // namespace layercheck
