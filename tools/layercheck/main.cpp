// layercheck --manifest FILE [--rules FILE]
// Checks the include and link layering of the tree the manifest describes (its root): prints
// every broken rule with its place and its fix, grouped by rule, and exits 1 when there is any.
// The manifest is written by CMake at generate time: <build>/layercheck/targets.manifest.
// The rules default to tools/layercheck/layers.txt of that tree.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/layercheck/Checker.h"

namespace {

constexpr int kExitClean = 0;
constexpr int kExitViolations = 1;
constexpr int kExitUsage = 2;

int Usage() {
    std::fputs("usage: layercheck --manifest <build>/layercheck/targets.manifest [--rules FILE]\n",
               stderr);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestFile, rulesFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 < argc && arg == "--manifest") {
            manifestFile = argv[++i];
        } else if (i + 1 < argc && arg == "--rules") {
            rulesFile = argv[++i];
        } else {
            return Usage();
        }
    }
    if (manifestFile.empty()) {
        return Usage();
    }
    try {
        const layercheck::Manifest manifest = layercheck::LoadManifest(manifestFile);
        const std::filesystem::path rulesPath = rulesFile.empty()
                                                    ? manifest.root / "tools/layercheck/layers.txt"
                                                    : std::filesystem::path(rulesFile);
        const layercheck::LayerRules rules = layercheck::LoadLayerRules(rulesPath);
        std::string rulesName = layercheck::RelativeTo(manifest.root, rulesPath);
        if (rulesName.empty()) {
            rulesName = rulesPath.string();
        }
        const layercheck::CheckResult result = layercheck::Check(manifest, rules, rulesName);

        const layercheck::Violation* previous = nullptr;
        for (const layercheck::Violation& violation : result.violations) {
            if (!previous || previous->rule != violation.rule) {
                std::printf("%s== %s\n", previous ? "\n" : "",
                            std::string(layercheck::RuleName(violation.rule)).c_str());
            }
            std::printf("%s\n", layercheck::Format(violation).c_str());
            previous = &violation;
        }
        std::printf("%slayercheck: %zu violation(s) in %d files of %zu targets (rules: %s)\n",
                    result.violations.empty() ? "" : "\n", result.violations.size(),
                    result.filesScanned, manifest.targets.size(), rulesName.c_str());
        return result.violations.empty() ? kExitClean : kExitViolations;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "layercheck: %s\n", error.what());
        return kExitUsage;
    }
}
