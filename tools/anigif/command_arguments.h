#pragma once
// What several anigif commands read from their words.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vexmoro {

// A whole word as a number: decimal, or hexadecimal after 0x. Values up to
// 0xFFFFFFFF wrap into the signed range, so 0x8000000F names a system colour.
std::optional<std::int32_t> number(std::string_view word);

} // namespace vexmoro
