/*
 * Writes dates by pattern and reads them back from the game's text forms and from HTTP headers.
 * Parsing moves a Reader along the text, and a field that does not fit ends it with an empty
 * result. Fields are range-checked before a DateTime is built, in Make for local times and in
 * FromGmt for GMT ones. Times with a zone go through Unix seconds to become local.
 */
#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "game/framework/utils/DateTime.h"
#include "game/framework/utils/DateTimeCivil.h"

using namespace datetime_detail;

namespace {

// A cursor over the text being parsed.
struct Reader {
    std::string_view text;
    std::size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    // Gives a null character at the end, so callers can compare the next character without testing
    // for the end first.
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    bool Eat(char c) {
        if (Peek() == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // substr stops at the end of the text, so a word longer than what is left simply does not
    // match. A miss leaves the position as it was.
    bool Eat(std::string_view word) {
        if (text.substr(pos, word.size()) == word) {
            pos += word.size();
            return true;
        }
        return false;
    }
    // Between `least` and `most` decimal digits.
    std::optional<int> Number(std::size_t least, std::size_t most) {
        // Reading stops after `most` digits and leaves the rest: Number(2, 2) on "1994" returns 19
        // and stays before "94".
        std::size_t start = pos;
        int value = 0;
        while (!AtEnd() && pos - start < most && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        // Too few digits put the position back, so a failed read consumes nothing.
        if (pos - start < least) {
            pos = start;
            return std::nullopt;
        }
        return value;
    }
    void SkipSpaces() {
        while (Peek() == ' ' || Peek() == '\t') {
            ++pos;
        }
    }
};

// Checks first because the DateTime constructor throws, while parsing reports bad input as an
// empty result. Negative times need no test, since Number accepts no sign. The fraction is in
// ticks and below one second, so even the last second of year 9999 stays in range.
std::optional<DateTime> Make(int y, int mo, int d, int h, int mi, int s, std::int64_t fraction) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 ||
        mi > 59 || s > 59) {
        return std::nullopt;
    }
    return DateTime(y, mo, d, h, mi, s).AddTicks(fraction);
}

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kShortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char* kLongDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday"};

// Case matters: "Nov" gives 11, while "nov" gives nothing.
std::optional<int> ReadMonth(Reader& r) {
    for (int i = 0; i < 12; ++i) {
        if (r.Eat(std::string_view(kMonths[i]))) {
            return i + 1;
        }
    }
    return std::nullopt;
}

// The name is consumed but not compared with the date, so a wrong weekday does not make the text
// invalid.
bool ReadDayName(Reader& r, const char* const (&names)[7]) {
    for (const char* name : names) {
        if (r.Eat(std::string_view(name))) {
            return true;
        }
    }
    return false;
}

// "HH:MM:SS" with two digits each.
bool ReadClock(Reader& r, int& h, int& mi, int& s) {
    auto hh = r.Number(2, 2);
    if (!hh || !r.Eat(':')) {
        return false;
    }
    auto mm = r.Number(2, 2);
    if (!mm || !r.Eat(':')) {
        return false;
    }
    auto ss = r.Number(2, 2);
    if (!ss) {
        return false;
    }
    // The outputs are written only once all three fields have been read.
    h = *hh;
    mi = *mm;
    s = *ss == 60 ? 59 : *ss;  // a leap second reads as the second before it
    return true;
}

// Works out Unix seconds by calendar arithmetic, without the C library's time zone: 1994-11-06
// 08:49:37 is day 9075 plus 31,777 seconds, or 784,111,777.
std::optional<DateTime> FromGmt(int y, int mo, int d, int h, int mi, int s) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 ||
        mi > 59 || s > 59) {
        return std::nullopt;
    }
    std::int64_t unix = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    // The shift to local time can push a date at either end of the range out of years 1..9999.
    try {
        return DateTime::FromUnixSeconds(unix);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

}  // namespace

// Takes the pattern one run of equal characters at a time; the length of the run sets the width of
// the field. "yyyy-MM" is a run of four, a dash and a run of two.
std::string DateTime::ToString(std::string_view pattern) const {
    Civil c = CivilOf(m_ticks);
    std::string out;
    // Pads with zeros but does not cut: 5 at width 2 gives "05", and 2024 at width 3 stays "2024".
    auto number = [&out](int value, std::size_t width) {
        std::string digits = std::to_string(value);
        if (digits.size() < width) {
            digits.insert(0, width - digits.size(), '0');
        }
        out += digits;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char ch = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch) {
            ++run;
        }
        switch (ch) {
            case 'y':
                // For 2005, "yy" gives "05" and "y" gives "5"; longer runs write the full year.
                if (run <= 2) {
                    number(c.year % 100, run);
                } else {
                    number(c.year, run);
                }
                break;
            case 'M':
                number(c.month, std::min<std::size_t>(run, 2));
                break;
            case 'd':
                number(c.day, std::min<std::size_t>(run, 2));
                break;
            case 'H':
                number(Hour(), std::min<std::size_t>(run, 2));
                break;
            case 'h':
                // On the 12-hour clock, hours 0 and 12 both show as 12, and 15 shows as 3.
                number(Hour() % 12 == 0 ? 12 : Hour() % 12, std::min<std::size_t>(run, 2));
                break;
            case 'm':
                number(Minute(), std::min<std::size_t>(run, 2));
                break;
            case 's':
                number(Second(), std::min<std::size_t>(run, 2));
                break;
            case 'f': {
                char digits[24];
                // Seven digits cover a whole second of ticks, leading zeros included. The text is
                // then cut, not rounded: 1,239,999 ticks with "fff" gives "123".
                std::snprintf(digits, sizeof digits, "%07lld",
                              static_cast<long long>(m_ticks % TicksPerSecond));
                out.append(digits, std::min<std::size_t>(run, 7));
                break;
            }
            case 't':
                out += Hour() < 12 ? "AM" : "PM";
                break;
            case '\\':
                if (i + 1 < pattern.size()) {
                    out += pattern[i + 1];
                }
                // Replaces the counted run, so that exactly the backslash and the character after
                // it are skipped. Two backslashes therefore write one, and a lone one at the end
                // writes nothing.
                run = 2;
                break;
            case '\'':
            case '"': {
                auto close = pattern.find(ch, i + 1);
                // Without a closing quote, the rest of the pattern is taken as literal text.
                if (close == std::string_view::npos) {
                    close = pattern.size();
                }
                out.append(pattern.substr(i + 1, close - i - 1));
                // Skips both quotes and what is between them, whatever run was counted above.
                run = close + 1 - i;
                break;
            }
            default:
                out.append(run, ch);
                break;
        }
        i += run;
    }
    return out;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    Reader r{text};
    r.SkipSpaces();
    auto y = r.Number(4, 4);
    // Remembered so that the second separator has to be the same: "2024-01/02" is refused.
    char separator = r.Peek();
    if (!y || (separator != '-' && separator != '/')) {
        return std::nullopt;
    }
    r.Eat(separator);
    auto mo = r.Number(1, 2);
    if (!mo || !r.Eat(separator)) {
        return std::nullopt;
    }
    auto d = r.Number(1, 2);
    if (!d) {
        return std::nullopt;
    }
    int h = 0;
    int mi = 0;
    int s = 0;
    std::int64_t fraction = 0;
    // After a "T" a time must follow. After a space it may be missing, so a date with trailing
    // spaces still counts as a date alone.
    bool timeFollows = r.Eat('T');
    if (!timeFollows && r.Eat(' ')) {
        r.SkipSpaces();
        timeFollows = !r.AtEnd();
    }
    if (timeFollows) {
        auto hh = r.Number(1, 2);
        if (!hh || !r.Eat(':')) {
            return std::nullopt;
        }
        auto mm = r.Number(1, 2);
        if (!mm) {
            return std::nullopt;
        }
        h = *hh;
        mi = *mm;
        if (r.Eat(':')) {
            auto ss = r.Number(1, 2);
            if (!ss) {
                return std::nullopt;
            }
            s = *ss;
            if (r.Eat('.')) {
                // Each digit is worth a tenth of the one before: ".25" adds 2,000,000 and 500,000
                // ticks. From the eighth digit on the scale is 0, so further digits are read but
                // add nothing.
                std::int64_t scale = TicksPerSecond;
                std::size_t start = r.pos;
                while (!r.AtEnd() && r.Peek() >= '0' && r.Peek() <= '9') {
                    scale /= 10;
                    fraction += (r.Peek() - '0') * scale;
                    ++r.pos;
                }
                if (r.pos == start) {
                    return std::nullopt;
                }
            }
        }
    }
    // A zone designator ("Z", "+08:00", "-0530") marks a time that is not local.
    std::optional<int> offsetMinutes;
    if (timeFollows && r.Eat('Z')) {
        offsetMinutes = 0;
    } else if (timeFollows && (r.Peek() == '+' || r.Peek() == '-')) {
        int sign = r.Peek() == '-' ? -1 : 1;
        ++r.pos;
        auto oh = r.Number(2, 2);
        // The colon is optional, so "+0800" and "+08:00" read the same.
        r.Eat(':');
        auto om = r.Number(2, 2);
        if (!oh || !om || *oh > 14 || *om > 59) {
            return std::nullopt;
        }
        // The sign covers hours and minutes alike: "-05:30" gives -330.
        offsetMinutes = sign * (*oh * 60 + *om);
    }
    r.SkipSpaces();
    // Anything left after the date, the time and the zone makes the whole text invalid.
    if (!r.AtEnd()) {
        return std::nullopt;
    }
    if (!offsetMinutes) {
        return Make(*y, *mo, *d, h, mi, s, fraction);
    }
    // The fraction is left out here because the step to Unix seconds works in whole seconds;
    // FromUnixSeconds adds it back.
    auto asUtc = Make(*y, *mo, *d, h, mi, s, 0);
    if (!asUtc) {
        return std::nullopt;
    }
    static const std::int64_t kUnixEpoch = DateTime(1970, 1, 1).Ticks();
    // Clocks east of Greenwich run ahead, so the offset is subtracted: 08:00 at "+08:00" is 00:00
    // UTC.
    std::int64_t unix = (asUtc->Ticks() - kUnixEpoch) / TicksPerSecond - *offsetMinutes * 60;
    try {
        return FromUnixSeconds(unix, fraction);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

DateTime DateTime::Parse(std::string_view text) {
    if (auto parsed = TryParse(text)) {
        return *parsed;
    }
    throw std::invalid_argument("Not a date: \"" + std::string(text) + "\"");
}

std::optional<DateTime> DateTime::ParseHttpDate(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    int h = 0;
    int mi = 0;
    int s = 0;
    Reader r{text};
    // A comma marks the two forms that put one after the weekday; asctime text has none.
    if (text.find(',') != std::string_view::npos) {
        // The long day name is tried on a copy, so that if it does not match, r still stands at
        // the start for the short form.
        Reader longName = r;
        if (ReadDayName(longName, kLongDays) && longName.Eat(", ")) {
            // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
            auto d = longName.Number(2, 2);
            if (!d || !longName.Eat('-')) {
                return std::nullopt;
            }
            auto mo = ReadMonth(longName);
            if (!mo || !longName.Eat('-')) {
                return std::nullopt;
            }
            auto yy = longName.Number(2, 2);
            if (!yy || !longName.Eat(' ') || !ReadClock(longName, h, mi, s) ||
                !longName.Eat(" GMT") || !longName.AtEnd()) {
                return std::nullopt;
            }
            // A two-digit year more than 50 years ahead belongs to the previous century.
            std::time_t now = std::time(nullptr);
            std::tm utc{};
            gmtime_r(&now, &utc);
            int current = utc.tm_year + 1900;
            // Places the two digits in the current century first. If the current year is 2024, 94
            // becomes 2094, which is past 2074 and so turns into 1994, while 30 stays 2030.
            int year = current - current % 100 + *yy;
            if (year > current + 50) {
                year -= 100;
            }
            return FromGmt(year, *mo, *d, h, mi, s);
        }
        // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
        if (!ReadDayName(r, kShortDays) || !r.Eat(", ")) {
            return std::nullopt;
        }
        auto d = r.Number(2, 2);
        if (!d || !r.Eat(' ')) {
            return std::nullopt;
        }
        auto mo = ReadMonth(r);
        if (!mo || !r.Eat(' ')) {
            return std::nullopt;
        }
        auto y = r.Number(4, 4);
        if (!y || !r.Eat(' ') || !ReadClock(r, h, mi, s) || !r.Eat(" GMT") || !r.AtEnd()) {
            return std::nullopt;
        }
        return FromGmt(*y, *mo, *d, h, mi, s);
    }
    // asctime: "Sun Nov  6 08:49:37 1994"
    if (!ReadDayName(r, kShortDays) || !r.Eat(' ')) {
        return std::nullopt;
    }
    auto mo = ReadMonth(r);
    if (!mo || !r.Eat(' ')) {
        return std::nullopt;
    }
    r.Eat(' ');  // a one-digit day is padded with a space
    auto d = r.Number(1, 2);
    if (!d || !r.Eat(' ') || !ReadClock(r, h, mi, s) || !r.Eat(' ')) {
        return std::nullopt;
    }
    auto y = r.Number(4, 4);
    // The year must end the text, so anything added after it, even a zone, is refused.
    if (!y || !r.AtEnd()) {
        return std::nullopt;
    }
    return FromGmt(*y, *mo, *d, h, mi, s);
}
