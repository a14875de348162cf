/*
 * Converts between sRGB levels and linear light, and uses that to average colours. averageColour
 * does this for a pair of colours; AreaRowResampler does it for whole pictures. The resampler
 * resizes each incoming row across with AreaTaps into linear red, green and blue, adds it into a
 * running sum by its vertical weight, and encodes the sum back to levels once a new row is
 * complete. Lookup tables are built on first use in function-local statics: linearLevels for
 * decoding, and levelBounds with levelGuesses so that srgbLevel encodes without a search.
 * proportionalHeight and AreaTaps work in whole numbers, so rounding and shares are exact.
 */
#include "charart/resample.h"

#include <algorithm>
#include <cmath>

namespace charart {
namespace {

double decode(double v)
{
    // The sRGB decoding curve: a straight segment near black and a 2.4 power above it.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Linear light halfway (in sRGB) between each level and the next: a value
// below entry k encodes as level k at most.
const std::array<float, 255>& levelBounds() noexcept
{
    // Entry k is the decoded value of level k + 0.5, the sRGB halfway point between levels k and k
    // + 1, so 255 bounds separate the 256 levels.
    static const std::array<float, 255> bounds = [] {
        std::array<float, 255> b{};
        for (std::size_t k = 0; k < b.size(); ++k)
            b[k] = static_cast<float>(decode((static_cast<double>(k) + 0.5) / 255.0));
        return b;
    }();
    return bounds;
}

// The level of every 1/4096 step of linear light, so a lookup needs at most
// a step or two up instead of a search (the steepest part of the curve, near
// black, climbs 0.8 levels a step).
constexpr std::size_t kGuesses = 4096;

const std::array<std::uint8_t, kGuesses + 1>& levelGuesses() noexcept
{
    static const std::array<std::uint8_t, kGuesses + 1> guesses = [] {
        std::array<std::uint8_t, kGuesses + 1> g{};
        const std::array<float, 255>& bounds = levelBounds();
        for (std::size_t i = 0; i <= kGuesses; ++i) {
            const float v = static_cast<float>(i) / kGuesses;
            // upper_bound counts the bounds at or below v, which is the level whose interval holds
            // v.
            g[i] = static_cast<std::uint8_t>(std::upper_bound(bounds.begin(), bounds.end(), v) - bounds.begin());
        }
        return g;
    }();
    return guesses;
}

} // namespace

const std::array<float, 256>& linearLevels() noexcept
{
    static const std::array<float, 256> levels = [] {
        std::array<float, 256> l{};
        for (std::size_t k = 0; k < l.size(); ++k)
            l[k] = static_cast<float>(decode(static_cast<double>(k) / 255.0));
        return l;
    }();
    return levels;
}

std::uint8_t srgbLevel(float linear) noexcept
{
    // Also catches NaN, which fails every comparison, so NaN maps to 0 along with zero and
    // negative values.
    if (!(linear > 0.0f))
        return 0;
    if (linear >= 1.0f)
        return 255;
    const std::array<float, 255>& bounds = levelBounds();
    // The guess is the level of the step's start, never past the answer.
    std::size_t level = levelGuesses()[static_cast<std::size_t>(linear * kGuesses)];
    // Stops at the first bound above linear, so the result is the count of bounds at or below it.
    // The size check keeps level at most 255.
    while (level < bounds.size() && bounds[level] <= linear)
        ++level;
    return static_cast<std::uint8_t>(level);
}

std::int32_t averageColour(std::int32_t a, std::int32_t b) noexcept
{
    const std::array<float, 256>& level = linearLevels();
    // Casting makes -1 all ones, so each of its three channel bytes reads 255 and a missing pixel
    // averages as white. The top byte is never read, since shift stops at 16.
    const auto ua = static_cast<std::uint32_t>(a);
    const auto ub = static_cast<std::uint32_t>(b);
    std::uint32_t mean = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Black and white give (0 + 1) / 2 = 0.5 in linear light, which encodes to 188, well above
        // the sRGB midpoint of 128.
        const float m = (level[(ua >> shift) & 0xFF] + level[(ub >> shift) & 0xFF]) / 2;
        mean |= std::uint32_t{srgbLevel(m)} << shift;
    }
    return static_cast<std::int32_t>(mean);
}

std::optional<std::int64_t> proportionalHeight(std::int32_t width, std::int32_t height, std::int32_t newWidth) noexcept
{
    if (width <= 0 || height < 0 || newWidth <= 0)
        return std::nullopt;
    // height x newWidth / width, halves to even, in whole numbers.
    const std::int64_t product = std::int64_t{height} * newWidth;
    // Example: 4 x 5 to width 2 gives product 10 and q = 2. twiceRest = 4 equals the width and q
    // is even, so q stays 2. With height 7, q = 3 is odd and goes up to 4.
    std::int64_t q = product / width;
    const std::int64_t twiceRest = 2 * (product % width);
    if (twiceRest > width || (twiceRest == width && q % 2 != 0))
        ++q;
    // A zero height, or a product under half the width, rounds to 0; it is lifted to 1 here.
    return std::max<std::int64_t>(q, 1);
}

AreaTaps::AreaTaps(std::int32_t oldSize, std::int32_t newSize)
{
    // Old pixel i spans [i * newSize, (i + 1) * newSize) and new pixel d spans
    // [d * oldSize, (d + 1) * oldSize): whole numbers, so the shares are exact.
    const auto n = static_cast<std::size_t>(std::max(newSize, 0));
    m_first.reserve(n);
    m_offset.reserve(n + 1);
    m_offset.push_back(0);
    for (std::int64_t d = 0; d < newSize; ++d) {
        // Example, 3 old to 2 new: new 0 spans [0, 3). It meets old 0 on [0, 2) and old 1 on [2,
        // 3), giving weights 2/3 and 1/3.
        const std::int64_t start = d * oldSize;
        const std::int64_t end = start + oldSize;
        const std::int64_t first = start / newSize;
        // Uses end - 1 so that an old pixel meeting the span only at its end point is not counted.
        const std::int64_t last = (end - 1) / newSize;
        m_first.push_back(static_cast<std::int32_t>(first));
        for (std::int64_t i = first; i <= last; ++i) {
            const std::int64_t overlap = std::min((i + 1) * newSize, end) - std::max(i * newSize, start);
            m_weights.push_back(static_cast<float>(static_cast<double>(overlap) / static_cast<double>(oldSize)));
        }
        // m_offset[d] and m_offset[d + 1] bracket new pixel d's weights, which is how weights(i)
        // slices them.
        m_offset.push_back(m_weights.size());
    }
}

AreaRowResampler::AreaRowResampler(std::int32_t width, std::int32_t height, std::int32_t newWidth,
                                   std::int32_t newHeight)
    : m_across(width, newWidth)
    , m_down(height, newHeight)
    , m_newWidth(newWidth)
    , m_newHeight(newHeight)
    , m_line(3 * static_cast<std::size_t>(newWidth))
    , m_sum(m_line.size())
    , m_done(static_cast<std::size_t>(newWidth))
{
}

void AreaRowResampler::resizeAcross(std::span<const std::int32_t> row)
{
    const std::array<float, 256>& level = linearLevels();
    for (std::int32_t x = 0; x < m_newWidth; ++x) {
        const std::span<const float> weights = m_across.weights(x);
        const auto first = static_cast<std::size_t>(m_across.first(x));
        float r = 0, g = 0, b = 0;
        for (std::size_t k = 0; k < weights.size(); ++k) {
            // row must hold at least first + weights.size() entries, which means the full old
            // width.
            const auto c = static_cast<std::uint32_t>(row[first + k]);
            r += weights[k] * level[c & 0xFF];
            g += weights[k] * level[(c >> 8) & 0xFF];
            b += weights[k] * level[(c >> 16) & 0xFF];
        }
        const auto at = 3 * static_cast<std::size_t>(x);
        m_line[at] = r;
        m_line[at + 1] = g;
        m_line[at + 2] = b;
    }
}

void AreaRowResampler::addWeighted(float weight)
{
    for (std::size_t i = 0; i < m_sum.size(); ++i)
        m_sum[i] += weight * m_line[i];
}

std::span<const std::int32_t> AreaRowResampler::finishRow()
{
    for (std::size_t x = 0; x < m_done.size(); ++x) {
        const std::size_t at = 3 * x;
        m_done[x] = static_cast<std::int32_t>(srgbLevel(m_sum[at]) | (srgbLevel(m_sum[at + 1]) << 8)
                                              | (srgbLevel(m_sum[at + 2]) << 16));
    }
    // Cleared so the next new row sums from zero. m_done is overwritten by the next finishRow,
    // which is why the span addRow hands out lasts only until the next call.
    std::fill(m_sum.begin(), m_sum.end(), 0.0f);
    return m_done;
}

} // namespace charart
