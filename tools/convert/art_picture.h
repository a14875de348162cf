#pragma once
// Art drawn as a picture with a monospace font: each cell its background
// colour, its glyph in its foreground colour. PNG goes out a line of cells at
// a time through libpng (never the whole picture); SVG as text, one <rect> per
// run of a background and one <text> per run of a foreground in each line; a
// GIF a frame at a time through our encoder, every frame on one global
// palette (a 6 x 6 x 6 colour cube and 40 more greys: the same colours
// everywhere, so no frame flickers between palettes). No Qt.

#include "charart/cell_matcher.h"
#include "core/fonts/glyph_font.h"
#include "tools/convert/art_format.h"
#include "tools/convert/text_output.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vexmoro {

class ArtPicture {
public:
    // format: Png or Svg; columns x lines cells of the font's cell size;
    // fontSize: the pixels to the em the font was opened at (SVG names it);
    // loops: a GIF's loop count (0: for ever).
    ArtPicture(ArtFormat format, const core::GlyphFont& font, std::int32_t fontSize, std::int32_t columns,
               std::int32_t lines, TextOutput& output, std::FILE* err, std::uint16_t loops = 0);
    ~ArtPicture();
    ArtPicture(const ArtPicture&) = delete;
    ArtPicture& operator=(const ArtPicture&) = delete;

    // The next line of cells; false once the output has failed.
    bool write(std::span<const charart::MatchedCell> line);
    // GIF: the lines written since the last frame become a frame shown for
    // delay hundredths of a second.
    bool endFrame(std::uint16_t delay);
    bool finish();

    // The picture's size for columns x lines cells of the font, or empty past
    // the limits of a picture.
    static bool fits(const core::GlyphFont& font, std::int32_t columns, std::int32_t lines);

private:
    class Png;
    const core::CellBitmap& glyph(char32_t codePoint) const;
    // The line drawn as rows of red, green and blue bytes.
    void draw(std::span<const charart::MatchedCell> line, std::vector<std::uint8_t>& rows) const;
    bool writeSvg(std::span<const charart::MatchedCell> line);

    ArtFormat m_format;
    const core::GlyphFont& m_font;
    std::int32_t m_columns;
    std::int32_t m_line = 0;
    ChunkedOutput m_output;
    std::string& m_pending;
    std::unique_ptr<Png> m_png;
    std::vector<std::uint8_t> m_rows;  // the line being drawn
    std::vector<std::uint8_t> m_frame; // a GIF frame's palette indices so far
    mutable std::map<char32_t, core::CellBitmap> m_glyphs;
};

} // namespace vexmoro
