/*
 * Computes the real-name request's signature by joining the five values without separators, in a
 * fixed order that the checking side must repeat exactly.
 */
#include "game/net/protocol/ServiceForms.h"

#include "game/framework/utils/Tools.h"

std::string RealNameRequest::Sign(std::string_view appKey, std::string_view packageName,
                                  std::string_view name, std::string_view cardNo,
                                  std::string_view shushuDistinctId) {
    std::string text(appKey);
    text.append(packageName).append(name).append(cardNo).append(shushuDistinctId);
    return Tools::CommonMD5(text);
}
