#include "tools/convert/art_export.h"

#include "platform/pictures/picture_pixels.h"
#include "tools/convert/art_writer.h"

#include <algorithm>
#include <vector>

namespace vexmoro {

ExitCode writeArt(ArtSize picture, const RowReader& readRow, const ArtSettings& settings, TextOutput& output,
                  std::FILE* err)
{
    ArtWriter writer(settings.format, settings.title, settings.page, output, err);
    const charart::CellColours colours =
        settings.format == ArtFormat::Text ? charart::CellColours::None : charart::CellColours::Mean;
    ArtLineMaker lines(picture, settings.resized, settings.shade, colours,
                       [&](const charart::ArtCells& line) { return writer.write(line); });
    std::vector<std::int32_t> row(static_cast<std::size_t>(picture.width));
    for (std::int32_t y = 0; y < picture.height; ++y) {
        if (!readRow(row))
            return ExitCode::InputUnreadable;
        if (!lines.addRow(row))
            return ExitCode::WriteFailed;
    }
    return lines.finish() && writer.finish() ? ExitCode::Ok : ExitCode::WriteFailed;
}

ExitCode writeArt(platform::PictureRows& rows, const ArtSettings& settings, TextOutput& output, std::FILE* err)
{
    std::vector<std::uint32_t> decoded(static_cast<std::size_t>(rows.width()));
    const RowReader readRow = [&](std::span<std::int32_t> row) {
        if (!rows.readRow(decoded))
            return false;
        std::transform(decoded.begin(), decoded.end(), row.begin(), platform::blueGreenRed);
        return true;
    };
    return writeArt({rows.width(), rows.height()}, readRow, settings, output, err);
}

} // namespace vexmoro
