/*
 * Parses a whole word with from_chars into an unsigned 32-bit value and accepts a minus sign only
 * in decimal. It negates by unsigned wraparound, and a partial parse or an overflow gives nullopt.
 */
#include "tools/anigif/command_arguments.h"

#include <charconv>

namespace vexmoro {

std::optional<std::int32_t> number(std::string_view word)
{
    int base = 10;
    if (word.starts_with("0x") || word.starts_with("0X")) {
        word.remove_prefix(2);
        base = 16;
    }
    const bool negative = base == 10 && word.starts_with('-');
    if (negative)
        word.remove_prefix(1);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (word.empty() || error != std::errc{} || end != word.data() + word.size())
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

} // namespace vexmoro
