#pragma once
// Text helpers of the transport: percent-encoding of query and form values (the signature is
// computed over the plain values, the wire carries them encoded) and the redacted form in which
// secrets appear in log lines.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Request parameters in the order the caller added them ("map text to object"): values are
// kept as their plain text form.
class NetParams {
public:
    NetParams() = default;
    NetParams(std::initializer_list<std::pair<std::string, std::string>> pairs) : m_pairs(pairs) {}

    // Adds the pair, or replaces the value of an existing key in place.
    void Set(const std::string& key, std::string value);
    // Only when the key is not present yet.
    bool TryAdd(const std::string& key, std::string value);
    bool Contains(std::string_view key) const;
    // "" when absent.
    std::string Get(std::string_view key) const;

    const std::vector<std::pair<std::string, std::string>>& pairs() const { return m_pairs; }
    bool empty() const { return m_pairs.empty(); }

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
};

struct NetText {
    // application/x-www-form-urlencoded escaping: unreserved characters (letters, digits,
    // "-", ".", "_", "~") stay, every other byte becomes %XX (a blank too, so that "+" keeps
    // meaning "+" for every reader).
    static std::string PercentEncode(std::string_view text);

    // "k=v&k2=v2" with keys and values encoded, in the given order.
    static std::string EncodePairs(const std::vector<std::pair<std::string, std::string>>& pairs);

    // A secret as it may appear in a log: its first four characters and its length
    // ("abcd…(32)"); "" stays "".
    static std::string Redact(std::string_view secret);

    // The text with every occurrence of each secret replaced by its redacted form.
    static std::string RedactAll(std::string text, const std::vector<std::string>& secrets);
};
