#pragma once
// How the box-size fields read as numbers: the leading numeric part of the
// text (leading blanks skipped; no number reads as 0), rounded to a 32-bit
// integer with halves going to the even neighbour (12.5 -> 12, 13.5 -> 14).

#include <cstdint>
#include <optional>
#include <string_view>

namespace charart {

// The leading number of the text as a double: optional sign, digits, an
// optional fraction and an optional exponent (E or D); 0 when there is none.
double leadingNumber(std::string_view text) noexcept;

// leadingNumber rounded half to even; empty when it leaves the 32-bit range.
std::optional<std::int32_t> textToInt32(std::string_view text) noexcept;

} // namespace charart
