#pragma once
// MD5 and Base64 over OpenSSL, kept apart from the game headers (OpenSSL's global names would
// collide with ours).

#include <optional>
#include <string>
#include <string_view>

namespace digest {

// 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);
// Standard alphabet with padding.
std::string Base64Encode(std::string_view bytes);
// The bytes of strict Base64 (length a multiple of 4, standard alphabet, padding only at the
// end); nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace digest
