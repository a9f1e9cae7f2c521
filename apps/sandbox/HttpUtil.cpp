/*
 * Turns raw query and form text into decoded key and value maps, and writes results as JSON
 * envelopes. ParseQuery and ParseForm both go through SplitPairs, which cuts the text at its
 * separators first and decodes each key and value afterwards, so an encoded "&" or "=" stays part
 * of its value. The helpers share no state.
 */
#include "apps/sandbox/HttpUtil.h"

#include <charconv>

#include <httplib.h>

#include "game/framework/json/Record.h"
#include "game/net/protocol/WebRet.h"

namespace sandbox {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

template <typename Map, typename Decode>
void SplitPairs(std::string_view text, Map& out, Decode decode) {
    std::size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. "a=1&&b&c=x=y" gives a "1", b ""
    // and c "x=y"; the empty piece is skipped.
    while (start <= text.size()) {
        auto end = text.find('&', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const auto pair = text.substr(start, end - start);
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            std::string key = decode(pair.substr(0, equals));
            std::string value =
                equals == std::string_view::npos ? std::string() : decode(pair.substr(equals + 1));
            out.emplace(std::move(key), std::move(value));
        }
        start = end + 1;
    }
}

}  // namespace

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it is copied as it stands: "%41" becomes 4 * 16 + 1 =
        // 65, "A", while "100%" and "%4" pass through unchanged.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

SignedQuery ParseQuery(std::string_view target) {
    SignedQuery query;
    const auto mark = target.find('?');
    if (mark == std::string_view::npos) {
        return query;
    }
    SplitPairs(target.substr(mark + 1), query, PercentDecode);
    return query;
}

FormFields ParseForm(std::string_view body) {
    FormFields fields;
    SplitPairs(body, fields, PercentDecode);
    return fields;
}

std::string Field(const FormFields& fields, std::string_view key) {
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

std::string Field(const SignedQuery& query, std::string_view key) {
    const auto it = query.find(std::string(key));
    return it == query.end() ? std::string() : it->second;
}

void Answer(httplib::Response& res, int code, std::string_view msg, const nlohmann::json& records) {
    webRet envelope;
    envelope.code = code;
    envelope.msg = std::string(msg);
    envelope.records = records;
    // Refusals go out as HTTP 200 too; the outcome is in the envelope's code.
    res.status = 200;
    res.set_content(RecordToText(envelope), "application/json;charset=utf-8");
}

std::string Redact(std::string_view secret) {
    return std::string(secret.substr(0, 4)) + "…(" + std::to_string(secret.size()) + ")";
}

bool ParseInt(std::string_view text, int& value) {
    // from_chars takes no leading space or "+", and the end check refuses leftovers: "12a" fails,
    // though value is already 12 by then. Out-of-range text leaves value untouched.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

}  // namespace sandbox
