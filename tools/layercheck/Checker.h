#pragma once
// The layering check: every file of the rule table's areas, its includes against the targets
// of the manifest and the rules of the table.

#include <string>
#include <vector>

#include "tools/layercheck/LayerRules.h"
#include "tools/layercheck/Manifest.h"
#include "tools/layercheck/Violation.h"

namespace layercheck {

struct CheckResult {
    std::vector<Violation> violations;  // by rule, then file and line
    int filesScanned = 0;
};

// rulesName is how the fixes refer to the rule table, e.g. "tools/layercheck/layers.txt".
CheckResult Check(const Manifest& manifest, const LayerRules& rules, const std::string& rulesName);

}  // namespace layercheck
