/*
 * Checks an 18-character identity number and takes the birth date out of it, in steps that rely on
 * each other: length and digits come first, because the arithmetic afterwards does not check its
 * characters, then the check character, then the date. AgeOn works separately on a date already
 * parsed.
 */
#include "apps/sandbox/IdentityNumber.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace sandbox {

namespace {

constexpr std::array<int, 17> kWeights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr std::array<char, 11> kCheck{'1', '0', 'X', '9', '8', '7', '6', '5', '4', '3', '2'};

bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

int Number(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string BirthDate::Text() const {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", year, month, day);
    return text.data();
}

char IdentityCheckCharacter(std::string_view first17) {
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size() && i < first17.size(); ++i) {
        // Seventeen ones add up to 100, the sum of the weights; 100 % 11 is 1, so the check
        // character is kCheck[1], '0'.
        sum += (first17[i] - '0') * kWeights[i];
    }
    return kCheck[static_cast<std::size_t>(sum % 11)];
}

std::optional<BirthDate> ParseIdentityNumber(std::string_view number) {
    if (number.size() != 18 || !AllDigits(number.substr(0, 17))) {
        return std::nullopt;
    }
    char last = number[17];
    if (last == 'x') {
        last = 'X';
    }
    if (last != IdentityCheckCharacter(number.substr(0, 17))) {
        return std::nullopt;
    }
    const BirthDate birth{Number(number.substr(6, 4)), Number(number.substr(10, 2)),
                          Number(number.substr(12, 2))};
    const std::chrono::year_month_day date{std::chrono::year(birth.year),
                                           std::chrono::month(static_cast<unsigned>(birth.month)),
                                           std::chrono::day(static_cast<unsigned>(birth.day))};
    // ok() knows month lengths and leap years: "20040229" passes, "20030229" does not.
    if (birth.year < 1900 || !date.ok()) {
        return std::nullopt;
    }
    return birth;
}

int AgeOn(const BirthDate& birth, int year, int month, int day) {
    int age = year - birth.year;
    // The current year counts only once the birthday has come: born 2010-06-15, the age is 13 on
    // 2024-06-14 and 14 a day later.
    if (month < birth.month || (month == birth.month && day < birth.day)) {
        --age;
    }
    return age < 0 ? 0 : age;
}

}  // namespace sandbox
