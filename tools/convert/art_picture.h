#pragma once
// Art drawn as a picture with a monospace font: each cell its background
// colour, its glyph in its foreground colour. PNG goes out a line of cells at
// a time through libpng (never the whole picture); SVG as text, one <rect> per
// run of a background and one <text> per run of a foreground in each line.
// No Qt.

#include "charart/cell_matcher.h"
#include "platform/fonts/glyph_font.h"
#include "tools/convert/art_format.h"
#include "tools/convert/text_output.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace vexmoro {

class ArtPicture {
public:
    // format: Png or Svg; columns x lines cells of the font's cell size;
    // fontSize: the pixels to the em the font was opened at (SVG names it).
    ArtPicture(ArtFormat format, const platform::GlyphFont& font, std::int32_t fontSize, std::int32_t columns,
               std::int32_t lines,
               TextOutput& output, std::FILE* err);
    ~ArtPicture();
    ArtPicture(const ArtPicture&) = delete;
    ArtPicture& operator=(const ArtPicture&) = delete;

    // The next line of cells; false once the output has failed.
    bool write(std::span<const charart::MatchedCell> line);
    bool finish();

    // The picture's size for columns x lines cells of the font, or empty past
    // the limits of a picture.
    static bool fits(const platform::GlyphFont& font, std::int32_t columns, std::int32_t lines);

private:
    class Png;
    const platform::CellBitmap& glyph(char32_t codePoint);
    bool writeSvg(std::span<const charart::MatchedCell> line);

    ArtFormat m_format;
    const platform::GlyphFont& m_font;
    std::int32_t m_columns;
    std::int32_t m_line = 0;
    ChunkedOutput m_output;
    std::string& m_pending;
    std::unique_ptr<Png> m_png;
    std::map<char32_t, platform::CellBitmap> m_glyphs;
};

} // namespace vexmoro
