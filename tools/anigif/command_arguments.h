#pragma once
// What several anigif commands read from their words and their GIF.

#include "anigif/control/control_host.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexmoro {

// A whole word as a number: decimal, or hexadecimal after 0x. Values up to
// 0xFFFFFFFF wrap into the signed range, so 0x8000000F names a system colour.
std::optional<std::int32_t> number(std::string_view word);

// The extent of the GIF's frames, the default client area; nothing when the
// file does not parse.
std::optional<anigif::ClientSize> extentOf(const std::string& file);

} // namespace vexmoro
