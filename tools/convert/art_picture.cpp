#include "tools/convert/art_picture.h"

#include "charart/glyph_shape.h"
#include "platform/pictures/picture_limits.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace vexmoro {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

Rgb channels(std::int32_t colour)
{
    const auto c = static_cast<std::uint32_t>(colour);
    return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8 & 0xFF),
            static_cast<std::uint8_t>(c >> 16 & 0xFF)};
}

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

} // namespace

// libpng's writer; its errors jump back to the call that met them.
class ArtPicture::Png {
public:
    Png(ArtPicture& owner, std::int32_t width, std::int32_t height)
        : m_owner(owner)
    {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, nullptr);
        m_info = m_png != nullptr ? png_create_info_struct(m_png) : nullptr;
        if (m_info == nullptr)
            return;
        if (setjmp(png_jmpbuf(m_png)))
            return;
        png_set_write_fn(m_png, this, onWrite, nullptr);
        png_set_IHDR(m_png, m_info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(m_png, m_info);
        m_ready = true;
    }
    ~Png() { png_destroy_write_struct(&m_png, &m_info); }

    // rows of width x 3 bytes each.
    bool writeRows(std::span<std::uint8_t> rgb, std::size_t rowBytes)
    {
        if (!m_ready || setjmp(png_jmpbuf(m_png)))
            return m_ready = false;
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
    static void onError(png_structp png, png_const_charp)
    {
        png_longjmp(png, 1);
    }
    static void onWrite(png_structp png, png_bytep data, std::size_t size)
    {
        ArtPicture& owner = static_cast<Png*>(png_get_io_ptr(png))->m_owner;
        owner.m_pending.append(reinterpret_cast<const char*>(data), size);
        if (!owner.m_output.sendWhenFull())
            png_error(png, "write failed");
    }

    ArtPicture& m_owner;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_ready = false;
};

ArtPicture::ArtPicture(ArtFormat format, const platform::GlyphFont& font, std::int32_t fontSize,
                       std::int32_t columns, std::int32_t lines, TextOutput& output, std::FILE* err)
    : m_format(format)
    , m_font(font)
    , m_columns(columns)
    , m_output(output, err)
    , m_pending(m_output.pending())
{
    const std::int32_t width = columns * font.cellWidth(), height = lines * font.cellHeight();
    if (format == ArtFormat::Png) {
        m_png = std::make_unique<Png>(*this, width, height);
        return;
    }
    const std::string w = std::to_string(width), h = std::to_string(height);
    m_pending = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w
                + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n"
                + "<g font-family=\"DejaVu Sans Mono, monospace\" font-size=\"" + std::to_string(fontSize)
                + "\" xml:space=\"preserve\">\n";
}

ArtPicture::~ArtPicture() = default;

bool ArtPicture::fits(const platform::GlyphFont& font, std::int32_t columns, std::int32_t lines)
{
    return platform::withinPictureLimits(std::int64_t{columns} * font.cellWidth(),
                                         std::int64_t{lines} * font.cellHeight());
}

const platform::CellBitmap& ArtPicture::glyph(char32_t codePoint)
{
    auto found = m_glyphs.find(codePoint);
    if (found == m_glyphs.end())
        found = m_glyphs.emplace(codePoint, m_font.drawCell(codePoint)).first;
    return found->second;
}

bool ArtPicture::write(std::span<const charart::MatchedCell> line)
{
    if (m_format == ArtFormat::Svg)
        return writeSvg(line);
    const std::int32_t cellWidth = m_font.cellWidth(), cellHeight = m_font.cellHeight();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(cellWidth);
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(cellHeight));
    for (std::size_t x = 0; x < line.size(); ++x) {
        const platform::CellBitmap& ink = glyph(line[x].glyph);
        const Rgb fg = channels(line[x].foreground), bg = channels(line[x].background);
        for (std::int32_t y = 0; y < cellHeight; ++y) {
            std::uint8_t* at = rows.data() + static_cast<std::size_t>(y) * rowBytes + 3 * x * static_cast<std::size_t>(cellWidth);
            for (std::int32_t i = 0; i < cellWidth; ++i, at += 3) {
                const bool inside = i < ink.width && y < ink.height;
                const unsigned a = inside ? ink.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(ink.width) + static_cast<std::size_t>(i)] : 0;
                at[0] = static_cast<std::uint8_t>((fg.r * a + bg.r * (255 - a) + 127) / 255);
                at[1] = static_cast<std::uint8_t>((fg.g * a + bg.g * (255 - a) + 127) / 255);
                at[2] = static_cast<std::uint8_t>((fg.b * a + bg.b * (255 - a) + 127) / 255);
            }
        }
    }
    ++m_line;
    return m_png->writeRows(rows, rowBytes);
}

bool ArtPicture::writeSvg(std::span<const charart::MatchedCell> line)
{
    const std::int32_t cellWidth = m_font.cellWidth(), cellHeight = m_font.cellHeight();
    const std::string top = std::to_string(m_line * cellHeight);
    const std::string baseline = std::to_string(m_line * cellHeight + m_font.baseline());
    // A run: cells [from, to) that share the colour picked by colourOf.
    const auto runs = [&](auto colourOf, auto writeRun) {
        for (std::size_t from = 0, to; from < line.size(); from = to) {
            for (to = from + 1; to < line.size() && colourOf(line[to]) == colourOf(line[from]); ++to) {
            }
            writeRun(from, to, colourOf(line[from]));
        }
    };
    runs([](const charart::MatchedCell& c) { return c.background; },
         [&](std::size_t from, std::size_t to, std::int32_t colour) {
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
    ++m_line;
    return m_output.sendWhenFull();
}

bool ArtPicture::finish()
{
    if (m_format == ArtFormat::Png)
        return m_png->end() && m_output.send();
    m_pending += "</g>\n</svg>\n";
    return m_output.send();
}

} // namespace vexmoro
