#pragma once
// The signature of a game API request, computed the same way by the game and by the server:
// MD5 over "nonce=<nc>&timestamp=<ts>&" + the query pairs sorted by key + "key=<signing key>".
// The query is taken as sent (the game does not percent-encode), i.e. after decoding.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Query pairs sorted ascending by key, compared character by character.
using SignedQuery = std::map<std::string, std::string>;

struct RequestSigning {
    // The timestamp every client sends: its millisecond clock saturated to 32 bits.
    static constexpr const char* saturatedTimestamp = "2147483647";
    static constexpr int nonceMin = 100000;
    static constexpr int nonceEnd = 900000;  // exclusive

    // key "=" value "&" for every pair in key order; ends with "&" (empty for no pairs).
    static std::string DicToStrA(const SignedQuery& query);
    // key "=" value pairs in the given order joined by "&", without leading or trailing "&".
    static std::string ToUrlParams(const std::vector<std::pair<std::string, std::string>>& pairs);

    // The text that is hashed. signingKey is the stored (Base64) key; empty before login.
    static std::string SignText(std::string_view nonce, std::string_view timestamp,
                                const SignedQuery& query, std::string_view signingKey);
    // 32 lower-case hexadecimal digits.
    static std::string Sign(std::string_view nonce, std::string_view timestamp,
                            const SignedQuery& query, std::string_view signingKey);

    // True when the text is a decimal nonce in [nonceMin, nonceEnd).
    static bool IsValidNonce(std::string_view nonce);
};
