/*
 * Turns a JSON settings file into a checked DeploymentSettings. InstallDeploymentSettings picks
 * the path, LoadDeploymentSettings reads the text, ParseDeploymentSettings lays its keys over the
 * compiled-in defaults, and ValidateDeploymentSettings checks the merged result. Problems leave
 * through Fail as an exception naming the source and, where there is one, the key. The current
 * settings are assigned only after all of this has succeeded, so a bad file leaves them as they
 * were.
 */
#include "game/framework/config/DeploymentSettings.h"
#include "platform/api/JsonDepth.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace {

using nlohmann::json;

// Builds "file: key: problem", or "file: problem" when the key is empty because the whole document
// is at fault. The text may end up in logs, so callers must keep secret values out of the problem.
[[noreturn]] void Fail(std::string_view source, std::string_view key, std::string_view problem) {
    std::string message(source);
    message += ": ";
    if (!key.empty()) {
        message += key;
        message += ": ";
    }
    message += problem;
    throw DeploymentSettingsError(message);
}

// A missing key leaves out untouched, which is how defaults survive. A null counts as present:
// {"lang": null} fails with "expected a string, got null".
void ReadString(const json& root, const char* key, std::string& out, std::string_view source) {
    auto it = root.find(key);
    if (it == root.end()) {
        return;
    }
    if (!it->is_string()) {
        Fail(source, key, std::string("expected a string, got ") + it->type_name());
    }
    out = it->get<std::string>();
}

void ReadInt(const json& root, const char* key, int& out, std::string_view source) {
    auto it = root.find(key);
    if (it == root.end()) {
        return;
    }
    // The JSON type decides, not the value: 1.0 is a floating-point number to the parser and is
    // refused.
    if (!it->is_number_integer()) {
        Fail(source, key, std::string("expected an integer, got ") + it->type_name());
    }
    // Read as 64 bits so that the range is tested before the narrowing: 3000000000 is refused here
    // instead of wrapping in an int. An unsigned number too large for 64 signed bits turns
    // negative and is refused as well.
    const auto value = it->get<std::int64_t>();
    if (value < 0 || value > 1'000'000) {
        Fail(source, key, "out of range");
    }
    out = static_cast<int>(value);
}

// Byte values are secrets of the save store: the message never repeats them.
void ReadByte(const json& root, const char* key, std::uint8_t& out, std::string_view source) {
    auto it = root.find(key);
    if (it == root.end()) {
        return;
    }
    if (!it->is_number_integer()) {
        Fail(source, key, std::string("expected an integer, got ") + it->type_name());
    }
    const auto value = it->get<std::int64_t>();
    // Tested before the cast, which would turn 256 into 0 and quietly scramble saves with another
    // value.
    if (value < 0 || value > 255) {
        Fail(source, key, "must be a byte value from 0 to 255");
    }
    out = static_cast<std::uint8_t>(value);
}

// A piece order is part of the signing secret: messages never repeat it.
void ReadOrder(const json& root, const char* key, std::array<int, 6>& out,
               std::string_view source) {
    auto it = root.find(key);
    if (it == root.end()) {
        return;
    }
    // The size must be right before the loop, since indexing a const JSON array past its end is
    // undefined.
    if (!it->is_array() || it->size() != out.size()) {
        Fail(source, key, "expected an array of six piece numbers");
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const json& piece = (*it)[i];
        if (!piece.is_number_integer()) {
            Fail(source, key, "expected an array of six piece numbers");
        }
        const auto value = piece.get<std::int64_t>();
        // An out-of-range number becomes -1, which is no piece, so the permutation check in
        // ValidateDeploymentSettings refuses it later. A bare cast could turn 4294967296 into 0
        // and let it pass as piece 0. A 2 gets through here and is refused there too.
        out[i] = value < 0 || value > 6 ? -1 : static_cast<int>(value);
    }
}

// Index i here belongs to signingKeyOrders[i], both when reading and when reporting errors, so the
// two must keep the same order.
constexpr std::array<const char*, 3> kOrderKeys{"signingKeyOrderA", "signingKeyOrderB",
                                                "signingKeyOrderC"};

// These tests use plain ASCII ranges, so the result does not depend on the C locale and bytes of
// non-ASCII text fail.
bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// True for empty text, so callers check for emptiness or an exact length themselves.
template <typename Pred>
bool AllOf(std::string_view text, Pred pred) {
    for (char c : text) {
        if (!pred(c)) {
            return false;
        }
    }
    return true;
}

// An Android application id: two or more dot-separated segments, each a letter followed by
// letters, digits or underscores.
bool IsApplicationId(std::string_view text) {
    int segments = 0;
    std::size_t start = 0;
    // The "<=" matters for a trailing dot: in "com." the next start is 4, equal to the size, and
    // one more pass finds the empty segment and refuses it. "com" alone passes the segment test
    // but counts 1 segment, and "com.example" counts 2.
    while (start <= text.size()) {
        std::size_t dot = text.find('.', start);
        std::string_view segment = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (segment.empty() || !IsLetter(segment.front()) ||
            !AllOf(segment, [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; })) {
            return false;
        }
        ++segments;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return segments >= 2;
}

// Splits an absolute http(s) address; false when it has no such scheme or a bad host.
bool SplitHttpUrl(std::string_view url, std::string_view& path) {
    std::string_view rest;
    if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    const std::size_t slash = rest.find('/');
    // A rest of "host:80/a/b" gives host "host:80" and path "/a/b"; without a slash the whole rest
    // is the host and the path is empty. The path is a view into url and is valid only as long as
    // that text is.
    const std::string_view host = rest.substr(0, slash);
    // Brackets and colons admit IPv6 hosts and ports. "@" is not in the set, so an address with a
    // user name is refused, as is a query that follows the host directly.
    if (host.empty() || !AllOf(host, [](char c) {
            return IsLetter(c) || IsDigit(c) || c == '.' || c == '-' || c == ':' || c == '[' ||
                   c == ']';
        })) {
        return false;
    }
    path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    return true;
}

void CheckUrl(std::string_view source, const char* key, const std::string& url,
              std::string_view requiredPath, bool pathIsSuffix) {
    std::string_view path;
    if (!SplitHttpUrl(url, path)) {
        Fail(source, key, "expected an http:// or https:// address, got \"" + url + "\"");
    }
    // Paths and queries are appended to these addresses.
    if (path.find_first_of("?#") != std::string_view::npos) {
        Fail(source, key, "the address must not carry a query or fragment");
    }
    if (requiredPath.empty()) {
        return;
    }
    // The suffix form allows folders in front: for "/tuse/res", a path "/cdn/tuse/res" matches by
    // suffix but not exactly. A trailing slash fails both forms.
    const bool matches = pathIsSuffix ? path.ends_with(requiredPath) : path == requiredPath;
    if (!matches) {
        Fail(source, key,
             std::string(pathIsSuffix ? "path must end with \"" : "path must be \"") +
                 std::string(requiredPath) + "\", got \"" + url + "\"");
    }
}

void CheckBaseUrl(std::string_view source, const char* key, const std::string& url) {
    CheckUrl(source, key, url, {}, false);
    // Paths starting with "/" are appended to a base, so a slash at its end would give "//".
    if (url.ends_with('/')) {
        Fail(source, key, "a base address must not end with \"/\"");
    }
}

void CheckPageUrl(std::string_view source, const char* key, const std::string& url) {
    std::string_view path;
    if (!SplitHttpUrl(url, path)) {
        Fail(source, key, "expected an http:// or https:// address, got \"" + url + "\"");
    }
}

// With dots and slashes excluded, the value stays a single path segment when it is joined into an
// address.
void CheckFolderName(std::string_view source, const char* key, const std::string& value) {
    if (value.empty() ||
        !AllOf(value, [](char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '-'; })) {
        Fail(source, key, "expected a non-empty name of letters, digits, '_' or '-'");
    }
}

}  // namespace

DeploymentSettings& DeploymentSettings::Current() {
    return engine::World::Current().Service<DeploymentSettings>();
}

// The masked entries are fixed text that does not read the fields. A new field shows up only once
// it is added here by hand, and a secret one must be added in the masked form.
std::string DeploymentSettings::RedactedSummary() const {
    std::ostringstream out;
    out << "PackageName=" << PackageName << " formalUrl=" << formalUrl
        << " briselResUrl=" << briselResUrl << " resUrl=" << resUrl
        << " guideVideoUrl=" << guideVideoUrl << " MobDNAUrlHead=" << MobDNAUrlHead
        << " RealNameUrl=" << RealNameUrl << " lang=" << lang << " ResForder=" << ResForder
        << " allowMinVerGameJson=" << allowMinVerGameJson << " projectId=" << projectId
        << " caFile=" << caFile
        << " RealNameAppKey=*** MobDNAAppKey=*** scrambleX1=*** scrambleX2=*** saveStoreKey=***"
        << " signingKeyOrders=***";
    return out.str();
}

// The first bad value throws, so the order of the checks decides which key is reported: an empty
// lang would otherwise appear as a resUrl ending in "/". Integer and byte ranges are checked while
// reading, not here, and caFile has no required form.
void ValidateDeploymentSettings(const DeploymentSettings& s, std::string_view source) {
    // The folder names first: resUrl is built from lang.
    CheckFolderName(source, "lang", s.lang);
    CheckFolderName(source, "ResForder", s.ResForder);
    if (!IsApplicationId(s.PackageName)) {
        Fail(source, "PackageName",
             "expected an application id such as \"com.example.game\", got \"" + s.PackageName +
                 "\"");
    }
    // Unlike the message for projectId, those for the two app keys leave the value out, since the
    // keys are secret.
    if (s.RealNameAppKey.size() != 32 || !AllOf(s.RealNameAppKey, IsLowerHex)) {
        Fail(source, "RealNameAppKey", "must be 32 lower-case hexadecimal characters");
    }
    if (s.MobDNAAppKey.size() != 18 ||
        !AllOf(s.MobDNAAppKey, [](char c) { return IsLetter(c) || IsDigit(c); })) {
        Fail(source, "MobDNAAppKey", "must be 18 letters and digits");
    }
    if (s.projectId.size() != 19 || !AllOf(s.projectId, IsDigit)) {
        Fail(source, "projectId", "must be 19 decimal digits, got \"" + s.projectId + "\"");
    }
    CheckUrl(source, "RealNameUrl", s.RealNameUrl, "/anti/identity/check", false);
    CheckUrl(source, "MobDNAUrlHead", s.MobDNAUrlHead, "/rta/query", false);
    CheckUrl(source, "defaultResUrl", s.defaultResUrl, "/tuse/res", true);
    CheckBaseUrl(source, "formalUrl", s.formalUrl);
    CheckBaseUrl(source, "briselResUrl", s.briselResUrl);
    CheckBaseUrl(source, "resUrl", s.resUrl);
    CheckBaseUrl(source, "guideVideoUrl", s.guideVideoUrl);
    // Page addresses are only opened in a browser, so a query part is allowed there.
    CheckPageUrl(source, "YinSiUrl", s.YinSiUrl);
    CheckPageUrl(source, "XieYiUrl", s.XieYiUrl);
    // Piece 2 is the selector; each order joins the other six once.
    constexpr std::array<int, 6> keyPieces{0, 1, 3, 4, 5, 6};
    for (std::size_t i = 0; i < kOrderKeys.size(); ++i) {
        const auto& order = s.signingKeyOrders[i];
        // Both ranges hold six numbers, as this form of is_permutation requires. A repeat such as
        // 0, 1, 3, 4, 5, 5 fails because 6 is missing.
        if (!std::is_permutation(order.begin(), order.end(), keyPieces.begin())) {
            Fail(source, kOrderKeys[i], "must name each of the pieces 0, 1, 3, 4, 5 and 6 once");
        }
    }
}

DeploymentSettings ParseDeploymentSettings(std::string_view text, std::string_view source) {
    // Depth is measured on the raw text, before the parser builds anything from it.
    if (!platform::JsonNestingWithin(text)) {
        Fail(source, {}, "JSON nested too deep");
    }
    // With exceptions off, a syntax error comes back as a discarded value and can be reported as a
    // DeploymentSettingsError like the other problems.
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        Fail(source, {}, "not valid JSON");
    }
    // Looking up a key in an array or a number finds nothing, so without this check a file holding
    // "[]" would pass as one that keeps all the defaults.
    if (!root.is_object()) {
        Fail(source, {}, "expected a JSON object");
    }

    DeploymentSettings s;
    ReadString(root, "PackageName", s.PackageName, source);
    ReadString(root, "RealNameAppKey", s.RealNameAppKey, source);
    ReadString(root, "RealNameUrl", s.RealNameUrl, source);
    ReadString(root, "MobDNAAppKey", s.MobDNAAppKey, source);
    ReadString(root, "projectId", s.projectId, source);
    ReadString(root, "YinSiUrl", s.YinSiUrl, source);
    ReadString(root, "XieYiUrl", s.XieYiUrl, source);
    ReadString(root, "formalUrl", s.formalUrl, source);
    ReadString(root, "briselResUrl", s.briselResUrl, source);
    ReadString(root, "defaultResUrl", s.defaultResUrl, source);
    ReadString(root, "MobDNAUrlHead", s.MobDNAUrlHead, source);
    ReadString(root, "guideVideoUrl", s.guideVideoUrl, source);
    ReadString(root, "lang", s.lang, source);
    ReadString(root, "caFile", s.caFile, source);
    ReadString(root, "ResForder", s.ResForder, source);
    ReadInt(root, "allowMinVerGameJson", s.allowMinVerGameJson, source);
    ReadByte(root, "scrambleX1", s.scrambleX1, source);
    ReadByte(root, "scrambleX2", s.scrambleX2, source);
    ReadByte(root, "saveStoreKey", s.saveStoreKey, source);
    for (std::size_t i = 0; i < kOrderKeys.size(); ++i) {
        ReadOrder(root, kOrderKeys[i], s.signingKeyOrders[i], source);
    }

    // The folder follows the base and the language unless the file names it outright.
    s.resUrl = s.defaultResUrl + "/" + s.lang;
    // Must come after the derived value so that a named folder wins. The derivation is needed
    // because the compiled-in resUrl ends in "/zh": a file that sets only lang to "en" would
    // otherwise keep the zh folder.
    ReadString(root, "resUrl", s.resUrl, source);

    // Checks the merged result, so a default left in place is held to the same rules as a value
    // from the file.
    ValidateDeploymentSettings(s, source);
    return s;
}

DeploymentSettings LoadDeploymentSettings(const std::filesystem::path& path) {
    const std::string source = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(source, {}, "cannot open the settings file");
    }
    std::ostringstream text;
    // An empty file inserts nothing, and ParseDeploymentSettings then refuses the empty text.
    text << in.rdbuf();
    if (in.bad()) {
        Fail(source, {}, "cannot read the settings file");
    }
    return ParseDeploymentSettings(text.str(), source);
}

std::filesystem::path DeploymentSettingsPath(const std::filesystem::path& assetsDir) {
    // A variable that is set but empty counts as not set.
    if (const char* named = std::getenv("COLORGAME_SETTINGS"); named && *named) {
        return std::filesystem::path(named);
    }
    return assetsDir / "settings.json";
}

DeploymentSettings& InstallDeploymentSettings(const std::filesystem::path& assetsDir) {
    const char* named = std::getenv("COLORGAME_SETTINGS");
    // DeploymentSettingsPath does not tell where its path came from, so the variable is read again
    // with the same test; the two must stay alike.
    const bool fromEnvironment = named && *named;
    const std::filesystem::path path = DeploymentSettingsPath(assetsDir);
    std::error_code ec;
    // A missing default file is skipped, while a missing file named by the environment goes to the
    // loader and throws. With ec given, exists() returns false on an error instead of throwing,
    // which also selects the defaults.
    DeploymentSettings loaded = !fromEnvironment && !std::filesystem::exists(path, ec)
                                    ? DeploymentSettings()
                                    : LoadDeploymentSettings(path);
    // Assigned in place, so references handed out by GlobalConfig stay valid.
    DeploymentSettings& current = DeploymentSettings::Current();
    current = std::move(loaded);
    return current;
}
