#pragma once
// One broken layering rule, with the place and the fix.

#include <string>
#include <string_view>

namespace layercheck {

// In the order the report lists them.
enum class Rule {
    TargetCycle,           // targets link each other
    LayerCrossing,         // game -> engine -> platform crossed the wrong way
    BackendHeader,         // game/ or engine/ includes a backend or OS header
    GameRank,              // a game library includes a higher-ranked one
    UndeclaredDependency,  // a header of a target the includer does not depend on
    UnownedFile,           // a library area's file no target owns
    UnrankedLibrary,       // a game library missing from the rank table
};

struct Violation {
    Rule rule;
    std::string file;  // relative to the root; empty when the rule is about targets
    int line = 0;      // 0: about the file as a whole
    std::string message;
};

// The short name a report line starts with, e.g. "game-rank".
std::string_view RuleName(Rule rule);

// "[game-rank] game/persistence/DB.cpp:8 includes ..."
std::string Format(const Violation& violation);

}  // namespace layercheck
