#pragma once
// The layering table (layers.txt next to this file): the top-level areas and what each may
// include, the ranks of the game's libraries and the headers game/ and engine/ never include.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layercheck {

struct Area {
    std::string folder;
    bool library = false;  // a library area: every file has an owner, includes are fenced
    std::vector<std::string> mayUse;  // folders a library area may include from
};

struct Rank {
    int rank = 0;
    std::string name;
    std::string folder;
};

struct DenyRule {
    std::vector<std::string> areas;
    std::vector<std::string> patterns;  // "sys/" and "SDL*" match by prefix, others exactly
};

struct LayerRules {
    std::vector<Area> areas;
    std::vector<Rank> ranks;
    std::vector<DenyRule> denies;

    // The area path lies in, by its first folder; null outside every area.
    const Area* AreaOf(std::string_view path) const;
    // The rank of the deepest ranked folder holding folder; null when none does.
    const Rank* RankOf(std::string_view folder) const;
    // True when path is in an area some rank entry lies in: its libraries must all be ranked.
    bool InRankedArea(std::string_view path) const;
    // The deny pattern header matches for a file of area; empty when it is allowed.
    std::string DeniedBy(const Area& area, std::string_view header) const;
};

// True when path is folder itself or lies below it.
bool IsUnder(std::string_view path, std::string_view folder);

// Throws std::runtime_error naming the line of anything it cannot read.
LayerRules ParseLayerRules(std::string_view text);
LayerRules LoadLayerRules(const std::filesystem::path& file);

}  // namespace layercheck
