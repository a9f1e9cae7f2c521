#pragma once
// Resident identity numbers as the real-name check service reads them: 18 characters, the first
// 17 digits (region, birth date yyyyMMdd, sequence) and a check character from the weighted sum
// modulo 11 (GB 11643); "X" stands for 10.

#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

struct BirthDate {
    int year = 0;
    int month = 0;
    int day = 0;
    std::string Text() const;  // "yyyy-MM-dd"
};

// The birth date of a well-formed number with a correct check character and a real date, or
// nothing. A lower-case "x" is accepted.
std::optional<BirthDate> ParseIdentityNumber(std::string_view number);

// Whole years from birth to the day given (yyyy, MM, dd), never below 0.
int AgeOn(const BirthDate& birth, int year, int month, int day);

// The check character for 17 leading digits (for tests and fixtures).
char IdentityCheckCharacter(std::string_view first17);

}  // namespace sandbox
