/*
 * Writes ArtCells out as plain text, as 24-bit terminal colour sequences, or as a standalone HTML
 * page, either whole or one line at a time. channels() reads every colour as 0x00BBGGRR, with red
 * in the low byte. The terminal writer emits a foreground sequence only where the colour changes
 * within a line and resets at each line's end. The HTML writer groups characters into spans
 * through HtmlRuns, whose open run and colours carry over from call to call and line to line. A
 * page takes appendHtmlStart, every line through one HtmlRuns, finish, then appendHtmlEnd, in that
 * order, so the last span closes before the page ends.
 */
#include "charart/cell_art.h"

#include <charconv>

namespace charart {
namespace {

struct Rgb8 {
    unsigned r, g, b;
};

Rgb8 channels(std::int32_t colour)
{
    const auto c = static_cast<std::uint32_t>(colour);
    // For 0x00336699 this gives r 153, g 102 and b 51.
    return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
}

void appendEscaped(std::string& out, char c)
{
    // Only these four characters are replaced, both in the title and in the art's text.
    switch (c) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '"':
        out += "&quot;";
        break;
    default:
        out += c;
        break;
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

void appendTextLine(std::string& out, const ArtCells& art, std::int32_t y, std::string_view lineEnd)
{
    out += art.line(y);
    out += lineEnd;
}

std::string artText(const ArtCells& art, std::string_view lineEnd)
{
    std::string text;
    // The reserve is exact: every character plus one line end per line.
    text.reserve(art.chars.size() + static_cast<std::size_t>(art.lines) * lineEnd.size());
    for (std::int32_t y = 0; y < art.lines; ++y)
        appendTextLine(text, art, y, lineEnd);
    return text;
}

// ESC[layer;2;R;G;Bm: layer 38 the foreground, 48 the background.
void appendAnsiColour(std::string& out, std::int32_t colour, const char (&layer)[3])
{
    const Rgb8 c = channels(colour);
    // 24 bytes hold the longest sequence: 7 for the opening, plus up to 3 x 3 digits and 3
    // separators. The literal's 38 is overwritten by the layer's two characters.
    char sequence[24] = "\x1b[38;2;";
    sequence[2] = layer[0];
    sequence[3] = layer[1];
    char* at = sequence + 7;
    for (const unsigned v : {c.r, c.g, c.b}) {
        at = std::to_chars(at, sequence + sizeof sequence, v).ptr;
        *at++ = ';';
    }
    // The separator after blue becomes the closing m, so layer 48 and 0x00336699 give
    // ESC[48;2;153;102;51m.
    at[-1] = 'm';
    out.append(sequence, static_cast<std::size_t>(at - sequence));
}

void appendAnsiForeground(std::string& out, std::int32_t colour)
{
    appendAnsiColour(out, colour, "38");
}

void appendAnsiBackground(std::string& out, std::int32_t colour)
{
    appendAnsiColour(out, colour, "48");
}

std::string ansiForeground(std::int32_t colour)
{
    std::string sequence;
    appendAnsiForeground(sequence, colour);
    return sequence;
}

void appendAnsiLine(std::string& out, const ArtCells& art, std::int32_t y)
{
    const std::string_view line = art.line(y);
    for (std::int32_t x = 0; x < art.columns; ++x) {
        // Only a change from the cell before in the same line writes a sequence; the first cell
        // always writes one, since the line before ended with a reset.
        if (x == 0 || art.colour(x, y) != art.colour(x - 1, y))
            appendAnsiForeground(out, art.colour(x, y));
        out += line[static_cast<std::size_t>(x)];
    }
    out += "\x1b[0m\n";
}

std::string artAnsi(const ArtCells& art)
{
    std::string text;
    text.reserve(art.chars.size() * 8);
    for (std::int32_t y = 0; y < art.lines; ++y)
        appendAnsiLine(text, art, y);
    return text;
}

void appendHtmlStart(std::string& out, std::string_view title, PageBackground background)
{
    const bool black = background == PageBackground::Black;
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>";
    out += escaped(title);
    out += "</title>\n<style>\n";
    out += black ? "body { margin: 0; background: #000; color: #fff; }\n"
                 : "body { margin: 0; background: #fff; color: #000; }\n";
    // Characters twice as high as wide, so a line (two pixel rows) keeps the
    // picture's proportions.
    out += "pre { margin: 8px; font-family: \"DejaVu Sans Mono\", monospace; font-size: 10px; "
           "line-height: 12px; }\n</style>\n</head>\n<body>\n<pre>";
}

void HtmlRuns::appendLine(std::string& out, const ArtCells& art, std::int32_t y)
{
    const std::string_view line = art.line(y);
    for (std::int32_t x = 0; x < art.columns; ++x)
        append(out, line.substr(static_cast<std::size_t>(x), 1), art.colour(x, y));
    // The line end joins the run it follows: a run may go on into the next line.
    out += '\n';
}

void HtmlRuns::append(std::string& out, std::string_view character, std::int32_t colour, std::int32_t background)
{
    // A character that matches the open run's colour and background joins that run; otherwise the
    // run closes and a new span opens.
    if (!m_open || colour != m_colour || background != m_background) {
        if (m_open)
            out += "</span>";
        constexpr char kHex[] = "0123456789abcdef";
        const auto appendHex = [&](std::int32_t value) {
            const Rgb8 c = channels(value);
            for (const unsigned v : {c.r, c.g, c.b}) {
                // Two lowercase hex digits per channel, red first, so 0x00336699 is written
                // #996633.
                out += kHex[v >> 4];
                out += kHex[v & 15];
            }
        };
        out += "<span style=\"color:#";
        appendHex(colour);
        // A missing background leaves the span without one, so the page's own background shows
        // through.
        if (background != kMissingPixel) {
            out += ";background:#";
            appendHex(background);
        }
        out += "\">";
        m_open = true;
        m_colour = colour;
        m_background = background;
    }
    for (const char c : character)
        appendEscaped(out, c);
}

void HtmlRuns::finish(std::string& out)
{
    if (m_open)
        out += "</span>";
    m_open = false;
}

void appendHtmlEnd(std::string& out)
{
    out += "</pre>\n</body>\n</html>\n";
}

std::string artHtml(const ArtCells& art, std::string_view title, PageBackground background)
{
    std::string page;
    appendHtmlStart(page, title, background);
    // A parser drops one line end right after <pre>: an empty first line needs a second.
    if (art.lines > 0 && art.columns == 0)
        page += '\n';
    // Photographs change colour at nearly every character.
    page.reserve(page.size() + art.chars.size() * 12);
    HtmlRuns runs;
    for (std::int32_t y = 0; y < art.lines; ++y)
        runs.appendLine(page, art, y);
    runs.finish(page);
    appendHtmlEnd(page);
    return page;
}

} // namespace charart
