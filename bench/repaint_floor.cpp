// The floor of any Qt widget playing a GIF: a window whose widget repaints
// the rectangles the control repaints, at the times it repaints them, and
// draws nothing. bench/whole-programs runs it beside `anigif view` and a
// QLabel with a QMovie, as whole processes on the same desktop.
//   bench_repaint_floor GIF
// The schedule comes from the control itself, played once round the GIF on
// a MemoryHost's virtual clock with the view's defaults; it is then replayed
// for ever, each repaint due a recorded interval after the previous one was
// due, so that late repaints never add up.

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Repaint {
    std::uint32_t afterMs; // after the previous repaint was due
    QRect area;
};

// One loop of the GIF's repaints, the whole first paint of the load left out;
// empty when the GIF does not load or does not animate.
std::vector<Repaint> recordRepaints(const char* file, QSize& extent)
{
    anigif::MemoryHost host(anigif::HostMode::Run, {0, 0}, anigif::kWhite);
    anigif::ucAniGIF control(host);
    // The control takes the GIF's extent, as the view's widget does.
    control.setStretch(static_cast<std::int32_t>(anigif::StretchMode::Natural));
    host.attach(&control);
    if (!control.LoadAnimatedGIF_File(file) || control.FrameCount() < 2)
        return {};
    extent = QSize(host.clientSize().width, host.clientSize().height);
    std::vector<Repaint> repaints;
    int paints = host.paintCount();
    std::uint32_t last = host.now();
    // A ms at a time, until as many repaints as frames (the loop is the schedule);
    // a minute of GIF time at most.
    for (int ms = 0; ms < 60'000 && repaints.size() < static_cast<std::size_t>(control.FrameCount()); ++ms) {
        host.advance(1);
        if (host.paintCount() == paints)
            continue;
        paints = host.paintCount();
        const anigif::Rect a = host.lastPaintedArea();
        repaints.push_back({host.now() - last, QRect(a.x, a.y, a.width, a.height)});
        last = host.now();
    }
    return repaints;
}

// Paints nothing over its whole area: only Qt's own repaint remains.
class EmptyWidget final : public QWidget {
public:
    EmptyWidget() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

class Replay final : public QObject {
public:
    Replay(QWidget& widget, std::vector<Repaint> repaints)
        : m_widget(widget)
        , m_repaints(std::move(repaints))
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Replay::tick);
        m_clock.start();
        armNext();
    }

private:
    void armNext()
    {
        m_dueMs += m_repaints[m_next].afterMs;
        m_timer.start(static_cast<int>(std::max<qint64>(0, m_dueMs - m_clock.elapsed())));
    }

    void tick()
    {
        m_widget.repaint(m_repaints[m_next].area);
        m_next = (m_next + 1) % m_repaints.size();
        // A repaint a whole interval late moves the schedule on.
        if (m_clock.elapsed() - m_dueMs > m_repaints[m_next].afterMs)
            m_dueMs = m_clock.elapsed();
        armNext();
    }

    QWidget& m_widget;
    const std::vector<Repaint> m_repaints;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_dueMs = 0;
    std::size_t m_next = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_repaint_floor GIF\n");
        return 2;
    }
    QSize extent;
    std::vector<Repaint> repaints = recordRepaints(argv[1], extent);
    if (repaints.empty()) {
        std::fprintf(stderr, "bench_repaint_floor: %s: no animation to follow\n", argv[1]);
        return 3;
    }
    EmptyWidget widget;
    widget.resize(extent);
    widget.show();
    Replay replay(widget, std::move(repaints));
    return app.exec();
}
