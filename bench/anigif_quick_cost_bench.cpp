// What playing an animation costs in a Qt Quick scene: CPU time (getrusage,
// user and system, the whole process, render thread included) per second of
// real-time playback, for the AniGif item against Qt's AnimatedImage on the
// same GIF in the same run (with its frame cache, as it plays unless told,
// and without), each alone in a window of the GIF's size. The
// GIFs are the ones bench/make-gifs writes:
//   sprites  250 x 250, transparent sprites over a composite (40 ms frames;
//            AniGif's minFrameDelay is lowered to 10 so that it keeps them,
//            like AnimatedImage)
//   photo    1000 x 800, full opaque frames (80 ms), unscaled and stretched
//            1.5x to 1500 x 1200 by the scene graph
// The scene graph is the one Qt picks for the platform, or QT_QUICK_BACKEND
// (software) and QT_QPA_PLATFORM (offscreen unless set: under
// scripts/with-desktop, xcb) choose; the benchmark's name says which ran.
// Each case plays 2 s unmeasured (decoding, AnimatedImage's cache), then 10 s
// measured. Counters: cpu_pct (percent of one core), fps (frames advanced
// per second), frames_pct (frames advanced against those the GIF's delays ask
// for in that time, raised to the 10 ms minimum delay) and swaps_per_s
// (frames the window rendered and presented).

#include "bench/playback_measure.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kWarmUp = 2s;
constexpr auto kPlayback = 10s;

enum class Player { AniGif, AnimatedImage, AnimatedImageUncached };

struct Case {
    std::string file;
    QSize size; // the item's, in pixels
    Player player;
};

QByteArray scene(const Case& c)
{
    const QByteArray source = QUrl::fromLocalFile(QString::fromStdString(c.file)).toEncoded();
    const QByteArray size =
        "width: " + QByteArray::number(c.size.width()) + "; height: " + QByteArray::number(c.size.height()) + "; ";
    if (c.player == Player::AniGif)
        return "import AniGif 2.0\nAniGif { " + size + "fillMode: AniGif.Stretch; minFrameDelay: 10; source: '" + source
               + "' }";
    const QByteArray cache = c.player == Player::AnimatedImageUncached ? "cache: false; " : "";
    return "import QtQuick\nAnimatedImage { " + size + cache + "fillMode: Image.Stretch; source: '" + source + "' }";
}

QString graphicsApiName(QSGRendererInterface::GraphicsApi api)
{
    switch (api) {
    case QSGRendererInterface::Software:
        return QStringLiteral("software");
    case QSGRendererInterface::OpenGL:
        return QStringLiteral("opengl");
    default:
        return QStringLiteral("other");
    }
}

void playback(benchmark::State& state, const Case& c, QQmlEngine& engine)
{
    const double interval = bench::askedIntervalMs(c.file);
    for (auto _ : state) {
        QQuickWindow window;
        window.resize(c.size);
        QQmlComponent component(&engine);
        component.setData(scene(c), QUrl());
        const std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
        if (!item) {
            state.SkipWithError(component.errorString().toStdString().c_str());
            return;
        }
        item->setParentItem(window.contentItem());
        QSignalSpy frames(item.get(), SIGNAL(currentFrameChanged()));
        int swaps = 0;
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&swaps] { ++swaps; });
        window.show();
        bench::runEventLoop(kWarmUp);
        // AniGif.Ready has the value of Image.Ready.
        if (item->property("status").toInt() != 1) {
            state.SkipWithError("does not load");
            return;
        }
        state.SetLabel(graphicsApiName(window.rendererInterface()->graphicsApi()).toStdString());
        frames.clear();
        swaps = 0;
        const double cpu0 = bench::cpuSeconds();
        const Clock::time_point t0 = Clock::now();
        bench::runEventLoop(kPlayback);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = bench::cpuSeconds() - cpu0;
        state.SetIterationTime(wall);
        state.counters["cpu_pct"] = 100 * cpu / wall;
        state.counters["fps"] = frames.count() / wall;
        state.counters["frames_pct"] = interval > 0 ? 100 * frames.count() * interval / (1000 * wall) : 0;
        state.counters["swaps_per_s"] = swaps / wall;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ANIGIF_QML_IMPORT_DIR));
    const std::filesystem::path data = BENCH_DATA_DIR;
    std::vector<std::unique_ptr<Case>> cases;
    const QString platform = QGuiApplication::platformName();
    for (const auto& [name, width, height, scale] :
         {std::tuple{"sprites", 250, 250, 1.0}, std::tuple{"photo", 1000, 800, 1.0},
          std::tuple{"photo", 1000, 800, 1.5}}) {
        const std::filesystem::path file = data / (std::string(name) + ".gif");
        if (!std::filesystem::exists(file)) {
            std::fprintf(stderr, "bench_anigif_quick_cost: %s missing; run bench/make-gifs\n", file.c_str());
            continue;
        }
        const QSize size(static_cast<int>(width * scale), static_cast<int>(height * scale));
        const std::string suffix = std::string(name) + (scale == 1.0 ? "/unscaled" : "/stretched");
        for (const auto& [player, label] :
             {std::pair{Player::AniGif, "/anigif/"}, std::pair{Player::AnimatedImage, "/animatedimage/"},
              std::pair{Player::AnimatedImageUncached, "/animatedimage-nocache/"}}) {
            const Case& c = *cases.emplace_back(std::make_unique<Case>(Case{file.string(), size, player}));
            benchmark::RegisterBenchmark((platform.toStdString() + label + suffix).c_str(), playback, std::cref(c),
                                         std::ref(engine))
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
