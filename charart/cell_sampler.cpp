#include "charart/cell_sampler.h"

#include <algorithm>

namespace charart {

CellSampler::CellSampler(std::int32_t width, std::int32_t height, std::int32_t columns, std::int32_t lines,
                         PixelOrder order)
    : m_columns(columns)
    , m_order(order)
    , m_across(width, columns * kSampleColumns)
    , m_down(height, lines * kSampleRows)
    , m_row(static_cast<std::size_t>(width))
    , m_rowLinear(3 * static_cast<std::size_t>(columns) * kSampleColumns)
{
}

bool CellSampler::nextLine(const RowReader& read, SampleLine& out)
{
    const std::int32_t width = m_columns * kSampleColumns;
    const std::size_t values = 3 * static_cast<std::size_t>(width);
    out.columns = m_columns;
    out.rgb.assign(values * kSampleRows, 0.0f);
    const std::array<float, 256>& level = linearLevels();
    const int redShift = m_order == PixelOrder::Bgr ? 0 : 16;
    const int blueShift = 16 - redShift;
    for (int r = 0; r < kSampleRows; ++r, ++m_nextSampleRow) {
        float* sum = out.rgb.data() + static_cast<std::size_t>(r) * values;
        const std::span<const float> weights = m_down.weights(m_nextSampleRow);
        for (std::size_t k = 0; k < weights.size(); ++k) {
            // Rows come in order; a row shared by two sample rows is read once.
            const std::int32_t row = m_down.first(m_nextSampleRow) + static_cast<std::int32_t>(k);
            if (row >= m_rowsRead) {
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
        for (std::size_t i = 0; i < values; ++i)
            sum[i] = srgbLevel(sum[i]) / 255.0f;
    }
    return true;
}

} // namespace charart
