/*
 * Draws glyphs of a scalable font with FreeType into fixed cells, and finds DejaVu Sans Mono
 * through fontconfig. open sizes the face, taking the cell height from the rounded-up ascender and
 * descender and the width from the advance of '0'. drawCell renders one glyph at the shared
 * baseline, clipped to the cell, and draws the dots itself for braille the font lacks. asciiShapes
 * opens the font at 64 pixels to the em and turns each printable ASCII glyph it has into a charart
 * shape.
 */
#include "core/fonts/glyph_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace core {
namespace {

bool isBraille(char32_t codePoint) noexcept
{
    return codePoint >= 0x2800 && codePoint <= 0x28FF;
}

// Braille by its dots, for a font without it (DejaVu Sans Mono has none):
// round dots in their 2 x 4 places, each pixel inked by its share inside a
// dot (4 x 4 points a pixel).
void drawBraille(char32_t codePoint, CellBitmap& cell)
{
    const double w = cell.width, h = cell.height;
    // The low eight bits of the offset from U+2800 say which dots are raised.
    const unsigned bits = codePoint - 0x2800;
    // The radius is 0.3 of the smaller side of a dot's place; a 38 x 75 cell has places of 19 x
    // 18.75, so the radius is 5.625.
    const double radius = 0.3 * std::min(w / 2, h / 4);
    auto inked = [&](double px, double py) {
        // Which of the two columns and four rows the point lies in, clamped to the last one.
        const int side = std::min(1, static_cast<int>(px / (w / 2)));
        const int row = std::min(3, static_cast<int>(py / (h / 4)));
        if (!(bits & (1u << charart::kBrailleDotBit[row][side])))
            return false;
        // Distance from the centre of that dot's place; a point outside the circle stays blank.
        const double dx = px - (side + 0.5) * w / 2, dy = py - (row + 0.5) * h / 4;
        return dx * dx + dy * dy <= radius * radius;
    };
    for (std::int32_t y = 0; y < cell.height; ++y)
        for (std::int32_t x = 0; x < cell.width; ++x) {
            int hits = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    hits += inked(x + (i + 0.5) / 4, y + (j + 0.5) / 4) ? 1 : 0;
            // Sixteen sample points per pixel, and hits out of 16 are scaled to 255 with rounding:
            // 8 hits give (2040 + 8) / 16 = 128, and 16 hits give 255.
            cell.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(cell.width)
                       + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((hits * 255 + 8) / 16);
        }
}

} // namespace

// Owns the FreeType library and face; either may still be null when open failed part way, and the
// face is freed before its library.
struct GlyphFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::int32_t cellWidth = 1;
    std::int32_t cellHeight = 1;
    std::int32_t baseline = 0;

    ~Face()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

std::optional<std::string> GlyphFont::defaultPath()
{
    // A configuration of our own, freed here: the process-wide one of FcInit
    // would live on for the process (and is Qt's to own in the window).
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return std::nullopt;
    std::optional<std::string> path;
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono:style=Book"))) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* family = nullptr;
            FcChar8* file = nullptr;
            // fontconfig answers with its nearest font; only the family asked for will do.
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch
                && std::string_view(reinterpret_cast<const char*>(family)) == "DejaVu Sans Mono"
                && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

std::variant<GlyphFont, FontError> GlyphFont::open(const std::string& file, int pixelSize)
{
    auto face = std::make_unique<Face>();
    // Each font gets a FreeType library of its own, so two fonts share no FreeType state.
    if (FT_Init_FreeType(&face->library) != 0)
        return FontError::NotAFont;
    const FT_Error opened = FT_New_Face(face->library, file.c_str(), 0, &face->face);
    // Only a file that cannot be opened counts as NotFound; every other failure is NotAFont.
    if (opened == FT_Err_Cannot_Open_Resource)
        return FontError::NotFound;
    // A font without outlines (a bitmap font) cannot be drawn at any size.
    if (opened != 0 || !FT_IS_SCALABLE(face->face)
        || FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(std::max(pixelSize, 1))) != 0)
        return FontError::NotAFont;
    const FT_Size_Metrics& metrics = face->face->size->metrics;
    // Metrics are in 26.6 fixed point; adding 63 before the shift rounds up, so an ascender of
    // 3010 (47.03 px) gives a baseline of 48.
    face->baseline = static_cast<std::int32_t>((metrics.ascender + 63) >> 6);
    // The descender is negative, so its negation, rounded up, is added below the baseline.
    face->cellHeight =
        std::max<std::int32_t>(1, face->baseline + static_cast<std::int32_t>((-metrics.descender + 63) >> 6));
    FT_UInt zero = FT_Get_Char_Index(face->face, '0');
    // A font without '0' has no cell width, so it is refused.
    if (zero == 0 || FT_Load_Glyph(face->face, zero, FT_LOAD_DEFAULT) != 0)
        return FontError::NotAFont;
    // Adding 32 rounds the advance to the nearest pixel: 2464 (38.5 px) gives 39.
    face->cellWidth = std::max<std::int32_t>(1, static_cast<std::int32_t>((face->face->glyph->advance.x + 32) >> 6));
    return GlyphFont(std::move(face));
}

GlyphFont::GlyphFont(std::unique_ptr<Face> face)
    : m_face(std::move(face))
{
}

// Defined here, where Face is complete, as the unique_ptr's deleter needs.
GlyphFont::~GlyphFont() = default;
GlyphFont::GlyphFont(GlyphFont&&) noexcept = default;
GlyphFont& GlyphFont::operator=(GlyphFont&&) noexcept = default;

std::int32_t GlyphFont::cellWidth() const noexcept
{
    return m_face->cellWidth;
}
std::int32_t GlyphFont::cellHeight() const noexcept
{
    return m_face->cellHeight;
}
std::int32_t GlyphFont::baseline() const noexcept
{
    return m_face->baseline;
}

bool GlyphFont::hasGlyph(char32_t codePoint) const noexcept
{
    // Glyph index 0 is FreeType's missing glyph.
    return FT_Get_Char_Index(m_face->face, codePoint) != 0;
}

CellBitmap GlyphFont::drawCell(char32_t codePoint) const
{
    CellBitmap cell;
    cell.width = m_face->cellWidth;
    cell.height = m_face->cellHeight;
    cell.alpha.assign(static_cast<std::size_t>(cell.width) * static_cast<std::size_t>(cell.height), 0);
    FT_Face face = m_face->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // The dots are drawn only when the font has no glyph of its own for the pattern.
    if (index == 0 && isBraille(codePoint)) {
        drawBraille(codePoint, cell);
        return cell;
    }
    // A glyph that will not load or render leaves the cell empty rather than failing.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0
        || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return cell;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // Only 8-bit grey bitmaps are copied; any other pixel mode gives an empty cell.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return cell;
    const std::int32_t left = face->glyph->bitmap_left;
    // bitmap_top counts rows above the baseline, so with a baseline of 48 a bitmap_top of 46
    // starts the glyph 2 rows below the cell's top.
    const std::int32_t top = m_face->baseline - face->glyph->bitmap_top;
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(bitmap.rows); ++y) {
        const std::int32_t cy = top + y;
        if (cy < 0 || cy >= cell.height)
            continue;
        // The pitch is signed, and the product is kept signed for it.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(bitmap.width); ++x) {
            const std::int32_t cx = left + x;
            if (cx < 0 || cx >= cell.width)
                continue;
            std::uint8_t& target = cell.alpha[static_cast<std::size_t>(cy) * static_cast<std::size_t>(cell.width)
                                              + static_cast<std::size_t>(cx)];
            target = std::max(target, source[x]);
        }
    }
    return cell;
}

std::variant<std::vector<charart::GlyphShape>, FontError> asciiShapes(const std::string& file)
{
    // 64 pixels to the em puts some 38 x 75 pixels in a cell of DejaVu Sans
    // Mono: a few pixels for every one of its 8 x 16 samples.
    std::variant<GlyphFont, FontError> opened = GlyphFont::open(file, 64);
    if (const FontError* error = std::get_if<FontError>(&opened))
        return *error;
    const GlyphFont& font = std::get<GlyphFont>(opened);
    std::vector<charart::GlyphShape> shapes;
    // Space is kept even if the font reports no glyph, and draws an empty cell; any other missing
    // character is skipped, so the result may hold fewer than 95 shapes.
    for (char32_t c = U' '; c <= U'~'; ++c) {
        if (c != U' ' && !font.hasGlyph(c))
            continue;
        const CellBitmap cell = font.drawCell(c);
        shapes.push_back(charart::shapeOfCell(c, cell.alpha, cell.width, cell.height));
    }
    return shapes;
}

} // namespace core
