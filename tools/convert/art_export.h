#pragma once
// The export as the picture decodes: rows in, lines of art out, each written
// as soon as its rows are in. No Qt.

#include "charart/cell_art.h"
#include "platform/pictures/picture_rows.h"
#include "tools/convert/art_format.h"
#include "tools/convert/art_lines.h"
#include "tools/convert/text_output.h"
#include "tools/exit_code.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace vexmoro {

struct ArtSettings {
    ArtFormat format = ArtFormat::Text;
    charart::Shade shade = charart::Shade::Normal;
    std::optional<ArtSize> resized; // empty: the export's grid
    std::string title; // the HTML page's, UTF-8
    charart::PageBackground page = charart::PageBackground::White;
};

// Fills the next row from the top with colours 0x00BBGGRR; false when the
// picture stopped decoding.
using RowReader = std::function<bool(std::span<std::int32_t> row)>;

// Ok, InputUnreadable when a row did not come (what went out in pieces
// before stays out), or WriteFailed (said on err for standard output; a file's
// failure is told by output.finish()).
ExitCode writeArt(ArtSize picture, const RowReader& readRow, const ArtSettings& settings, TextOutput& output,
                  std::FILE* err);
ExitCode writeArt(platform::PictureRows& rows, const ArtSettings& settings, TextOutput& output, std::FILE* err);

} // namespace vexmoro
