/*
 * Draws lines of matched cells as a PNG, GIF or SVG picture and passes the bytes on as they are
 * made. Every format appends to m_pending, the chunked output's own buffer, which sendWhenFull or
 * send then passes on. The constructor writes the header, each write adds one line of cells,
 * endFrame closes a GIF frame and finish writes the ending. PNG and GIF first rasterise a line
 * with draw, blending each cell's cached glyph between its two colours. PNG streams those rows
 * through the nested libpng writer, while GIF keeps them as palette indices until endFrame; SVG
 * writes rects and text per colour run instead.
 */
#include "tools/convert/art_picture.h"

#include "anigif/encode/gif_block_writer.h"
#include "charart/glyph_shape.h"
#include "core/pictures/picture_limits.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace vexmoro {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Cell colours keep red in the low byte and blue in bits 16 to 23, so 0x0000FF gives r = 255, g =
// 0, b = 0.
Rgb channels(std::int32_t colour)
{
    const auto c = static_cast<std::uint32_t>(colour);
    return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8 & 0xFF),
            static_cast<std::uint8_t>(c >> 16 & 0xFF)};
}

// Writes '#' and two lowercase hex digits per channel; 0x00FF8000 gives r 0x00, g 0x80, b 0xFF, so
// "#0080ff".
void appendHex(std::string& out, std::int32_t colour)
{
    constexpr char kHex[] = "0123456789abcdef";
    const Rgb c = channels(colour);
    out += '#';
    for (const std::uint8_t v : {c.r, c.g, c.b}) {
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
}

// The global palette of art GIFs: a 6 x 6 x 6 colour cube (levels 0, 51,
// ..., 255), then 40 greys between black and white, since art is mostly ink
// on a page and the cube has only six greys.
constexpr int kCube = 6, kGreySteps = 41;

// Builds 216 cube entries at index r * 36 + g * 6 + b, so 0 is black and 215 white, then 40 greys
// at 216 to 255. Grey i is round(i * 255 / 41): i = 1 gives 6 and i = 40 gives 249. The 256
// entries match the header's table size.
std::vector<std::int32_t> gifPalette()
{
    std::vector<std::int32_t> colours; // 0x00RRGGBB, as a colour table has them
    for (int r = 0; r < kCube; ++r)
        for (int g = 0; g < kCube; ++g)
            for (int b = 0; b < kCube; ++b)
                colours.push_back(r * 51 << 16 | g * 51 << 8 | b * 51);
    for (int i = 1; i < kGreySteps; ++i) {
        const int grey = (i * 255 + kGreySteps / 2) / kGreySteps;
        colours.push_back(grey << 16 | grey << 8 | grey);
    }
    return colours;
}

// A colour near grey takes the nearest grey, any other the cube's nearest levels.
std::uint8_t paletteIndex(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // A spread under 16 between the largest and smallest channel counts as grey. step rounds the
    // channel sum to 0..41; for 128, 128, 128 it is (384 * 41 + 381) / 765 = 21, index 236,
    // palette grey 131. Step 0 and 41 reuse the cube's black (0) and white (215).
    if (std::max({r, g, b}) - std::min({r, g, b}) < 16) {
        const int step = ((r + g + b) * kGreySteps + 3 * 127) / (3 * 255);
        return static_cast<std::uint8_t>(step == 0            ? 0
                                         : step == kGreySteps ? kCube * kCube * kCube - 1
                                                              : kCube * kCube * kCube + step - 1);
    }
    // Rounds each channel to the nearest cube level 0..5 ((255 + 25) / 51 = 5); pure red 255, 0, 0
    // gives 5 * 36 = 180.
    const auto level = [](unsigned v) { return static_cast<int>((v + 25) / 51); };
    return static_cast<std::uint8_t>((level(r) * kCube + level(g)) * kCube + level(b));
}

} // namespace

// libpng's writer; its errors jump back to the call that met them.
class ArtPicture::Png {
public:
    Png(ArtPicture& owner, std::int32_t width, std::int32_t height)
        : m_owner(owner)
    {
        // this is handed to libpng as the error pointer, and onError turns every libpng error into
        // a longjmp.
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, nullptr);
        m_info = m_png != nullptr ? png_create_info_struct(m_png) : nullptr;
        // If either struct could not be made, m_ready stays false, and writeRows and end then
        // return false without touching libpng.
        if (m_info == nullptr)
            return;
        // An error in IHDR or write_info jumps back here with m_ready still false.
        if (setjmp(png_jmpbuf(m_png)))
            return;
        png_set_write_fn(m_png, this, onWrite, nullptr);
        png_set_IHDR(m_png, m_info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // The PNG signature and header go out through onWrite at once, ahead of any row.
        png_write_info(m_png, m_info);
        m_ready = true;
    }
    ~Png() { png_destroy_write_struct(&m_png, &m_info); }

    // rows of width x 3 bytes each.
    bool writeRows(std::span<std::uint8_t> rgb, std::size_t rowBytes)
    {
        // Each call sets its own jump point, because an error raised by the rows must land in this
        // frame; the jump returns false and leaves the writer unready for every later call.
        if (!m_ready || setjmp(png_jmpbuf(m_png)))
            return m_ready = false;
        // Only whole rows are written; a trailing part shorter than rowBytes is ignored.
        for (std::size_t at = 0; at + rowBytes <= rgb.size(); at += rowBytes)
            png_write_row(m_png, rgb.data() + at);
        return true;
    }
    bool end()
    {
        if (!m_ready || setjmp(png_jmpbuf(m_png)))
            return m_ready = false;
        png_write_end(m_png, m_info);
        return true;
    }

private:
    // Never returns: it jumps back to the setjmp of whichever call is running.
    static void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void onWrite(png_structp png, png_bytep data, std::size_t size)
    {
        ArtPicture& owner = static_cast<Png*>(png_get_io_ptr(png))->m_owner;
        owner.m_pending.append(reinterpret_cast<const char*>(data), size);
        // When sending fails, png_error reaches onError, so the pending writeRows or end returns
        // false.
        if (!owner.m_output.sendWhenFull())
            png_error(png, "write failed");
    }

    ArtPicture& m_owner;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_ready = false;
};

ArtPicture::ArtPicture(ArtFormat format, const core::GlyphFont& font, std::int32_t fontSize, std::int32_t columns,
                       std::int32_t lines, TextOutput& output, std::FILE* err, std::uint16_t loops)
    : m_format(format)
    , m_font(font)
    , m_columns(columns)
    , m_output(output, err)
    , m_pending(m_output.pending())
{
    // Both sides are in pixels: columns and lines times the font's cell size.
    const std::int32_t width = columns * font.cellWidth(), height = lines * font.cellHeight();
    if (format == ArtFormat::Png) {
        // The Png writes its header into m_pending straight away.
        m_png = std::make_unique<Png>(*this, width, height);
        return;
    }
    if (format == ArtFormat::Gif) {
        std::vector<std::uint8_t> bytes;
        anigif::GifBlockWriter gif(bytes);
        // Flag value 7 declares a 2^(7+1) = 256-entry global table, matching gifPalette.
        gif.header(static_cast<unsigned>(width), static_cast<unsigned>(height), anigif::gif::kColorTableFlag | 7);
        gif.colorTable(gifPalette(), 256);
        gif.loops(loops);
        m_pending.append(bytes.begin(), bytes.end());
        return;
    }
    const std::string w = std::to_string(width), h = std::to_string(height);
    m_pending = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w
                + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n"
                + "<g font-family=\"DejaVu Sans Mono, monospace\" font-size=\"" + std::to_string(fontSize)
                + "\" xml:space=\"preserve\">\n";
}

ArtPicture::~ArtPicture() = default;

// The products are taken in 64 bits, so huge column or line counts cannot wrap before the limits
// are checked.
bool ArtPicture::fits(const core::GlyphFont& font, std::int32_t columns, std::int32_t lines)
{
    return core::withinPictureLimits(std::int64_t{columns} * font.cellWidth(), std::int64_t{lines} * font.cellHeight());
}

const core::CellBitmap& ArtPicture::glyph(char32_t codePoint) const
{
    // Each code point is drawn once and cached; std::map nodes do not move on insert, so the
    // returned reference stays valid.
    auto found = m_glyphs.find(codePoint);
    if (found == m_glyphs.end())
        found = m_glyphs.emplace(codePoint, m_font.drawCell(codePoint)).first;
    return found->second;
}

void ArtPicture::draw(std::span<const charart::MatchedCell> line, std::vector<std::uint8_t>& rows) const
{
    const std::int32_t cellWidth = m_font.cellWidth(), cellHeight = m_font.cellHeight();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(cellWidth);
    // Zero fill leaves any cell past the end of line black. Each cell is written from 3 * x *
    // cellWidth, so line must hold no more than m_columns cells.
    rows.assign(rowBytes * static_cast<std::size_t>(cellHeight), 0);
    for (std::size_t x = 0; x < line.size(); ++x) {
        const core::CellBitmap& ink = glyph(line[x].glyph);
        const Rgb fg = channels(line[x].foreground), bg = channels(line[x].background);
        for (std::int32_t y = 0; y < cellHeight; ++y) {
            std::uint8_t* at =
                rows.data() + static_cast<std::size_t>(y) * rowBytes + 3 * x * static_cast<std::size_t>(cellWidth);
            for (std::int32_t i = 0; i < cellWidth; ++i, at += 3) {
                // Pixels outside a glyph bitmap smaller than the cell take alpha 0, which gives
                // plain background.
                const bool inside = i < ink.width && y < ink.height;
                const unsigned a = inside ? ink.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(ink.width)
                                                      + static_cast<std::size_t>(i)]
                                          : 0;
                // Blends by alpha with rounding: foreground 255, background 0 and a = 128 give
                // (32640 + 127) / 255 = 128.
                at[0] = static_cast<std::uint8_t>((fg.r * a + bg.r * (255 - a) + 127) / 255);
                at[1] = static_cast<std::uint8_t>((fg.g * a + bg.g * (255 - a) + 127) / 255);
                at[2] = static_cast<std::uint8_t>((fg.b * a + bg.b * (255 - a) + 127) / 255);
            }
        }
    }
}

bool ArtPicture::write(std::span<const charart::MatchedCell> line)
{
    if (m_format == ArtFormat::Svg)
        return writeSvg(line);
    draw(line, m_rows);
    // m_line counts lines in the current GIF frame; endFrame takes the frame height from it.
    ++m_line;
    if (m_format == ArtFormat::Png)
        return m_png->writeRows(m_rows,
                                3 * static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_font.cellWidth()));
    // GIF keeps one palette index per pixel, row after row, for the whole frame until endFrame.
    for (std::size_t at = 0; at + 3 <= m_rows.size(); at += 3)
        m_frame.push_back(paletteIndex(m_rows[at], m_rows[at + 1], m_rows[at + 2]));
    return true;
}

bool ArtPicture::endFrame(std::uint16_t delay)
{
    const std::int32_t width = m_columns * m_font.cellWidth();
    // The frame is as tall as the lines written since the last frame, not the screen: two lines of
    // 16-pixel cells give 32 rows.
    const std::int32_t height = m_line * m_font.cellHeight();
    std::vector<std::uint8_t> bytes;
    anigif::GifBlockWriter gif(bytes);
    gif.graphicControl(1, delay, std::nullopt); // each frame covers the screen whole
    gif.imageDescriptor(0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0);
    // Row y of the frame is the width-byte slice of m_frame starting at y * width.
    gif.imageData(anigif::LzwEncoderOptions{}, height, [&](std::int32_t y) {
        return std::span<const std::uint8_t>(m_frame).subspan(
            static_cast<std::size_t>(y) * static_cast<std::size_t>(width), static_cast<std::size_t>(width));
    });
    // Clearing both makes the next write start a fresh frame at the top.
    m_frame.clear();
    m_line = 0;
    m_pending.append(bytes.begin(), bytes.end());
    return m_output.send();
}

bool ArtPicture::writeSvg(std::span<const charart::MatchedCell> line)
{
    const std::int32_t cellWidth = m_font.cellWidth(), cellHeight = m_font.cellHeight();
    const std::string top = std::to_string(m_line * cellHeight);
    const std::string baseline = std::to_string(m_line * cellHeight + m_font.baseline());
    // A run: cells [from, to) that share the colour picked by colourOf.
    const auto runs = [&](auto colourOf, auto writeRun) {
        // For backgrounds A A B this writes [0, 2) in A, then [2, 3) in B.
        for (std::size_t from = 0, to; from < line.size(); from = to) {
            for (to = from + 1; to < line.size() && colourOf(line[to]) == colourOf(line[from]); ++to) {
            }
            writeRun(from, to, colourOf(line[from]));
        }
    };
    // Background rects come before the text, so the glyphs paint over them.
    runs([](const charart::MatchedCell& c) { return c.background; },
         [&](std::size_t from, std::size_t to, std::int32_t colour) {
             // Positions are pixels: a run [3, 5) with 8-pixel cells gives x 24 and width 16.
             m_pending += "<rect x=\"" + std::to_string(from * static_cast<std::size_t>(cellWidth)) + "\" y=\"" + top
                          + "\" width=\"" + std::to_string((to - from) * static_cast<std::size_t>(cellWidth))
                          + "\" height=\"" + std::to_string(cellHeight) + "\" fill=\"";
             appendHex(m_pending, colour);
             m_pending += "\"/>\n";
         });
    runs([](const charart::MatchedCell& c) { return c.foreground; },
         [&](std::size_t from, std::size_t to, std::int32_t colour) {
             // textLength keeps every glyph on its cell whatever font the viewer has.
             m_pending += "<text x=\"" + std::to_string(from * static_cast<std::size_t>(cellWidth)) + "\" y=\""
                          + baseline + "\" textLength=\""
                          + std::to_string((to - from) * static_cast<std::size_t>(cellWidth))
                          + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"";
             appendHex(m_pending, colour);
             m_pending += "\">";
             for (std::size_t x = from; x < to; ++x) {
                 const char32_t g = line[x].glyph;
                 // &, < and > are escaped so the glyphs cannot break the markup.
                 if (g == U'&')
                     m_pending += "&amp;";
                 else if (g == U'<')
                     m_pending += "&lt;";
                 else if (g == U'>')
                     m_pending += "&gt;";
                 else
                     charart::appendUtf8(m_pending, g);
             }
             m_pending += "</text>\n";
         });
    // m_line advances so the next line's rect top and baseline move down by one cell height.
    ++m_line;
    return m_output.sendWhenFull();
}

bool ArtPicture::finish()
{
    // The short-circuit skips sending when libpng's end fails.
    if (m_format == ArtFormat::Png)
        return m_png->end() && m_output.send();
    if (m_format == ArtFormat::Gif) {
        // The GIF trailer byte closes the stream after the last frame.
        m_pending += static_cast<char>(anigif::gif::kTrailer);
        return m_output.send();
    }
    m_pending += "</g>\n</svg>\n";
    return m_output.send();
}

} // namespace vexmoro
