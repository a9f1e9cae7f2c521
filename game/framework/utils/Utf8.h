#pragma once
// Byte-level text conversions: repairing UTF-8 and the one-character-per-byte (ISO-8859-1) view
// of a byte string that the save scrambler works in.

#include <string>
#include <string_view>

namespace utf8 {

// The bytes as UTF-8 text; each ill-formed sequence (the longest invalid prefix of a sequence,
// or a single stray byte) becomes U+FFFD.
std::string Sanitize(std::string_view bytes);

// Each byte as the code point U+0000..U+00FF, written in UTF-8.
std::string FromLatin1(std::string_view bytes);

// Each code point of the text as one byte; code points above U+00FF (and ill-formed sequences)
// become '?', as an ISO-8859-1 encoder does.
std::string ToLatin1(std::string_view text);

}  // namespace utf8
