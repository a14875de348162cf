/*
 * Turns a picture read row by row into character art and writes each line of cells as soon as its
 * rows are in. writeLines picks the path by symbol set. Design art goes through ArtLineMaker,
 * which takes pixel rows and calls back with lines of characters. Other sets go through
 * CellSampler, which reads the rows a line needs, and then CellMatcher. Both paths write to a sink
 * that has both write overloads: ArtWriter for text formats, or DesignOnPicture, which draws onto
 * an ArtPicture. artGrid gives the cell count, so the drawn picture is sized before any row is
 * read.
 */
#include "tools/convert/art_export.h"

#include "charart/cell_matcher.h"
#include "core/pictures/picture_pixels.h"
#include "tools/convert/art_picture.h"
#include "tools/convert/art_writer.h"

#include <algorithm>
#include <vector>

namespace vexmoro {
namespace {

// Design art drawn as a picture: ink on the page, black on white or white on black.
struct DesignOnPicture {
    ArtPicture& picture;
    bool dark;
    // Reused for every line and cleared at the start of each one.
    std::vector<charart::MatchedCell> cells;

    bool write(const charart::ArtCells& art)
    {
        // Each colour is either all zeros or all ones, so the ink is always the opposite of the
        // page.
        const std::int32_t ink = dark ? 0xFFFFFF : 0, page = dark ? 0 : 0xFFFFFF;
        for (std::int32_t y = 0; y < art.lines; ++y) {
            cells.clear();
            for (const char c : art.line(y))
                cells.push_back({static_cast<char32_t>(static_cast<unsigned char>(c)), ink, page});
            if (!picture.write(cells))
                return false;
        }
        return true;
    }
    bool write(std::span<const charart::MatchedCell> line) { return picture.write(line); }
};

template <class Sink> ExitCode writeDesignArt(const PictureInput& picture, const ArtSettings& settings, Sink& writer)
{
    // Plain text carries no colour. Every other format gets each cell's mean colour.
    const charart::CellColours colours =
        settings.format == ArtFormat::Text ? charart::CellColours::None : charart::CellColours::Mean;
    ArtLineMaker lines(picture.size, settings.resized, settings.shade, colours,
                       [&](const charart::ArtCells& line) { return writer.write(line); });
    std::vector<std::uint32_t> read(static_cast<std::size_t>(picture.size.width));
    std::vector<std::int32_t> row(read.size());
    for (std::int32_t y = 0; y < picture.size.height; ++y) {
        if (!picture.read(read))
            return ExitCode::InputUnreadable;
        // Argb rows are turned by core::blueGreenRed before they reach the line maker. Rows
        // already in Bgr order are copied unchanged.
        if (picture.order == charart::PixelOrder::Argb)
            std::transform(read.begin(), read.end(), row.begin(), core::blueGreenRed);
        else
            std::copy(read.begin(), read.end(), row.begin());
        if (!lines.addRow(row))
            return ExitCode::WriteFailed;
    }
    return lines.finish() ? ExitCode::Ok : ExitCode::WriteFailed;
}

template <class Sink> ExitCode writeSymbolArt(const PictureInput& picture, const ArtSettings& settings, Sink& writer)
{
    const auto [columns, lines] = artGrid(picture.size, settings);
    charart::CellSampler sampler(picture.size.width, picture.size.height, columns, lines, picture.order);
    charart::CellMatcher matcher(settings.symbols, settings.asciiShapes, columns);
    charart::SampleLine samples;
    std::vector<charart::MatchedCell> cells(static_cast<std::size_t>(columns));
    for (std::int32_t line = 0; line < lines; ++line) {
        // The sampler pulls as many rows as one line of cells needs through picture.read. False
        // means a row did not come.
        if (!sampler.nextLine(picture.read, samples))
            return ExitCode::InputUnreadable;
        matcher.matchLine(samples, cells);
        if (!writer.write(cells))
            return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
}

template <class Sink> ExitCode writeLines(const PictureInput& picture, const ArtSettings& settings, Sink& sink)
{
    return settings.symbols.symbols == charart::SymbolSet::Design ? writeDesignArt(picture, settings, sink)
                                                                  : writeSymbolArt(picture, settings, sink);
}

} // namespace

ArtSize artGrid(ArtSize picture, const ArtSettings& settings)
{
    const bool design = settings.symbols.symbols == charart::SymbolSet::Design;
    // Design art at the picture's own size has one column more and half the rows plus one: 20 × 10
    // gives 21 × 6. Otherwise a cell covers one column and two rows, rounded up: 20 × 11 gives 20
    // × 6.
    if (design && !settings.resized)
        return {picture.width + 1, picture.height / 2 + 1};
    const ArtSize pixels = settings.resized.value_or(picture);
    return {pixels.width, (pixels.height + 1) / 2};
}

ExitCode drawArt(const PictureInput& picture, const ArtSettings& settings, ArtPicture& drawn)
{
    // A black page draws white ink, and any other page draws black ink.
    DesignOnPicture sink{drawn, settings.page == charart::PageBackground::Black, {}};
    return writeLines(picture, settings, sink);
}

ExitCode writeArt(const PictureInput& picture, const ArtSettings& settings, TextOutput& output, std::FILE* err)
{
    if (drawnFormat(settings.format)) {
        const ArtSize grid = artGrid(picture.size, settings);
        ArtPicture drawn(settings.format, *settings.font, settings.fontSize, grid.width, grid.height, output, err);
        const ExitCode made = drawArt(picture, settings, drawn);
        if (made != ExitCode::Ok)
            return made;
        // Only a GIF closes its single frame with endFrame before finish. The other drawn formats
        // go straight to finish.
        const bool framed = settings.format != ArtFormat::Gif || drawn.endFrame(0);
        return framed && drawn.finish() ? ExitCode::Ok : ExitCode::WriteFailed;
    }
    ArtWriter writer(settings.format, settings.title, settings.page, output, err);
    const ExitCode made = writeLines(picture, settings, writer);
    if (made != ExitCode::Ok)
        return made;
    return writer.finish() ? ExitCode::Ok : ExitCode::WriteFailed;
}

ExitCode writeArt(core::PictureRows& rows, const ArtSettings& settings, TextOutput& output, std::FILE* err)
{
    // PictureRows gives rows in ARGB order, which writeDesignArt converts and CellSampler is told
    // about.
    const PictureInput picture{{rows.width(), rows.height()},
                               [&rows](std::span<std::uint32_t> row) { return rows.readRow(row); },
                               charart::PixelOrder::Argb};
    return writeArt(picture, settings, output, err);
}

} // namespace vexmoro
