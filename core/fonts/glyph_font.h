#pragma once
// A monospace font drawn with FreeType, for shape matching and for art drawn
// as a picture: DejaVu Sans Mono found through fontconfig, or any font file.
// Every glyph is drawn into one cell of the font's advance and line height,
// baseline at baseline(). Owns its FreeType face; not shared between threads.

#include "charart/glyph_shape.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

enum class FontError { NotFound, NotAFont };

// A glyph's ink in its cell: alpha 0..255, width x height, row by row.
struct CellBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> alpha;
};

class GlyphFont {
public:
    // The file of DejaVu Sans Mono, as fontconfig knows it.
    static std::optional<std::string> defaultPath();
    // The font in file, at pixelSize pixels to the em (at least 1).
    static std::variant<GlyphFont, FontError> open(const std::string& file, int pixelSize);

    ~GlyphFont();
    GlyphFont(GlyphFont&&) noexcept;
    GlyphFont& operator=(GlyphFont&&) noexcept;

    std::int32_t cellWidth() const noexcept;  // the advance of '0'
    std::int32_t cellHeight() const noexcept; // ascent plus descent
    std::int32_t baseline() const noexcept;   // pixels from the cell's top
    bool hasGlyph(char32_t codePoint) const noexcept;
    // The glyph drawn in its cell, clipped to it. A braille pattern the font
    // has not is drawn by its dots; any other code point it has not is an
    // empty cell.
    CellBitmap drawCell(char32_t codePoint) const;

private:
    struct Face;
    explicit GlyphFont(std::unique_ptr<Face> face);
    std::unique_ptr<Face> m_face;
};

// The shapes of the printable ASCII glyphs (space to '~') of the font in
// file, drawn large enough that every sample averages many pixels.
std::variant<std::vector<charart::GlyphShape>, FontError> asciiShapes(const std::string& file);

} // namespace core
