/*
 * Scrambles text byte by byte and reverses it, with the key and two constants read from the
 * current deployment settings. Text can be restored only with the same key and constants it was
 * scrambled with.
 */
#include "game/framework/utils/CChangeStr.h"

#include "game/framework/config/DeploymentSettings.h"
#include "game/framework/utils/Utf8.h"

namespace {

// The inner cast wraps the difference to 0..255. With c 0x00, k 1, x1 0x0F and x2 0xF0 the steps
// give 0x0F, 0x0E, 0xFE.
std::uint8_t Jiad(std::uint8_t c, std::uint8_t k, std::uint8_t x1, std::uint8_t x2) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>((c ^ x1) - k) ^ x2);
}

// Undoes Jiad by taking its steps in reverse order: 0xFE becomes 0x0E, 0x0F, 0x00.
std::uint8_t Jied(std::uint8_t c, std::uint8_t k, std::uint8_t x1, std::uint8_t x2) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>((c ^ x2) + k) ^ x1);
}

}  // namespace

std::uint8_t CChangeStr::jiad(std::uint8_t c, std::uint8_t k) {
    const auto& s = DeploymentSettings::Current();
    return Jiad(c, k, s.scrambleX1, s.scrambleX2);
}

std::uint8_t CChangeStr::jied(std::uint8_t c, std::uint8_t k) {
    const auto& s = DeploymentSettings::Current();
    return Jied(c, k, s.scrambleX1, s.scrambleX2);
}

std::string CChangeStr::jja(std::string_view str, std::uint8_t k) {
    const auto& s = DeploymentSettings::Current();
    std::string bytes = utf8::Sanitize(str);
    for (char& c : bytes) {
        c = static_cast<char>(Jiad(static_cast<std::uint8_t>(c), k, s.scrambleX1, s.scrambleX2));
    }
    // Scrambled bytes need not form valid UTF-8, so each is stored as a character of its own.
    return utf8::FromLatin1(bytes);
}

std::string CChangeStr::jje(std::string_view str, std::uint8_t k) {
    const auto& s = DeploymentSettings::Current();
    std::string bytes = utf8::ToLatin1(str);
    for (char& c : bytes) {
        c = static_cast<char>(Jied(static_cast<std::uint8_t>(c), k, s.scrambleX1, s.scrambleX2));
    }
    return utf8::Sanitize(bytes);
}
