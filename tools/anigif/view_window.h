#pragma once
// The window of `anigif view`: a GIF playing in the control's widget, a
// status line with CurrentFrame, Action and LoopsRemaining, and keys for the
// playback commands and the Stretch and Mirrored modes. The widget sits on a
// stage that follows the window's size and fits itself into it. The window
// owns its widgets; the scheduler and the message boxes are the caller's.

#include <QWidget>

#include <string>

class QLabel;

namespace platform {
class AniGifWidget;
class MessageBoxes;
class Scheduler;
} // namespace platform

namespace vexmoro {

class ViewWindow final : public QWidget {
public:
    ViewWindow(platform::Scheduler& scheduler, platform::MessageBoxes& messages);

    // Loads the GIF at its own size, playing; false when it does not load.
    // An address (http://, https://, file://) is read in the background, and
    // the status line tells how the read went.
    bool open(const std::string& utf8File);
    platform::AniGifWidget& gif() noexcept { return *m_gif; }
    QString statusText() const;

    // The keys, as the window's help line lists them.
    static const char* const kKeyHelp;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Offers the control the whole stage; it keeps what its Stretch mode draws.
    void fitToStage();
    bool openAddress(const std::string& url);
    void updateStatus();

    QWidget* m_stage;
    platform::AniGifWidget* m_gif;
    QLabel* m_status;
    QString m_remote; // how a remote read went, for the status line
};

} // namespace vexmoro
