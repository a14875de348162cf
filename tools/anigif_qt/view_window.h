#pragma once
// The window of `anigif view`: a GIF playing in the control's Qt widget, a
// two-line status (CurrentFrame, Action, LoopsRemaining; Stretch, Mirrored,
// the GIF's size and how large it shows, how a remote read went) and keys for
// the playback commands and the Stretch and Mirrored modes. The widget sits on
// a stage that follows the window's size and fits itself into it. The window
// opens no larger than the screen's free area and then changes size only when
// the user resizes it. It owns its widgets; the scheduler and the message
// boxes are the caller's.

#include "core/time/scheduler.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <optional>
#include <string>

class QLabel;

namespace anigif {
class AniGifWidget;
} // namespace anigif

namespace platform {
class MessageBoxes;
} // namespace platform

namespace vexmoro {

class ViewWindow final : public QWidget {
public:
    ViewWindow(core::Scheduler& scheduler, platform::MessageBoxes& messages);
    ~ViewWindow() override;
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    // Loads the GIF, playing, at its own size or scaled down to fit the
    // screen; false when it does not load. An address (http://, https://,
    // file://) is read in the background, and the status tells how the read went.
    bool open(const std::string& utf8File, std::FILE* reasons = stderr);
    // Opens the GIF as open does; when it does not load, writes why to err
    // and shows the same lines in the window, which then opens all the same
    // (from a launcher there is no terminal to read them in).
    bool openOrTellWhy(const std::string& utf8File, std::FILE* err);
    anigif::AniGifWidget& gif() noexcept { return *m_gif; }
    // The status, its two lines joined by '\n'.
    QString statusText() const;

    // The keys, as the window's help lines list them.
    static const char* const kKeyHelp;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Offers the control the whole stage; it keeps what its Stretch mode draws.
    void fitToStage();
    // Sizes the window around a stage for a picture of this size, shrunk
    // with its proportions kept where the screen's free area is smaller.
    void sizeAround(QSize picture);
    bool openAddress(const std::string& url);
    void updateStatus();
    // A new frame's status: at most one label update per kFrameStatusInterval,
    // the last frame's shown at the end of it.
    void updateStatusForFrame();

    core::Scheduler& m_scheduler;
    QWidget* m_stage;
    anigif::AniGifWidget* m_gif;
    QLabel* m_status;
    QString m_remote;    // how a remote read went, for the status
    QString m_notLoaded; // why a local file did not load, shown instead of the status
    bool m_fittedToScreen = false;
    core::Milliseconds m_statusShownAt{};
    std::optional<core::TimerId> m_frameStatusDue;
};

} // namespace vexmoro
