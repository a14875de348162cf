// Conversion core speed: the export text of a 798 x 2000 picture through the
// pixel source the tools and the window use.
#include "charart/export_text.h"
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

} // namespace
