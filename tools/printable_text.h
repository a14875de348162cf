#pragma once
// Text that came from a file or the network (names, keys, reasons) as the
// tools print it: control characters escaped, so the terminal shows what is
// there and obeys none of it. An escape sequence in a key cleared the user's
// screen before. The bidirectional controls are escaped too: U+202E turned
// the rest of a line around, so "gif.exe" could read as "exe.fig". Bytes that are not UTF-8 show as replacement
// characters, one for each byte that starts no valid sequence, as Qt's decoder gives them (the tools printed through it
// before). Without Qt: anigif links none.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace vexmoro {

namespace printable_detail {

// The length of the valid UTF-8 sequence at the start of b (1 to 4), or 0:
// no overlong forms, no surrogates, nothing past U+10FFFF.
inline std::size_t utf8SequenceLength(std::string_view b)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    const unsigned c = at(0);
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned low = 0x80, high = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            low = 0xA0;
        else if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (b.size() < n || at(1) < low || at(1) > high)
        return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF)
            return 0;
    }
    return n;
}

// The code point of the valid sequence of n bytes at the start of b.
inline char32_t codePoint(std::string_view b, std::size_t n)
{
    static constexpr unsigned kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = static_cast<unsigned char>(b[0]) & kLeadBits[n];
    for (std::size_t i = 1; i < n; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(b[i]) & 0x3F);
    return cp;
}

// The marks, embeddings, overrides and isolates that reorder the text shown
// after them (Unicode's Bidi_Control property).
inline bool isBidiControl(char32_t cp)
{
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E)
           || (cp >= 0x2066 && cp <= 0x2069);
}

} // namespace printable_detail

inline std::string printable(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    const auto escape = [&](const char* format, unsigned c) {
        char hex[12];
        std::snprintf(hex, sizeof hex, format, c);
        out += hex;
    };
    // A byte-order mark at the very start is dropped, as Qt's decoder drops it.
    std::size_t i = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = printable_detail::utf8SequenceLength(bytes.substr(i));
        if (n == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            ++i;
            continue;
        }
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F)
            escape("\\x%02x", c);
        // U+0080..U+009F, the C1 controls (0x9B starts a sequence as ESC [ does).
        else if (c == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) <= 0x9F)
            escape("\\x%02x", static_cast<unsigned char>(bytes[i + 1]));
        else if (const char32_t cp = printable_detail::codePoint(bytes.substr(i), n);
                 printable_detail::isBidiControl(cp))
            escape("\\u%04x", static_cast<unsigned>(cp));
        else
            out.append(bytes.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace vexmoro
