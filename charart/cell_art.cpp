#include "charart/cell_art.h"

#include <cstdio>

namespace charart {
namespace {

struct Rgb8 {
    unsigned r, g, b;
};

Rgb8 channels(std::int32_t colour)
{
    const auto c = static_cast<std::uint32_t>(colour);
    return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
}

void appendEscaped(std::string& out, char c)
{
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c; break;
    }
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text)
        appendEscaped(out, c);
    return out;
}

} // namespace

std::string artText(const ArtCells& art, std::string_view lineEnd)
{
    std::string text;
    text.reserve(art.chars.size() + static_cast<std::size_t>(art.lines) * lineEnd.size());
    for (std::int32_t y = 0; y < art.lines; ++y) {
        text += art.line(y);
        text += lineEnd;
    }
    return text;
}

std::string ansiForeground(std::int32_t colour)
{
    const Rgb8 c = channels(colour);
    char sequence[24];
    const int n = std::snprintf(sequence, sizeof sequence, "\x1b[38;2;%u;%u;%um", c.r, c.g, c.b);
    return std::string(sequence, static_cast<std::size_t>(n));
}

std::string artAnsi(const ArtCells& art)
{
    std::string text;
    text.reserve(art.chars.size() * 2);
    for (std::int32_t y = 0; y < art.lines; ++y) {
        const std::string_view line = art.line(y);
        for (std::int32_t x = 0; x < art.columns; ++x) {
            if (x == 0 || art.colour(x, y) != art.colour(x - 1, y))
                text += ansiForeground(art.colour(x, y));
            text += line[static_cast<std::size_t>(x)];
        }
        text += "\x1b[0m\n";
    }
    return text;
}

std::string artHtml(const ArtCells& art, std::string_view title, PageBackground background)
{
    const bool black = background == PageBackground::Black;
    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>";
    page += escaped(title);
    page += "</title>\n<style>\n";
    page += black ? "body { margin: 0; background: #000; color: #fff; }\n"
                  : "body { margin: 0; background: #fff; color: #000; }\n";
    // Characters twice as high as wide, so a line (two pixel rows) keeps the
    // picture's proportions.
    page += "pre { margin: 8px; font-family: \"DejaVu Sans Mono\", monospace; font-size: 10px; "
            "line-height: 12px; }\n</style>\n</head>\n<body>\n<pre>";
    // A parser drops one line end right after <pre>: an empty first line needs a second.
    if (art.lines > 0 && art.columns == 0)
        page += '\n';
    page.reserve(page.size() + art.chars.size() * 2);
    bool open = false;
    std::int32_t current = 0;
    for (std::int32_t y = 0; y < art.lines; ++y) {
        const std::string_view line = art.line(y);
        for (std::int32_t x = 0; x < art.columns; ++x) {
            const std::int32_t colour = art.colour(x, y);
            if (!open || colour != current) {
                if (open)
                    page += "</span>";
                const Rgb8 c = channels(colour);
                char style[40];
                std::snprintf(style, sizeof style, "<span style=\"color:#%02x%02x%02x\">", c.r, c.g, c.b);
                page += style;
                open = true;
                current = colour;
            }
            appendEscaped(page, line[static_cast<std::size_t>(x)]);
        }
        // The line end joins the run it follows: a run may go on into the next line.
        page += '\n';
    }
    if (open)
        page += "</span>";
    page += "</pre>\n</body>\n</html>\n";
    return page;
}

} // namespace charart
