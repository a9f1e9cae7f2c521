/*
 * Reads the tab-separated target manifest in one pass. The root line comes first, a target line
 * opens a new entry, and the dir, sources, link and interface lines after it fill the latest one.
 * Source paths wait in a side list until the next target line or the end of the text, since they
 * are resolved against dir, which may follow them. A line that does not fit ends the parse with an
 * exception.
 */
#include "tools/layercheck/Manifest.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace layercheck {

namespace {

std::string LineError(int line, const std::string& what) {
    return "target manifest line " + std::to_string(line) + ": " + what;
}

}  // namespace

std::string RelativeTo(const std::filesystem::path& root, const std::filesystem::path& path) {
    // The work is purely on the text of the paths: the disk is not read and symbolic links are not
    // followed. With root "/r", "/r/a/../b.cpp" gives "b.cpp", and "/x/b.cpp" gives "../x/b.cpp",
    // which is dropped below. Only path is normalized here, so root must already be.
    const std::filesystem::path relative = path.lexically_normal().lexically_relative(root);
    const std::string text = relative.generic_string();
    if (text.empty() || text == ".." || text.starts_with("../")) {
        return {};
    }
    // The root folder itself is kept as an empty string, the same form TargetGraph gives the
    // folder of a file at the top level.
    return text == "." ? std::string() : text;
}

Manifest ParseManifest(std::string_view text) {
    Manifest manifest;
    std::vector<std::string> rawSources;
    int lineNumber = 0;
    std::size_t start = 0;
    // Sources are made relative once the target's folder is known, at its next record.
    auto finishTarget = [&] {
        // True at the first target line, when there is no earlier target to complete, and at the
        // end of a manifest without targets.
        if (manifest.targets.empty()) {
            return;
        }
        Target& target = manifest.targets.back();
        const std::filesystem::path dir = manifest.root / target.dir;
        for (const std::string& source : rawSources) {
            // Joining with '/' lets an absolute source path replace dir, so absolute and relative
            // entries both come out right.
            const std::string relative = RelativeTo(manifest.root, dir / source);
            if (!relative.empty()) {
                target.sources.push_back(relative);
            }
        }
        // Without this, a target that has no sources line would inherit the files of the one
        // before it.
        rawSources.clear();
    };
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        const std::size_t tab = line.find('\t');
        const std::string_view key = line.substr(0, tab);
        // A line without a tab is all key and has an empty value.
        const std::string_view value =
            tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        if (key == "root") {
            manifest.root = std::filesystem::path(value).lexically_normal();
            continue;
        }
        if (manifest.root.empty()) {
            throw std::runtime_error(LineError(lineNumber, "the root must come first"));
        }
        if (key == "target") {
            // Must run before the new target is pushed, because it completes whatever stands last
            // in the list.
            finishTarget();
            const std::size_t split = value.find('\t');
            if (split == std::string_view::npos) {
                throw std::runtime_error(LineError(lineNumber, "a target needs a name and a type"));
            }
            Target target;
            target.name = value.substr(0, split);
            target.type = value.substr(split + 1);
            manifest.targets.push_back(std::move(target));
            continue;
        }
        if (manifest.targets.empty()) {
            throw std::runtime_error(
                LineError(lineNumber, "'" + std::string(key) + "' before the first target"));
        }
        // Looked up anew for each line, since adding a target can move the vector's elements.
        Target& target = manifest.targets.back();
        if (key == "dir") {
            target.dir = RelativeTo(manifest.root, std::filesystem::path(value));
        } else if (key == "sources") {
            // Assigned, not appended: a repeated record replaces the earlier one of the same
            // target, as with the link lists below.
            rawSources = SplitCMakeList(value);
        } else if (key == "link") {
            target.links = SplitLinkList(value);
        } else if (key == "interface") {
            target.interfaceLinks = SplitLinkList(value);
        } else {
            throw std::runtime_error(
                LineError(lineNumber, "unknown record '" + std::string(key) + "'"));
        }
    }
    // No target line follows the last target, so its sources are resolved here.
    finishTarget();
    return manifest;
}

Manifest LoadManifest(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() +
                                 ": cannot be read (configure the build first: cmake -S . -B ...)");
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseManifest(text);
}

}  // namespace layercheck
