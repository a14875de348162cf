#pragma once
// The export as the picture decodes: rows in, lines of art out, each written
// as soon as its rows are in: the design's characters (art_lines) or symbol
// art matched by shape (charart's cell sampler and matcher). No Qt.

#include "charart/art_style.h"
#include "charart/cell_art.h"
#include "charart/cell_sampler.h"
#include "core/fonts/glyph_font.h"
#include "core/pictures/picture_rows.h"
#include "tools/convert/art_format.h"
#include "tools/convert/art_lines.h"
#include "tools/convert/art_picture.h"
#include "tools/convert/text_output.h"
#include "tools/exit_code.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexmoro {

struct ArtSettings {
    ArtFormat format = ArtFormat::Text;
    charart::Shade shade = charart::Shade::Normal; // the design's
    std::optional<ArtSize> resized;                // empty: the export's grid (symbols: a cell per column and two rows)
    std::string title;                             // the HTML page's, UTF-8
    charart::PageBackground page = charart::PageBackground::White;
    charart::MatchStyle symbols{charart::SymbolSet::Design}; // anything but Design: symbol art
    std::span<const charart::GlyphShape> asciiShapes;        // for SymbolSet::Ascii
    const core::GlyphFont* font = nullptr;                   // for the drawn formats
    std::int32_t fontSize = 12;
};

// The columns and lines of cells the art of a picture has.
ArtSize artGrid(ArtSize picture, const ArtSettings& settings);

// A picture's rows from the top, in the order the reader gives them.
struct PictureInput {
    ArtSize size;
    charart::RowReader read;
    charart::PixelOrder order = charart::PixelOrder::Bgr;
};

// Ok, InputUnreadable when a row did not come (what went out in pieces
// before stays out), or WriteFailed (said on err for standard output; a
// file's failure is told by output.finish()).
ExitCode writeArt(const PictureInput& picture, const ArtSettings& settings, TextOutput& output, std::FILE* err);
// The art of one picture drawn onto drawn (a frame of an art GIF), a line of cells at a time.
ExitCode drawArt(const PictureInput& picture, const ArtSettings& settings, ArtPicture& drawn);
ExitCode writeArt(core::PictureRows& rows, const ArtSettings& settings, TextOutput& output, std::FILE* err);

} // namespace vexmoro
