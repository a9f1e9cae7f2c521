/*
 * Builds the text of one report line: the rule's short name in brackets, then the place if there
 * is one, then the message.
 */
#include "tools/layercheck/Violation.h"

namespace layercheck {

std::string_view RuleName(Rule rule) {
    switch (rule) {
        case Rule::TargetCycle:
            return "target-cycle";
        case Rule::LayerCrossing:
            return "layer-crossing";
        case Rule::BackendHeader:
            return "backend-header";
        case Rule::GameRank:
            return "game-rank";
        case Rule::UndeclaredDependency:
            return "undeclared-dependency";
        case Rule::UnownedFile:
            return "unowned-file";
        case Rule::UnrankedLibrary:
            return "unranked-library";
    }
    // Reached only by a value outside the enumerators, as every listed rule returns above.
    return "unknown";
}

std::string Format(const Violation& violation) {
    std::string text = "[" + std::string(RuleName(violation.rule)) + "] ";
    if (!violation.file.empty()) {
        text += violation.file;
        if (violation.line > 0) {
            text += ":" + std::to_string(violation.line);
        }
        text += ' ';
    }
    return text + violation.message;
}

}  // namespace layercheck
