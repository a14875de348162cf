/*
 * Keeps two rows at a time and turns each pair into one line of cells with artCells. Rows come
 * straight from addRow, or through an AreaRowResampler that calls back with each resized row.
 * takeRow sorts them into the upper and lower buffers, and makeLine hands the line to LineDone.
 * Once LineDone returns false, every later call returns false and no line is made.
 */
#include "tools/convert/art_lines.h"

#include <algorithm>

namespace vexmoro {
namespace {

// The two rows of one line as a pixel source; -1 off them.
struct LineRows {
    std::int32_t top;
    std::span<const std::int32_t> upper;
    std::span<const std::int32_t> lower;

    std::int32_t pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        // The 64-bit sum keeps y - 1 from overflowing, and any other y reads an empty span; a
        // negative x becomes a huge unsigned index, so both give kMissingPixel.
        const std::span<const std::int32_t> row = y == top                     ? upper
                                                  : std::int64_t{y} - 1 == top ? lower
                                                                               : std::span<const std::int32_t>();
        return static_cast<std::uint32_t>(x) < row.size() ? row[static_cast<std::size_t>(x)] : charart::kMissingPixel;
    }
};

} // namespace

ArtLineMaker::ArtLineMaker(ArtSize picture, std::optional<ArtSize> resized, charart::Shade shade,
                           charart::CellColours colours, LineDone done)
    : m_grid(resized.value_or(picture))
    , m_exportGrid(!resized)
    , m_shade(shade)
    , m_colours(colours)
    , m_done(std::move(done))
    , m_upper(static_cast<std::size_t>(m_grid.width))
    , m_lower(m_upper.size())
{
    if (resized)
        m_resampler.emplace(picture.width, picture.height, resized->width, resized->height);
}

bool ArtLineMaker::addRow(std::span<const std::int32_t> row)
{
    if (!m_resampler)
        return takeRow(m_rowsIn++, row);
    m_resampler->addRow(row, [&](std::int32_t y, std::span<const std::int32_t> resized) { takeRow(y, resized); });
    return m_going;
}

bool ArtLineMaker::takeRow(std::int32_t y, std::span<const std::int32_t> row)
{
    if (!m_going)
        return false;
    // Rows pair as 0 and 1, then 2 and 3. With 5 rows, row 4 is the last, and it makes a line
    // alone with an empty lower row.
    if (y % 2 != 0) {
        std::copy(row.begin(), row.end(), m_lower.begin());
        return makeLine(y - 1, m_upper, m_lower);
    }
    std::copy(row.begin(), row.end(), m_upper.begin());
    return y + 1 < m_grid.height || makeLine(y, m_upper, {});
}

bool ArtLineMaker::finish()
{
    // An even height such as 4 has lines at 0 and 2, then one at 4 made only of missing pixels,
    // which is the export grid's extra line.
    if (m_going && m_exportGrid && m_grid.height % 2 == 0)
        return makeLine(m_grid.height, {}, {});
    return m_going;
}

bool ArtLineMaker::makeLine(std::int32_t top, std::span<const std::int32_t> upper, std::span<const std::int32_t> lower)
{
    // The export grid reaches column width, one past the last pixel, and that column reads as
    // missing.
    const std::int64_t lastColumn = m_exportGrid ? m_grid.width : m_grid.width - 1;
    const charart::CellGrid grid{0, lastColumn, 1, top, top, 2};
    m_going = m_done(charart::artCells(LineRows{top, upper, lower}, grid, m_shade, m_colours));
    return m_going;
}

} // namespace vexmoro
