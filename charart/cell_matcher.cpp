#include "charart/cell_matcher.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace charart {
namespace {

// Cells are compared at half the sample resolution each way: an eye (or a
// measure) a step back from the text sees a glyph's strokes spread over its
// cell, so an even grey is matched by a dense glyph, not by a blank one whose
// error at full resolution is smaller.
constexpr int kPool = 2;
constexpr int kMatchColumns = kSampleColumns / kPool;
constexpr int kMatchRows = kSampleRows / kPool;
constexpr int kMatchCells = kMatchColumns * kMatchRows;
constexpr float kSamples = kMatchCells;
using Grid = std::array<float, kMatchCells>;

// The 4 x 4 Bayer matrix: thresholds spread so that any level lights an even
// share of every block of cells.
constexpr std::array<std::array<int, 4>, 4> kBayer = {{{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

float bayerOffset(std::int32_t x, std::int32_t y) noexcept
{
    return (static_cast<float>(kBayer[static_cast<std::size_t>(y & 3)][static_cast<std::size_t>(x & 3)]) + 0.5f) / 16.0f
           - 0.5f;
}

// Luma as a page's grey is made from sRGB-encoded red, green and blue (ITU-R BT.601).
float luma(const float* rgb) noexcept
{
    return 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
}

std::int32_t colourOf(const std::array<float, 3>& rgb) noexcept
{
    std::uint32_t colour = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const float v = std::clamp(rgb[static_cast<std::size_t>(channel)], 0.0f, 1.0f);
        colour |= static_cast<std::uint32_t>(std::lround(v * 255.0f)) << (8 * channel);
    }
    return static_cast<std::int32_t>(colour);
}

constexpr int kDotColumns = kMatchColumns / 2;
constexpr int kDotRows = kMatchRows / 4;

// One cell's samples: luma (turned over when inverted) and red, green, blue.
struct CellSamples {
    Grid luma;
    std::array<Grid, 3> rgb;
    float lumaSum = 0;
};

void readCell(const SampleLine& line, std::int32_t column, Shade shade, CellSamples& cell)
{
    cell.rgb = {};
    for (int y = 0; y < kSampleRows; ++y) {
        const float* p = line.at(column * kSampleColumns, y);
        for (int x = 0; x < kSampleColumns; ++x, p += 3) {
            const auto i = static_cast<std::size_t>((y / kPool) * kMatchColumns + x / kPool);
            for (std::size_t c = 0; c < 3; ++c)
                cell.rgb[c][i] += p[c];
        }
    }
    cell.lumaSum = 0;
    for (std::size_t i = 0; i < cell.luma.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            cell.rgb[c][i] /= kPool * kPool;
            if (shade == Shade::Inverted)
                cell.rgb[c][i] = 1.0f - cell.rgb[c][i];
        }
        const float rgb[3] = {cell.rgb[0][i], cell.rgb[1][i], cell.rgb[2][i]};
        cell.luma[i] = luma(rgb);
        cell.lumaSum += cell.luma[i];
    }
}

// The cell's eight dots in two groups by luma with the least spread inside
// each (the sorted values cut once); the dots shown are the inkier group. A
// cell of one luma shows none.
void splitDots(const std::vector<float>& dotLuma, std::size_t across, std::int32_t column, bool lightPage,
               std::vector<bool>& on)
{
    std::array<float, 8> values{};
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t side = 0; side < 2; ++side)
            values[row * 2 + side] = dotLuma[row * across + static_cast<std::size_t>(2 * column) + side];
    std::array<float, 8> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    float bestSpread = INFINITY;
    float threshold = INFINITY;
    for (std::size_t cut = 1; cut < sorted.size(); ++cut) {
        if (!(sorted[cut] > sorted[cut - 1]))
            continue;
        float spread = 0;
        for (auto [from, to] : {std::pair{std::size_t{0}, cut}, std::pair{cut, sorted.size()}}) {
            float mean = 0;
            for (std::size_t k = from; k < to; ++k)
                mean += sorted[k];
            mean /= static_cast<float>(to - from);
            for (std::size_t k = from; k < to; ++k)
                spread += (sorted[k] - mean) * (sorted[k] - mean);
        }
        if (spread < bestSpread) {
            bestSpread = spread;
            threshold = (sorted[cut] + sorted[cut - 1]) / 2;
        }
    }
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t side = 0; side < 2; ++side) {
            const float v = values[row * 2 + side];
            const bool inky = threshold != INFINITY && (lightPage ? v < threshold : v >= threshold);
            on[row * across + static_cast<std::size_t>(2 * column) + side] = inky;
        }
}

} // namespace

// Every candidate glyph with what matching needs of it, computed once.
struct CellMatcher::Table {
    struct Candidate {
        char32_t codePoint = U' ';
        Grid ink{};           // coverage pooled to the matching grid
        float inkSum = 0;     // sum of coverage
        float inkSquares = 0; // sum of coverage squared
        // The inverse of the normal equations of the best colour pair
        // (foreground on coverage, background on the rest); even ink has none.
        bool evenInk = false;
        float inverse[3] = {0, 0, 0}; // [0][0], [0][1] = [1][0], [1][1]
    };
    std::vector<Candidate> candidates;
    float reach = 1; // the largest mean ink of any candidate: the darkest the art can be
    // toneOfDarkness up to the reach, in 256 steps of darkness.
    std::array<float, 257> tone{};
    // How far apart the levels of even ink the set shows lie: the blocks'
    // shades a quarter; ascii's many glyphs far closer, an eighth of its reach.
    float ditherStep = 0.25f;
};

namespace {

void prepare(CellMatcher::Table& table, std::span<const GlyphShape> shapes)
{
    for (const GlyphShape& shape : shapes) {
        CellMatcher::Table::Candidate c;
        c.codePoint = shape.codePoint;
        for (int y = 0; y < kSampleRows; ++y)
            for (int x = 0; x < kSampleColumns; ++x)
                c.ink[static_cast<std::size_t>((y / kPool) * kMatchColumns + x / kPool)] +=
                    shape.coverage[static_cast<std::size_t>(y * kSampleColumns + x)] / (kPool * kPool);
        float lo = 1, hi = 0;
        for (float v : c.ink) {
            c.inkSum += v;
            c.inkSquares += v * v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const double a = c.inkSquares;
        const double b = c.inkSum - c.inkSquares;
        const double d = kSamples - 2.0 * c.inkSum + c.inkSquares;
        const double det = a * d - b * b;
        c.evenInk = hi - lo < 1e-3f || det < 1e-6 * kSamples * kSamples;
        if (!c.evenInk) {
            c.inverse[0] = static_cast<float>(d / det);
            c.inverse[1] = static_cast<float>(-b / det);
            c.inverse[2] = static_cast<float>(a / det);
        }
        table.candidates.push_back(c);
    }
    table.reach = 0;
    for (const auto& c : table.candidates)
        table.reach = std::max(table.reach, c.inkSum / kSamples);
    if (table.reach <= 0)
        table.reach = 1;
}

float toneOf(const std::array<float, 257>& tone, float darkness) noexcept
{
    const float at = std::clamp(darkness, 0.0f, 1.0f) * 256;
    const auto k = std::min(static_cast<std::size_t>(at), std::size_t{255});
    return tone[k] + (at - static_cast<float>(k)) * (tone[k + 1] - tone[k]);
}

float dot(const Grid& a, const Grid& b) noexcept
{
    float sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += a[i] * b[i];
    return sum;
}

} // namespace

float toneOfDarkness(float darkness) noexcept
{
    return std::pow(std::clamp(darkness, 0.0f, 1.0f), 1.5f);
}

CellMatcher::CellMatcher(const MatchStyle& style, std::span<const GlyphShape> asciiShapes, std::int32_t columns)
    : m_style(style)
    , m_columns(std::max(columns, 0))
    , m_table(std::make_unique<Table>())
{
    if (style.symbols == SymbolSet::Ascii) {
        prepare(*m_table, asciiShapes);
        m_table->ditherStep = m_table->reach / 8;
    } else if (style.symbols == SymbolSet::Blocks)
        prepare(*m_table, blockShapes());
    // Shapes asked of no glyph (Design, or ascii without the font's) give
    // blank art rather than nothing to choose from.
    if (m_table->candidates.empty() && style.symbols != SymbolSet::Braille)
        prepare(*m_table, std::array{GlyphShape{}});
    for (std::size_t k = 0; k < m_table->tone.size(); ++k)
        m_table->tone[k] = m_table->reach * toneOfDarkness(static_cast<float>(k) / 256);
    const std::int32_t carried = style.symbols == SymbolSet::Braille ? 2 * columns : columns;
    m_carry.assign(static_cast<std::size_t>(carried) + 2, 0.0f);
}

CellMatcher::~CellMatcher() = default;
CellMatcher::CellMatcher(CellMatcher&&) noexcept = default;
CellMatcher& CellMatcher::operator=(CellMatcher&&) noexcept = default;

void CellMatcher::matchLine(const SampleLine& samples, std::span<MatchedCell> out)
{
    // A line of another width is a caller's slip: out stays as it was rather
    // than either being read or written past its end.
    if (samples.columns != m_columns || samples.rgb.size() < 3 * static_cast<std::size_t>(samples.width()) * kSampleRows
        || out.size() < static_cast<std::size_t>(m_columns))
        return;
    if (m_style.symbols == SymbolSet::Braille)
        matchBraille(samples, out);
    else
        matchShapes(samples, out);
    ++m_line;
}

void CellMatcher::matchShapes(const SampleLine& samples, std::span<MatchedCell> out)
{
    const bool pair = m_style.colouring == Colouring::Pair;
    const bool lightPage = m_style.background == Background::Light;
    std::vector<float> below(m_carry.size(), 0.0f);
    float right = 0;
    CellSamples cell;
    Grid ink;
    for (std::int32_t column = 0; column < m_columns; ++column) {
        readCell(samples, column, m_style.shade, cell);
        const Table::Candidate* best = nullptr;
        float bestScore = -INFINITY;
        float offset = 0; // ink added to every sample by the dither, in the art's own units
        if (pair) {
            // Least error after the best pair of colours: the sum of squares
            // less what the pair explains, r' M^-1 r with r = (C.Y, (1-C).Y).
            for (const Table::Candidate& c : m_table->candidates) {
                float score;
                if (c.evenInk) {
                    score = cell.lumaSum * cell.lumaSum / kSamples;
                } else {
                    const float p = dot(c.ink, cell.luma);
                    const float q = cell.lumaSum - p;
                    score = c.inverse[0] * p * p + 2 * c.inverse[1] * p * q + c.inverse[2] * q * q;
                }
                if (score > bestScore + 1e-6f) {
                    bestScore = score;
                    best = &c;
                }
            }
        } else {
            // The ink the cell asks for, by the table's tone so the darkest
            // cell takes the densest glyph; least squared error is then the largest
            // 2 T.C - C.C, with the dither's offset o adding 2 o sum(C).
            float inkSum = 0;
            for (std::size_t i = 0; i < ink.size(); ++i) {
                ink[i] = toneOf(m_table->tone, lightPage ? 1.0f - cell.luma[i] : cell.luma[i]);
                inkSum += ink[i];
            }
            if (m_style.dither == Dither::Ordered)
                offset = bayerOffset(column, m_line) * m_table->ditherStep;
            else if (m_style.dither == Dither::Diffusion)
                offset = m_carry[static_cast<std::size_t>(column) + 1] + right;
            for (const Table::Candidate& c : m_table->candidates) {
                const float score = 2 * dot(c.ink, ink) + 2 * offset * c.inkSum - c.inkSquares;
                if (score > bestScore + 1e-6f) {
                    bestScore = score;
                    best = &c;
                }
            }
            if (m_style.dither == Dither::Diffusion) {
                // Floyd-Steinberg over cells: what the glyph misses of the
                // cell's mean ink goes on to the neighbours not yet matched.
                const float error = (inkSum + offset * kSamples - best->inkSum) / kSamples;
                right = error * 7 / 16;
                const auto at = static_cast<std::size_t>(column) + 1;
                below[at - 1] += error * 3 / 16;
                below[at] += error * 5 / 16;
                below[at + 1] += error * 1 / 16;
            }
        }
        MatchedCell& result = out[static_cast<std::size_t>(column)];
        result.glyph = best->codePoint;
        if (pair) {
            std::array<float, 3> fore{}, back{};
            for (std::size_t channel = 0; channel < 3; ++channel) {
                float sum = 0;
                for (float v : cell.rgb[channel])
                    sum += v;
                if (best->evenInk) {
                    fore[channel] = back[channel] = sum / kSamples;
                } else {
                    const float p = dot(best->ink, cell.rgb[channel]);
                    const float q = sum - p;
                    fore[channel] = best->inverse[0] * p + best->inverse[1] * q;
                    back[channel] = best->inverse[1] * p + best->inverse[2] * q;
                }
            }
            result.foreground = colourOf(fore);
            result.background = colourOf(back);
        } else {
            result.foreground = lightPage ? 0x000000 : 0xFFFFFF;
            result.background = lightPage ? 0xFFFFFF : 0x000000;
        }
    }
    m_carry.swap(below);
}

void CellMatcher::matchBraille(const SampleLine& samples, std::span<MatchedCell> out)
{
    const bool pair = m_style.colouring == Colouring::Pair;
    const bool lightPage = m_style.background == Background::Light;
    const auto across = static_cast<std::size_t>(2 * m_columns);
    // Each dot stands for its half of a quarter of the cell: its mean luma
    // and colour, for the whole line, so the dither runs dot row by dot row.
    std::vector<float> dotLuma(4 * across);
    std::vector<std::array<float, 3>> dotRgb(4 * across);
    CellSamples cell;
    for (std::int32_t column = 0; column < m_columns; ++column) {
        readCell(samples, column, m_style.shade, cell);
        for (int row = 0; row < 4; ++row)
            for (int side = 0; side < 2; ++side) {
                const std::size_t d =
                    static_cast<std::size_t>(row) * across + static_cast<std::size_t>(2 * column + side);
                for (int y = row * kDotRows; y < (row + 1) * kDotRows; ++y)
                    for (int x = side * kDotColumns; x < (side + 1) * kDotColumns; ++x) {
                        const auto i = static_cast<std::size_t>(y * kMatchColumns + x);
                        dotLuma[d] += cell.luma[i] / (kDotRows * kDotColumns);
                        for (std::size_t c = 0; c < 3; ++c)
                            dotRgb[d][c] += cell.rgb[c][i] / (kDotRows * kDotColumns);
                    }
            }
    }
    std::vector<bool> on(4 * across);
    if (pair) {
        for (std::int32_t column = 0; column < m_columns; ++column)
            splitDots(dotLuma, across, column, lightPage, on);
    } else {
        for (std::size_t row = 0; row < 4; ++row) {
            std::vector<float> below(m_carry.size(), 0.0f);
            float right = 0;
            for (std::size_t x = 0; x < across; ++x) {
                const std::size_t d = row * across + x;
                float want = toneOf(m_table->tone, lightPage ? 1.0f - dotLuma[d] : dotLuma[d]);
                if (m_style.dither == Dither::Ordered)
                    want += bayerOffset(static_cast<std::int32_t>(x), 4 * m_line + static_cast<std::int32_t>(row));
                else if (m_style.dither == Dither::Diffusion)
                    want += m_carry[x + 1] + right;
                on[d] = want >= 0.5f;
                if (m_style.dither == Dither::Diffusion) {
                    const float error = want - (on[d] ? 1.0f : 0.0f);
                    right = error * 7 / 16;
                    below[x] += error * 3 / 16;
                    below[x + 1] += error * 5 / 16;
                    below[x + 2] += error * 1 / 16;
                }
            }
            m_carry.swap(below);
        }
    }
    for (std::int32_t column = 0; column < m_columns; ++column) {
        char32_t bits = 0;
        std::array<float, 3> fore{}, back{};
        int dots = 0;
        for (std::size_t row = 0; row < 4; ++row)
            for (std::size_t side = 0; side < 2; ++side) {
                const std::size_t d = row * across + static_cast<std::size_t>(2 * column) + side;
                if (on[d])
                    bits |= 1u << kBrailleDotBit[row][side];
                std::array<float, 3>& group = on[d] ? fore : back;
                for (std::size_t c = 0; c < 3; ++c)
                    group[c] += dotRgb[d][c];
                dots += on[d];
            }
        MatchedCell& result = out[static_cast<std::size_t>(column)];
        result.glyph = 0x2800 + bits;
        if (pair) {
            for (std::size_t c = 0; c < 3; ++c) {
                fore[c] = dots > 0 ? fore[c] / static_cast<float>(dots) : 0;
                back[c] = dots < 8 ? back[c] / static_cast<float>(8 - dots) : 0;
            }
            if (dots == 0)
                fore = back;
            if (dots == 8)
                back = fore;
            result.foreground = colourOf(fore);
            result.background = colourOf(back);
        } else {
            result.foreground = lightPage ? 0x000000 : 0xFFFFFF;
            result.background = lightPage ? 0xFFFFFF : 0x000000;
        }
    }
}

} // namespace charart
