// One repaint of the control, DrawFrame of the next frame into a client
// area cleared to the background, against QMovie (cache mode all) advancing
// a frame and drawing it into a QImage of the same size, in the same run, on
// the GIFs bench/make-gifs writes. Each case runs 1:1 and stretched by 1.5.

#include "anigif/decode/parse_gif.h"
#include "anigif/render/build_frame_surfaces.h"
#include "anigif/render/draw_frame.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QMovie>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
// The same light grey the QMovie case fills its target with, so both sides draw each frame over an
// identical cleared area.
constexpr anigif::Rgb kBackground = 0xF0F0F0;

// bytes points into the buffers main keeps alive in files; a Case is registered by reference, so
// it must outlive the benchmark run.
struct Case {
    std::string name;
    const Bytes* bytes;
    double scale;
};

// Parsing and building the surfaces happen once, outside the timed loop; each iteration measures
// only the clear and DrawFrame of one frame.
void ours(benchmark::State& state, const Case& c)
{
    anigif::StreamBuffer stream;
    anigif::LoadedGif loaded;
    anigif::MirrorState mirror;
    if (!stream.assign(*c.bytes) || anigif::ParseGif(stream, loaded.gif) == 0) {
        state.SkipWithError("does not parse");
        return;
    }
    const anigif::GifMetrics& m = loaded.gif.metrics;
    // The client area is the GIF's extent times scale, truncated: a 1000 x 800 extent at 1.5 gives
    // 1500 x 1200, and StretchMode::Fill stretches the frames to it.
    const auto width = static_cast<std::int32_t>(m.extentWidth * c.scale);
    const auto height = static_cast<std::int32_t>(m.extentHeight * c.scale);
    const anigif::BuildSettings settings{anigif::HostMode::Run, anigif::DelayMode::AllAtOnce, anigif::StretchMode::Fill,
                                         width, height};
    const anigif::BuildOutcome outcome = anigif::BuildFrameSurfacesPhaseOne(loaded, stream, settings, mirror);
    // Failed and OverBudget leave no surfaces to draw from, so the case is skipped rather than
    // timed.
    if (outcome == anigif::BuildOutcome::Failed || outcome == anigif::BuildOutcome::OverBudget) {
        state.SkipWithError("no surfaces");
        return;
    }
    anigif::Surface target = *anigif::Surface::create(24, width, height);
    std::int32_t k = 0;
    for (auto _ : state) {
        // k walks 1..frameCount and wraps: with 3 frames it runs 1, 2, 3, 1, 2, ..., as frame
        // indices are 1-based.
        k = k % loaded.gif.frameCount() + 1;
        // Clearing before each draw matches a repaint, so transparent pixels show the background
        // rather than the previous frame.
        anigif::FillRect(target, 0, 0, width, height, kBackground);
        anigif::DrawFrame(loaded, k, target, {});
        benchmark::DoNotOptimize(target.pixels().data());
    }
    state.SetItemsProcessed(state.iterations());
}

void qmovie(benchmark::State& state, const Case& c)
{
    QByteArray data(reinterpret_cast<const char*>(c.bytes->data()), static_cast<qsizetype>(c.bytes->size()));
    QBuffer buffer(&data);
    QMovie movie(&buffer, "gif");
    movie.setCacheMode(QMovie::CacheAll);
    // A stream QMovie cannot decode fails here, and the case is skipped like an unparsable one on
    // our side.
    if (!movie.jumpToFrame(0)) {
        state.SkipWithError("QMovie cannot read it");
        return;
    }
    const QSize size = (QSizeF(movie.currentImage().size()) * c.scale).toSize();
    if (c.scale != 1.0)
        movie.setScaledSize(size);
    // One pass first, so every frame is in the cache as it is while playing.
    for (int i = 0; i < movie.frameCount(); ++i)
        movie.jumpToNextFrame();
    QImage target(size, QImage::Format_RGB32);
    for (auto _ : state) {
        // jumpToNextFrame fails past the last frame, so playback wraps to frame 0 just as k wraps
        // above.
        if (!movie.jumpToNextFrame())
            movie.jumpToFrame(0);
        target.fill(QColor(0xF0, 0xF0, 0xF0));
        QPainter painter(&target);
        painter.drawPixmap(0, 0, movie.currentPixmap());
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform unless QT_QPA_PLATFORM is already set, so the benchmark
    // runs without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const std::filesystem::path data = BENCH_DATA_DIR;
    // Both vectors hold unique_ptrs so each Bytes and Case keeps its address as the vectors grow;
    // the registered benchmarks refer to them through std::cref.
    std::vector<std::unique_ptr<Bytes>> files;
    std::vector<std::unique_ptr<Case>> cases;
    // sprites: 250 x 250, transparent frames over a composite with a mask;
    // photo: 1000 x 800, full opaque frames.
    for (const char* name : {"sprites", "photo"}) {
        std::ifstream in(data / (std::string(name) + ".gif"), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "bench_anigif_draw: %s/%s.gif missing; run bench/make-gifs\n", data.c_str(), name);
            continue;
        }
        const Bytes* bytes = files
                                 .emplace_back(std::make_unique<Bytes>(std::istreambuf_iterator<char>(in),
                                                                       std::istreambuf_iterator<char>()))
                                 .get();
        // Each file gives four benchmarks: ours and qmovie, each unscaled and stretched by 1.5.
        for (const double scale : {1.0, 1.5}) {
            const Case& c = *cases.emplace_back(std::make_unique<Case>(
                Case{std::string(name) + (scale == 1.0 ? "/unscaled" : "/stretched"), bytes, scale}));
            benchmark::RegisterBenchmark(("ours/" + c.name).c_str(), ours, std::cref(c))->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("qmovie/" + c.name).c_str(), qmovie, std::cref(c))
                ->Unit(benchmark::kMicrosecond);
        }
    }
    // Flags are parsed only after every case is registered, so filters can select among all of
    // them.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
