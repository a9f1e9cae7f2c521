/*
 * Keeps request parameters as a list of pairs in insertion order and turns text into forms fit for
 * URLs, form bodies and logs. EncodePairs builds on PercentEncode, and RedactAll applies Redact to
 * each secret it finds.
 */
#include "game/net/NetText.h"

#include <algorithm>

// Replacing a value keeps the key's original position; a new key goes to the end.
void NetParams::Set(const std::string& key, std::string value) {
    for (auto& [k, v] : m_pairs) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    m_pairs.emplace_back(key, std::move(value));
}

bool NetParams::TryAdd(const std::string& key, std::string value) {
    if (Contains(key)) {
        return false;
    }
    m_pairs.emplace_back(key, std::move(value));
    return true;
}

bool NetParams::Contains(std::string_view key) const {
    return std::any_of(m_pairs.begin(), m_pairs.end(),
                       [key](const auto& pair) { return pair.first == key; });
}

std::string NetParams::Get(std::string_view key) const {
    for (const auto& [k, v] : m_pairs) {
        if (k == key) {
            return v;
        }
    }
    return {};
}

std::string NetText::PercentEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The cast matters where char is signed: a byte such as 0xC3 would be negative and index
        // outside the hex table.
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                                (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
                                b == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High half first: a space, 0x20, becomes "%20".
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
    return out;
}

std::string NetText::EncodePairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) {
            out += '&';
        }
        out += PercentEncode(key);
        out += '=';
        out += PercentEncode(value);
    }
    return out;
}

std::string NetText::Redact(std::string_view secret) {
    if (secret.empty()) {
        return {};
    }
    // Short secrets show nothing of themselves.
    const std::size_t shown = secret.size() > 8 ? 4 : 0;
    // A 12-character secret "abcdefghijkl" becomes "abcd…(12)"; one of 8 characters shows just
    // "…(8)".
    return std::string(secret.substr(0, shown)) + "…(" + std::to_string(secret.size()) + ")";
}

std::string NetText::RedactAll(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (secret.empty()) {
            continue;
        }
        const std::string masked = Redact(secret);
        // The search resumes after the inserted mask, so a secret that also occurs in its own mask
        // cannot loop forever.
        for (auto at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + masked.size())) {
            text.replace(at, secret.size(), masked);
        }
    }
    return text;
}
