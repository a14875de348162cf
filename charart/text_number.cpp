/*
 * Reads the leading number of a text by hand: blanks, a sign, integer and fraction digits and an
 * exponent marked E or D are scanned, the accepted parts rebuilt into a plain string, and
 * std::from_chars converts it. textToInt32 then rounds that double and checks it against the
 * 32-bit range.
 */
#include "charart/text_number.h"

#include <charconv>
#include <cmath>
#include <string>

namespace charart {
namespace {

bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}
bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

// Length of the run of digits at the start of text.
std::size_t digitRun(std::string_view text) noexcept
{
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    return n;
}

} // namespace

double leadingNumber(std::string_view text) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    text.remove_prefix(i);

    bool negative = false;
    std::size_t n = 0;
    if (n < text.size() && (text[n] == '+' || text[n] == '-')) {
        negative = text[n] == '-';
        ++n;
    }
    const std::size_t mantissaStart = n;
    const std::size_t intDigits = digitRun(text.substr(n));
    n += intDigits;
    std::size_t fracDigits = 0;
    if (n < text.size() && text[n] == '.') {
        fracDigits = digitRun(text.substr(n + 1));
        n += 1 + fracDigits;
    }
    // With no digit before or after the point ("-", ".", "abc", "") the text reads as 0 without
    // any conversion.
    if (intDigits + fracDigits == 0)
        return 0.0;
    // from_chars, unlike strtod, ignores the locale's decimal separator.
    std::string number = "0";
    // The sign is left out, since from_chars rejects a '+', and applied at the end; the prefixed 0
    // leaves the value unchanged, so ".51" becomes "0.51".
    number.append(text.substr(mantissaStart, n - mantissaStart));
    // An exponent counts only when digits follow it ("2e" is just 2).
    bool hugeIfOutOfRange = true;
    if (n < text.size() && (text[n] == 'e' || text[n] == 'E' || text[n] == 'd' || text[n] == 'D')) {
        std::size_t e = n + 1;
        // An out-of-range result counts as overflow unless the exponent is negative: "1e999" gives
        // HUGE_VAL, "1e-999" gives 0.
        hugeIfOutOfRange = !(e < text.size() && text[e] == '-');
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        const std::size_t expDigits = digitRun(text.substr(e));
        if (expDigits > 0) {
            number += 'e';
            // Only the exponent's sign and digits are copied after a fresh 'e', so a D marker also
            // works: "2D2" becomes "02e2", which is 200.
            number.append(text.substr(n + 1, e + expDigits - n - 1));
        }
    }
    double value = 0.0;
    // from_chars leaves value untouched when out of range, so the result is set here by the
    // exponent's sign.
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc::result_out_of_range)
        value = hugeIfOutOfRange ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

std::optional<std::int32_t> textToInt32(std::string_view text) noexcept
{
    const double rounded = std::nearbyint(leadingNumber(text)); // default rounding: halves to even
    // The negated comparison also fails for NaN, and HUGE_VAL fails it, so "1e300" gives an empty
    // result.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

} // namespace charart
