/*
 * Converts between text and numbers and wraps the digest helpers. Floating-point values are
 * formatted first and then parsed as integers, so a number and its text give the same result. A
 * failed parse answers 0, which callers cannot tell from a real zero.
 */
#include <charconv>
#include <climits>
#include <cmath>

#include "game/framework/utils/Digest.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Tools.h"
#include "game/framework/utils/Utf8.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

int Tools::ObjToInt32(std::string_view obj) {
    while (!obj.empty() && IsBlank(obj.front())) {
        obj.remove_prefix(1);
    }
    while (!obj.empty() && IsBlank(obj.back())) {
        obj.remove_suffix(1);
    }
    // from_chars does not accept a plus sign, so it is removed here; without the second check
    // "+-5" would then pass as -5.
    if (!obj.empty() && obj.front() == '+') {
        obj.remove_prefix(1);
        if (!obj.empty() && obj.front() == '-') {
            return 0;
        }
    }
    int value = 0;
    auto [end, ec] = std::from_chars(obj.data(), obj.data() + obj.size(), value);
    // from_chars stops at the first character it cannot use, so the end must be compared too:
    // "3.5" stops at the point and gives 0, not 3.
    if (obj.empty() || ec != std::errc() || end != obj.data() + obj.size()) {
        return 0;
    }
    return value;
}

int Tools::ObjToInt32(std::int64_t value) {
    return value < INT_MIN || value > INT_MAX ? 0 : static_cast<int>(value);
}

int Tools::ObjToInt32(double value) {
    return ObjToInt32(ObjToStr(value));
}
int Tools::ObjToInt32(float value) {
    return ObjToInt32(ObjToStr(value));
}

std::string Tools::ObjToStr(std::int64_t value) {
    return Format("{0}", value);
}
std::string Tools::ObjToStr(double value) {
    return Format("{0}", value);
}
std::string Tools::ObjToStr(float value) {
    return Format("{0}", value);
}

int Tools::FloatToInt100(float value, float t) {
    float product = value * t;
    // The floor of a float is a float, so the float overload runs: 2.5 x 3 = 7.5 gives 7.
    return ObjToInt32(std::floor(product));
}

std::string Tools::Md5Sum(std::string_view input) {
    return digest::Md5Hex(input);
}

std::string Tools::EncodeBase64(std::string_view source) {
    return digest::Base64Encode(source);
}

std::string Tools::DecodeBase64(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!IsBlank(c)) {
            compact.push_back(c);
        }
    }
    auto bytes = digest::Base64Decode(compact);
    return bytes ? utf8::Sanitize(*bytes) : std::string(text);
}
