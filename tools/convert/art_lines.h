#pragma once
// Turns a picture arriving row by row into lines of cells, holding only what
// one line needs: its two rows, and with a resize the one row of sums of the
// resampler. Each line goes to the caller as soon as its rows are in.

#include "charart/cell_art.h"
#include "charart/resample.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vexmoro {

struct ArtSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class ArtLineMaker {
public:
    // One line of art (lines == 1); false stops the conversion.
    using LineDone = std::function<bool(const charart::ArtCells& line)>;

    // resized: the size the picture is resized to, the cells then on exactly
    // its grid; without, the export's grid (a column and, for an even height,
    // a line just outside the picture).
    ArtLineMaker(ArtSize picture, std::optional<ArtSize> resized, charart::Shade shade, charart::CellColours colours,
                 LineDone done);

    // The next row from the top, picture.width colours 0x00BBGGRR. False
    // once a line was refused.
    bool addRow(std::span<const std::int32_t> row);
    // After the last row.
    bool finish();

private:
    bool takeRow(std::int32_t y, std::span<const std::int32_t> row);
    bool makeLine(std::int32_t top, std::span<const std::int32_t> upper, std::span<const std::int32_t> lower);

    ArtSize m_grid; // the picture the cells read
    bool m_exportGrid;
    charart::Shade m_shade;
    charart::CellColours m_colours;
    LineDone m_done;
    std::optional<charart::AreaRowResampler> m_resampler;
    std::vector<std::int32_t> m_upper;
    std::vector<std::int32_t> m_lower;
    std::int32_t m_rowsIn = 0;
    bool m_going = true;
};

} // namespace vexmoro
