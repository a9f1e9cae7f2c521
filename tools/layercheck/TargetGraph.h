#pragma once
// The project's targets as a graph: which target compiles or owns a file, what a target's files
// may include, and the cycles among the links.
//
// A file's owners:
//  1. the targets that compile it, or that compile its sibling source (X.h -> X.cpp);
//  2. else the targets made in the deepest folder holding the file; if several are made there,
//     those that compile a source in the file's own folder and the interface (header-only)
//     libraries made there, else all of them.
// A file with several owners may be used by a target that can see any one of them.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/layercheck/Manifest.h"

namespace layercheck {

// Targets that link each other, and one shortest way round them: {a, b, c, a}.
struct LinkCycle {
    std::vector<std::string> members;  // in name order; path starts at the first
    std::vector<std::string> path;
};

class TargetGraph {
public:
    explicit TargetGraph(const Manifest& manifest);

    const Target* Find(std::string_view name) const;
    // The targets that compile file (relative to the root); empty when none does.
    const std::vector<const Target*>& CompiledBy(const std::string& file) const;
    // The owners of file by the rules above; empty when no target's folder holds it.
    std::vector<const Target*> OwnersOf(const std::string& file) const;
    // What target's own files may include: itself, its direct links and, recursively, the
    // public links of those.
    const std::set<std::string>& Visible(const Target& target) const;
    // Every group of targets that link each other, in name order.
    std::vector<LinkCycle> Cycles() const;

private:
    std::vector<const Target*> ProjectTargets(const std::vector<LinkItem>& items,
                                              bool withLinkOnly) const;

    std::map<std::string, const Target*, std::less<>> m_byName;
    std::map<std::string, std::vector<const Target*>> m_compiledBy;
    std::map<std::string, std::vector<const Target*>> m_byDir;
    mutable std::map<std::string, std::set<std::string>> m_visible;
};

}  // namespace layercheck
