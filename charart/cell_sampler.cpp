/*
 * Implements CellSampler. Each nextLine call fills kSampleRows sample rows, pulling source rows
 * from the reader only when the vertical taps reach them. Each new row is unpacked by PixelOrder,
 * weighted in linear light and resized across into m_rowLinear. Each sample row sums these resized
 * rows by its vertical weights, then encodes the sums to sRGB. m_nextSampleRow and m_rowsRead
 * carry the position from one call to the next, so rows must come top to bottom.
 */
#include "charart/cell_sampler.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace charart {
namespace {

// sRGB encoding of linear light in 4096 steps, read between steps: far faster
// than finding the nearest 8-bit level, and the matcher wants no rounding.
constexpr std::size_t kEncodeSteps = 4096;

// Built once, on first use. It has 4097 entries so that encode can always read step k + 1, and it
// follows the sRGB curve: linear below 0.0031308, a 1/2.4 power above.
const std::array<float, kEncodeSteps + 1>& encodeSteps() noexcept
{
    static const std::array<float, kEncodeSteps + 1> steps = [] {
        std::array<float, kEncodeSteps + 1> e{};
        for (std::size_t k = 0; k <= kEncodeSteps; ++k) {
            const double v = static_cast<double>(k) / kEncodeSteps;
            e[k] = static_cast<float>(v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
        }
        return e;
    }();
    return steps;
}

float encode(const std::array<float, kEncodeSteps + 1>& steps, float linear) noexcept
{
    // Clamping and the cap at 4095 keep k + 1 inside the table. Linear 1.0 gives at = 4096, k =
    // 4095 and fraction 1, so it returns steps[4096]. Interpolation leaves results between 8-bit
    // levels.
    const float at = std::clamp(linear, 0.0f, 1.0f) * kEncodeSteps;
    const auto k = std::min(static_cast<std::size_t>(at), kEncodeSteps - 1);
    return steps[k] + (at - static_cast<float>(k)) * (steps[k + 1] - steps[k]);
}

} // namespace

// Sizes of at least 1 whose samples count in 32 bits; anything else serves no line.
bool servable(std::int32_t width, std::int32_t height, std::int32_t columns, std::int32_t lines) noexcept
{
    // Dividing instead of multiplying checks that the sample counts fit in int32 without
    // overflowing in the check itself.
    return width >= 1 && height >= 1 && columns >= 1 && lines >= 1 && columns <= INT32_MAX / kSampleColumns
           && lines <= INT32_MAX / kSampleRows;
}

// Delegating computes servable once, so that each member initializer can depend on it.
CellSampler::CellSampler(std::int32_t width, std::int32_t height, std::int32_t columns, std::int32_t lines,
                         PixelOrder order)
    : CellSampler(servable(width, height, columns, lines), width, height, columns, lines, order)
{
}

// An unservable size leaves zero columns and lines, so nextLine's first check returns false before
// any read.
CellSampler::CellSampler(bool servable, std::int32_t width, std::int32_t height, std::int32_t columns,
                         std::int32_t lines, PixelOrder order)
    : m_columns(servable ? columns : 0)
    , m_lines(servable ? lines : 0)
    , m_order(order)
    , m_across(servable ? width : 0, m_columns * kSampleColumns)
    , m_down(servable ? height : 0, m_lines * kSampleRows)
    , m_row(servable ? static_cast<std::size_t>(width) : 0)
    , m_rowLinear(3 * static_cast<std::size_t>(m_columns) * kSampleColumns)
{
}

bool CellSampler::nextLine(const RowReader& read, SampleLine& out)
{
    if (m_nextSampleRow >= m_lines * kSampleRows)
        return false;
    const std::int32_t width = m_columns * kSampleColumns;
    const std::size_t values = 3 * static_cast<std::size_t>(width);
    out.columns = m_columns;
    // Zeroed because the weighted source rows are summed into it.
    out.rgb.assign(values * kSampleRows, 0.0f);
    const std::array<float, 256>& level = linearLevels();
    const std::array<float, kEncodeSteps + 1>& steps = encodeSteps();
    // Bgr keeps red in the low byte and Argb in bits 16..23, and the alpha byte is never read. For
    // example, Argb 0x80FF4000 gives red 0xFF, green 0x40, blue 0x00.
    const int redShift = m_order == PixelOrder::Bgr ? 0 : 16;
    const int blueShift = 16 - redShift;
    for (int r = 0; r < kSampleRows; ++r, ++m_nextSampleRow) {
        float* sum = out.rgb.data() + static_cast<std::size_t>(r) * values;
        const std::span<const float> weights = m_down.weights(m_nextSampleRow);
        for (std::size_t k = 0; k < weights.size(); ++k) {
            // Rows come in order; a row shared by two sample rows is read once.
            const std::int32_t row = m_down.first(m_nextSampleRow) + static_cast<std::int32_t>(k);
            // m_rowLinear still holds the last row read, so a row below m_rowsRead is one shared
            // with the previous sample row and is reused.
            if (row >= m_rowsRead) {
                // A missing row ends the call with false rather than finishing the line from stale
                // rows.
                if (!read(m_row))
                    return false;
                ++m_rowsRead;
                for (std::int32_t x = 0; x < width; ++x) {
                    const std::span<const float> across = m_across.weights(x);
                    const std::uint32_t* pixel = m_row.data() + m_across.first(x);
                    float red = 0, green = 0, blue = 0;
                    for (std::size_t i = 0; i < across.size(); ++i) {
                        red += across[i] * level[(pixel[i] >> redShift) & 0xFF];
                        green += across[i] * level[(pixel[i] >> 8) & 0xFF];
                        blue += across[i] * level[(pixel[i] >> blueShift) & 0xFF];
                    }
                    float* target = m_rowLinear.data() + 3 * static_cast<std::size_t>(x);
                    target[0] = red;
                    target[1] = green;
                    target[2] = blue;
                }
            }
            for (std::size_t i = 0; i < values; ++i)
                sum[i] += weights[k] * m_rowLinear[i];
        }
        // Encoding waits until all vertical taps are summed, because the area average is taken in
        // linear light.
        for (std::size_t i = 0; i < values; ++i)
            sum[i] = encode(steps, sum[i]);
    }
    return true;
}

} // namespace charart
