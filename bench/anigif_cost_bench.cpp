// What playing an animation costs the machine: CPU time (getrusage, user and
// system, the whole process) per second of real-time playback on Qt's
// offscreen platform, for the control's widget against a QLabel showing a
// QMovie without and with its frame cache, in the same run. The GIFs are the
// ones bench/make-gifs writes:
//   sprites  250 x 250, transparent sprites over a composite, at its own
//            delays (40 ms; the widget's MinFrameDelay is lowered to 10 so
//            that it keeps them, like QMovie)
//   photo    1000 x 800, full opaque frames, stretched 1.5x to 1500 x 1200
//            (QMovie through its scaled size)
// A third player gives the floor: an empty widget repainted at the GIF's
// frame rate by a Qt timer, what any Qt widget pays for its repaints.
//   popup    the popup's own GIF (assets/popup.gif), unscaled
// Each case plays 2 s unmeasured (decoding, QMovie's cache), then 10 s
// measured. Counters: cpu_pct (percent of one core), fps (frames advanced per
// second), frames_pct (frames advanced against those the GIF's delays ask for
// in that time, raised to the 10 ms minimum delay) and paints_per_s (paint
// events that reached the widget).

#include "anigif/control/uc_ani_gif.h"
#include "bench/playback_measure.h"
#include "library/ani_gif_widget_p.h"
#include "platform/event_loop/qt_scheduler.h"
#include "platform/widgets/message_boxes.h"

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::askedIntervalMs;
using bench::cpuSeconds;
using bench::runEventLoop;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kWarmUp = 2s;
constexpr auto kPlayback = 10s;

enum class Player { Widget, MovieUncached, MovieCached, EmptyRepaint };

struct Case {
    std::string file;
    double scale;
    Player player;
};

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Paints nothing, so only Qt's own repaint remains.
class EmptyWidget final : public QWidget {
public:
    EmptyWidget() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

// The player shown and started; frames counts every frame advance.
std::unique_ptr<QWidget> startPlayer(const Case& c, core::Scheduler& scheduler, platform::MessageBoxes& messages,
                                     int& frames)
{
    QMovie probe(QString::fromStdString(c.file));
    probe.jumpToFrame(0);
    const QSize size = (QSizeF(probe.currentImage().size()) * c.scale).toSize();
    switch (c.player) {
    case Player::Widget: {
        std::unique_ptr<anigif::AniGifWidget> widget(anigif::AniGifWidgetPrivate::create(scheduler, messages));
        QObject::connect(widget.get(), &anigif::AniGifWidget::frameChanged, [&frames] { ++frames; });
        widget->setMinFrameDelay(10);
        widget->show();
        // Stretch 1 fits the picture to the widget: the widget is the scaled extent.
        widget->resize(size);
        if (!widget->loadFile(QString::fromStdString(c.file)))
            return nullptr;
        return widget;
    }
    case Player::EmptyRepaint: {
        auto widget = std::make_unique<EmptyWidget>();
        widget->resize(size);
        widget->show();
        auto* timer = new QTimer(widget.get());
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, widget.get(), [w = widget.get(), &frames] {
            ++frames;
            w->repaint();
        });
        // At the rate the GIF's frames ask for, as the players repaint.
        timer->start(static_cast<int>(std::lround(askedIntervalMs(c.file))));
        return widget;
    }
    case Player::MovieUncached:
    case Player::MovieCached:
        break;
    }
    auto label = std::make_unique<QLabel>();
    auto* movie = new QMovie(QString::fromStdString(c.file), {}, label.get());
    movie->setCacheMode(c.player == Player::MovieCached ? QMovie::CacheAll : QMovie::CacheNone);
    QObject::connect(movie, &QMovie::frameChanged, [&frames] { ++frames; });
    if (c.scale != 1.0)
        movie->setScaledSize(size);
    label->setMovie(movie);
    label->resize(size);
    label->show();
    movie->start();
    return label;
}

void playback(benchmark::State& state, const Case& c)
{
    const double interval = askedIntervalMs(c.file);
    platform::QtScheduler scheduler;
    platform::QtMessageBoxes messages;
    for (auto _ : state) {
        int frames = 0;
        const std::unique_ptr<QWidget> player = startPlayer(c, scheduler, messages, frames);
        if (!player) {
            state.SkipWithError("does not load");
            return;
        }
        PaintCounter counter;
        player->installEventFilter(&counter);
        runEventLoop(kWarmUp);
        frames = 0;
        counter.paints = 0;
        const double cpu0 = cpuSeconds();
        const Clock::time_point t0 = Clock::now();
        runEventLoop(kPlayback);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = cpuSeconds() - cpu0;
        state.SetIterationTime(wall);
        state.counters["cpu_pct"] = 100 * cpu / wall;
        state.counters["fps"] = frames / wall;
        state.counters["frames_pct"] = interval > 0 ? 100 * frames * interval / (1000 * wall) : 0;
        state.counters["paints_per_s"] = counter.paints / wall;
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const std::filesystem::path data = BENCH_DATA_DIR;
    std::vector<std::unique_ptr<Case>> cases;
    const std::filesystem::path popup = std::filesystem::path(BENCH_DATA_DIR) / ".." / ".." / "assets" / "popup.gif";
    for (const auto& [name, scale] : {std::pair{"sprites", 1.0}, std::pair{"photo", 1.5}, std::pair{"popup", 1.0}}) {
        const std::filesystem::path file = name == std::string("popup") ? popup : data / (std::string(name) + ".gif");
        if (!std::filesystem::exists(file)) {
            std::fprintf(stderr, "bench_anigif_cost: %s missing; run bench/make-gifs\n", file.c_str());
            continue;
        }
        const std::string suffix = std::string(name) + (scale == 1.0 ? "/unscaled" : "/stretched");
        for (const auto& [player, label] :
             {std::pair{Player::Widget, "widget/"}, std::pair{Player::MovieUncached, "qmovie-nocache/"},
              std::pair{Player::MovieCached, "qmovie-cacheall/"},
              std::pair{Player::EmptyRepaint, "qwidget-empty-repaint/"}}) {
            const Case& c = *cases.emplace_back(std::make_unique<Case>(Case{file.string(), scale, player}));
            benchmark::RegisterBenchmark((label + suffix).c_str(), playback, std::cref(c))
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
