/*
 * Indexes the manifest's targets by name, folder and compiled file, then answers which targets own
 * a file, which ones a target can see through its links, and where links form cycles. The
 * constructor fills the indexes once and the queries only look them up. They store pointers into
 * the manifest, which must therefore outlive the graph with its target list unchanged. Visible
 * also stores its results from within a const method, so concurrent calls need outside locking.
 * Links that name no target of the manifest are passed over.
 */
#include "tools/layercheck/TargetGraph.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>

namespace layercheck {

namespace {

std::string FolderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string WithoutExtension(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    const std::size_t slash = file.rfind('/');
    // A dot before the last slash belongs to a folder name: "lib.d/readme" has no extension and is
    // returned whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return file;
    }
    return file.substr(0, dot);
}

void AddUnique(std::vector<const Target*>& list, const Target* target) {
    if (std::find(list.begin(), list.end(), target) == list.end()) {
        list.push_back(target);
    }
}

}  // namespace

TargetGraph::TargetGraph(const Manifest& manifest) {
    for (const Target& target : manifest.targets) {
        m_byName.emplace(target.name, &target);
        m_byDir[target.dir].push_back(&target);
        for (const std::string& source : target.sources) {
            AddUnique(m_compiledBy[source], &target);
        }
    }
}

const Target* TargetGraph::Find(std::string_view name) const {
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

const std::vector<const Target*>& TargetGraph::CompiledBy(const std::string& file) const {
    // Gives files that no target compiles something to return by reference; being static, it
    // outlives the call.
    static const std::vector<const Target*> none;
    const auto it = m_compiledBy.find(file);
    return it == m_compiledBy.end() ? none : it->second;
}

// Tries three sources in turn: the targets compiling the file, those compiling a source of the
// same stem ("ui/menu.h" goes with "ui/menu.cpp"), and last the targets made in the nearest folder
// above. The first two are merged, so a header can have several owners. The result is empty only
// when no folder up to the root made a target.
std::vector<const Target*> TargetGraph::OwnersOf(const std::string& file) const {
    std::vector<const Target*> owners = CompiledBy(file);
    const std::string stem = WithoutExtension(file);
    for (const char* extension : {".cpp", ".cc", ".cxx", ".c"}) {
        for (const Target* target : CompiledBy(stem + extension)) {
            AddUnique(owners, target);
        }
    }
    if (!owners.empty()) {
        return owners;
    }
    const std::string folder = FolderOf(file);
    // For "a/b/c.h" this looks in "a/b", then "a", then the root "". The climb ends at the first
    // folder that made a target.
    for (std::string dir = folder;; dir = FolderOf(dir)) {
        const auto it = m_byDir.find(dir);
        if (it != m_byDir.end()) {
            for (const Target* target : it->second) {
                const bool compilesHere =
                    std::any_of(target->sources.begin(), target->sources.end(),
                                [&](const std::string& s) { return FolderOf(s) == folder; });
                // A header-only (interface) library owns the headers of the folder it is made
                // in: that is how shared test fixtures are linked.
                if (compilesHere || target->type == "INTERFACE_LIBRARY") {
                    owners.push_back(target);
                }
            }
            // If no target there stands out, all those made in the folder share the file.
            return owners.empty() ? it->second : owners;
        }
        // Tested after the lookup so that the root is tried too. The folder of "" is "" again, so
        // without this exit the loop would not end.
        if (dir.empty()) {
            return {};
        }
    }
}

std::vector<const Target*> TargetGraph::ProjectTargets(const std::vector<LinkItem>& items,
                                                       bool withLinkOnly) const {
    std::vector<const Target*> found;
    for (const LinkItem& item : items) {
        if (item.linkOnly && !withLinkOnly) {
            continue;
        }
        if (const Target* target = Find(item.name)) {
            AddUnique(found, target);
        }
    }
    return found;
}

// A target sees itself, its direct links and whatever those pass on, step by step. Link-only items
// count among its own links but are not followed in the interface lists: if A links B, and B
// passes on C and a link-only D, A sees A, B and C.
const std::set<std::string>& TargetGraph::Visible(const Target& target) const {
    const auto cached = m_visible.find(target.name);
    if (cached != m_visible.end()) {
        return cached->second;
    }
    std::set<std::string> visible{target.name};
    std::vector<const Target*> pending = ProjectTargets(target.links, true);
    // An interface library has no files of its own to link; what it passes on is what it uses.
    if (target.type == "INTERFACE_LIBRARY") {
        for (const Target* t : ProjectTargets(target.interfaceLinks, false)) {
            AddUnique(pending, t);
        }
    }
    while (!pending.empty()) {
        const Target* next = pending.back();
        pending.pop_back();
        // The set doubles as the visited list: a target is expanded only when first inserted, so
        // the walk ends even if the links form a cycle.
        if (visible.insert(next->name).second) {
            for (const Target* t : ProjectTargets(next->interfaceLinks, false)) {
                pending.push_back(t);
            }
        }
    }
    return m_visible.emplace(target.name, std::move(visible)).first->second;
}

std::vector<LinkCycle> TargetGraph::Cycles() const {
    // Every link counts here, private or public: either way one library needs the other.
    std::map<std::string, std::vector<std::string>> edges;
    for (const auto& [name, target] : m_byName) {
        std::vector<const Target*> to = ProjectTargets(target->links, true);
        for (const Target* t : ProjectTargets(target->interfaceLinks, true)) {
            AddUnique(to, t);
        }
        for (const Target* t : to) {
            edges[name].push_back(t->name);
        }
        // Sorting makes the reported cycles independent of the order of links. It also creates an
        // entry for targets without links, so the lookups in visit add nothing to the map while a
        // caller is iterating over one of its lists.
        std::sort(edges[name].begin(), edges[name].end());
    }

    // Tarjan's strongly connected components.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> groups;
    int counter = 0;
    // Held in a std::function so that the lambda can call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        // index is the order of the first visit; low is the smallest index found so far that v can
        // get back to within the open stack.
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : edges[v]) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        // Nothing under v leads further back, so v and everything above it on the stack form one
        // group. With a linking b and b linking a, b gets low 0 from a, and both are popped when
        // the visit returns to a.
        if (low[v] == index[v]) {
            std::vector<std::string> group;
            std::string w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack.erase(w);
                group.push_back(w);
            } while (w != v);
            const auto& selfEdges = edges[v];
            const bool selfLoop =
                std::find(selfEdges.begin(), selfEdges.end(), v) != selfEdges.end();
            // Every target without a cycle ends up as a group of one, so a single member counts
            // only when it links itself.
            if (group.size() > 1 || selfLoop) {
                std::sort(group.begin(), group.end());
                groups.push_back(std::move(group));
            }
        }
    };
    for (const auto& entry : m_byName) {
        if (!index.contains(entry.first)) {
            visit(entry.first);
        }
    }

    // One shortest cycle through each group's first member, by breadth-first search.
    std::vector<LinkCycle> cycles;
    for (const std::vector<std::string>& group : groups) {
        const std::set<std::string> members(group.begin(), group.end());
        const std::string& start = group.front();
        std::map<std::string, std::string> cameFrom;
        std::deque<std::string> queue{start};
        std::string last;
        // An empty last means the start has not been reached again. Each member of a group can
        // reach the others, so a link back is found before the queue runs dry.
        while (!queue.empty() && last.empty()) {
            const std::string v = queue.front();
            queue.pop_front();
            for (const std::string& w : edges[v]) {
                if (w == start) {
                    last = v;
                    break;
                }
                // cameFrom also marks what has been queued; keeping the first entry for each name
                // is what makes the path shortest. Links leaving the group are ignored, as they
                // cannot lead back.
                if (members.contains(w) && !cameFrom.contains(w)) {
                    cameFrom[w] = v;
                    queue.push_back(w);
                }
            }
        }
        std::vector<std::string> cycle{start};
        // Walks back from the last member to the start. For a to b to c to a, last is c and the
        // list becomes a, c, b; the reversal after the first element gives a, b, c, and the
        // closing a completes it. A target linking itself has last equal to start, skips the loop
        // and gives a, a.
        for (std::string v = last; v != start; v = cameFrom[v]) {
            cycle.push_back(v);
        }
        std::reverse(cycle.begin() + 1, cycle.end());
        cycle.push_back(start);
        cycles.push_back({group, std::move(cycle)});
    }
    // Each member list is sorted and no target is in two groups, so this orders the cycles by
    // their alphabetically first member.
    std::sort(cycles.begin(), cycles.end(),
              [](const LinkCycle& a, const LinkCycle& b) { return a.members < b.members; });
    return cycles;
}

}  // namespace layercheck
