#pragma once
// Text that came from a file or the network (names, keys, reasons) as the
// tools print it: control characters escaped, so the terminal shows what is
// there and obeys none of it. An escape sequence in a key cleared the user's
// screen before. Bytes that are not UTF-8 show as replacement characters.

#include <QString>

#include <cstdio>
#include <string>
#include <string_view>

namespace vexmoro {

inline std::string printable(std::string_view bytes)
{
    const QByteArray text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toUtf8();
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    const auto escape = [&](unsigned c) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F)
            escape(c);
        // U+0080..U+009F, the C1 controls (0x9B starts a sequence as ESC [ does).
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            escape(static_cast<unsigned char>(text[++i]));
        else
            out += static_cast<char>(c);
    }
    return out;
}

inline QString printable(const QString& text)
{
    return QString::fromStdString(printable(text.toStdString()));
}

} // namespace vexmoro
