// Conversion core speed: the export text of a 798 x 2000 picture through the
// pixel source the tools and the window use; symbol art of a 4000 x 3000
// picture at 100 columns by the engine alone (bench/whole-programs part 5
// times it as a program against chafa).
#include "charart/cell_matcher.h"
#include "charart/export_text.h"
#include "core/fonts/glyph_font.h"
#include "platform/pictures/image_pixels.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <random>

namespace {

QImage noisePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(42);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return image;
}

void ExportText798x2000(benchmark::State& state)
{
    const platform::ImagePixels pixels(noisePicture(798, 2000));
    std::int64_t cells = 0;
    for (auto _ : state) {
        std::string text = charart::exportText(pixels, pixels.width(), pixels.height(), 1);
        benchmark::DoNotOptimize(text.data());
        cells += charart::stepCount(0, 2000, 2) * 799;
    }
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}
BENCHMARK(ExportText798x2000)->Unit(benchmark::kMillisecond);

// Rows of a 4000 x 3000 picture from 64 rows of noise, so the decoder's cost
// stays out: sampling and matching only.
void SymbolArt4000x3000(benchmark::State& state, charart::SymbolSet symbols)
{
    constexpr std::int32_t width = 4000, height = 3000, columns = 100, lines = 38;
    std::vector<std::uint32_t> noise(64 * static_cast<std::size_t>(width));
    std::mt19937 random(42);
    for (std::uint32_t& pixel : noise)
        pixel = random() & 0xFFFFFFu;
    std::vector<charart::GlyphShape> ascii;
    if (symbols == charart::SymbolSet::Ascii)
        ascii =
            std::get<std::vector<charart::GlyphShape>>(core::asciiShapes(core::GlyphFont::defaultPath().value_or("")));
    std::vector<charart::MatchedCell> cells(columns);
    for (auto _ : state) {
        charart::MatchStyle style;
        style.symbols = symbols;
        charart::CellSampler sampler(width, height, columns, lines, charart::PixelOrder::Argb);
        charart::CellMatcher matcher(style, ascii, columns);
        std::int32_t y = 0;
        const charart::RowReader read = [&](std::span<std::uint32_t> row) {
            const auto from = noise.begin() + static_cast<std::ptrdiff_t>(y++ % 64) * width;
            std::copy(from, from + width, row.begin());
            return true;
        };
        charart::SampleLine samples;
        for (std::int32_t line = 0; line < lines; ++line) {
            sampler.nextLine(read, samples);
            matcher.matchLine(samples, cells);
        }
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK_CAPTURE(SymbolArt4000x3000, ascii, charart::SymbolSet::Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SymbolArt4000x3000, blocks, charart::SymbolSet::Blocks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SymbolArt4000x3000, braille, charart::SymbolSet::Braille)->Unit(benchmark::kMillisecond);

} // namespace
