/*
 * Builds the text to be signed from nonce, timestamp, sorted query and key, and hashes it with
 * MD5. Both sides must produce it byte for byte, so a change in order or separators here
 * invalidates every signature.
 */
#include "game/net/protocol/RequestSigning.h"

#include <charconv>

#include "game/framework/utils/Tools.h"

std::string RequestSigning::DicToStrA(const SignedQuery& query) {
    std::string text;
    for (const auto& [key, value] : query) {
        text.append(key).append("=").append(value).append("&");
    }
    return text;
}

std::string RequestSigning::ToUrlParams(
    const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string text;
    for (const auto& [key, value] : pairs) {
        text.append(key).append("=").append(value).append("&");
    }
    const auto first = text.find_first_not_of('&');
    // Each pair adds at least "=", so only an empty list ends here.
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of('&');
    return text.substr(first, last - first + 1);
}

std::string RequestSigning::SignText(std::string_view nonce, std::string_view timestamp,
                                     const SignedQuery& query, std::string_view signingKey) {
    std::string text = "nonce=";
    text.append(nonce).append("&timestamp=").append(timestamp).append("&");
    // DicToStrA ends with "&" or is empty, so "key=" follows directly: a=1 and b=2 give
    // "a=1&b=2&key=...".
    text.append(DicToStrA(query)).append("key=").append(signingKey);
    return text;
}

std::string RequestSigning::Sign(std::string_view nonce, std::string_view timestamp,
                                 const SignedQuery& query, std::string_view signingKey) {
    return Tools::Md5Sum(SignText(nonce, timestamp, query, signingKey));
}

bool RequestSigning::IsValidNonce(std::string_view nonce) {
    if (nonce.size() != 6) {
        return false;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(nonce.data(), nonce.data() + nonce.size(), value);
    // Checking the end refuses "12345x"; the range refuses "012345", "-12345" and "900000".
    return error == std::errc{} && end == nonce.data() + nonce.size() && value >= nonceMin &&
           value < nonceEnd;
}
