#include "tools/printable_text.h"

#include <QString>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vexmoro {
namespace {

// What a name or key shows as: nothing in it may act on the terminal, and
// ordinary text, Chinese included, stays as it is.
TEST(Printable, EscapesWhatATerminalWouldObey)
{
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", "frame-001.png", "frame-001.png"},
        {"Chinese", "\xe5\xad\x97\xe7\xac\xa6.gif", "\xe5\xad\x97\xe7\xac\xa6.gif"},
        {"clear screen", "\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
        {"line ends", "a\r\nb\tc", "a\\r\\nb\\tc"},
        {"bell, NUL and DEL", std::string("\a\0\x7f", 3), "\\x07\\x00\\x7f"},
        {"C1 CSI as UTF-8",
         "\xc2\x9b"
         "2J",
         "\\x9b2J"},
        {"a C1 neighbour that is no control", "\xc2\xa0", "\xc2\xa0"},
        {"bytes that are not UTF-8", "caf\xe9", "caf\xef\xbf\xbd"},
        {"a raw C1 byte",
         "\x9b"
         "2J",
         "\xef\xbf\xbd"
         "2J"},
        {"a backslash stays", "a\\b", "a\\b"},
        {"right-to-left override",
         "\xe2\x80\xae"
         "fig.exe",
         "\\u202efig.exe"},
        {"marks, embeddings and the arabic letter mark", "\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\xaa\xe2\x80\xac\xd8\x9c",
         "\\u200e\\u200f\\u202a\\u202c\\u061c"},
        {"isolates", "\xe2\x81\xa6\xe2\x81\xa9", "\\u2066\\u2069"},
        {"their neighbours are text", "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xaa\xd8\x9b",
         "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xaa\xd8\x9b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printable(c.in), c.out) << c.name;
}

// What the tools printed while the decoding was Qt's: the same escaping of
// QString::fromUtf8's text (and of the bidirectional controls in it). anigif links no Qt, so the header decodes by
// itself.
std::string printedThroughQt(std::string_view bytes)
{
    static const QString kBidiControls =
        QStringLiteral("\u061c\u200e\u200f\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069");
    const QByteArray text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toUtf8();
    std::string out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        const QString rest = QString::fromUtf8(text.mid(i, 3));
        if (!rest.isEmpty() && kBidiControls.contains(rest[0])) {
            std::snprintf(hex, sizeof hex, "\\u%04x", rest[0].unicode());
            out += hex;
            i += QString(rest[0]).toUtf8().size() - 1;
        } else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F)
            out += hex;
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[++i]));
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

// Every string of one and two bytes, every three-byte string that starts
// with a lead byte, and random strings made mostly of the bytes where
// decoders differ (leads, continuations, the edges of the valid ranges).
TEST(Printable, DecodesAsQtDoes)
{
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b) {
            const std::string one(1, static_cast<char>(a));
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(printable(one), printedThroughQt(one)) << a;
            ASSERT_EQ(printable(two), printedThroughQt(two)) << a << " " << b;
        }
    }
    for (unsigned a = 0xC0; a < 256; ++a) {
        for (unsigned b = 0x70; b < 0xD0; ++b) {
            for (unsigned c = 0x70; c < 0xD0; ++c) {
                const std::string three{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
                ASSERT_EQ(printable(three), printedThroughQt(three)) << a << " " << b << " " << c;
            }
        }
    }
    const unsigned char interesting[] = {0x00, 0xbb, 0x1b, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9b, 0x9f, 0xa0, 0xbf,
                                         0xc0, 0xc1, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff};
    std::mt19937 random(7);
    for (int n = 0; n < 100000; ++n) {
        std::string s(random() % 9, ' ');
        for (char& ch : s)
            ch = static_cast<char>(random() % 4 == 0 ? random() % 256 : interesting[random() % std::size(interesting)]);
        ASSERT_EQ(printable(s), printedThroughQt(s)) << testing::PrintToString(s);
    }
}

} // namespace
} // namespace vexmoro
