#pragma once
// Form2, the popup: a borderless, topmost window at the lower right corner of
// the screen that rises into view, plays the program's animation (restored
// from its saved settings), opens the advertised page when the animation is
// clicked, and fades out when its close picture is clicked. Its controls are
// owned by the window; the services are the program's and outlive it.

#include "core/time/scheduler.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace anigif {
class AniGifWidget;
} // namespace anigif

namespace platform {
class MessageBoxes;
class UrlOpener;
} // namespace platform

namespace vexmoro {

struct Form2Services {
    core::Scheduler& scheduler;
    platform::MessageBoxes& messages;
    platform::UrlOpener& urls;
};

// The page a click on the animation opens.
QUrl advertisedPage();

// Where the window's top left corner goes so that its lower right corner
// meets the lower right corner of the whole screen (not its free area).
QPoint popupPosition(const QRect& screen, QSize window);

// Makes, loads and shows the popup as a window of its own, which deletes itself
// once closed. It keeps the program running while it is open, also after the
// main window has closed: the program ends when its last window closes.
class Form2;
Form2* showPopup(Form2Services services);

enum class HideEffect : std::int16_t { None = 0, Fade = 1, SlideDown = 2 };

class Form2 final : public QWidget {
public:
    explicit Form2(Form2Services services, QWidget* parent = nullptr);
    ~Form2() override;

    // Placement, topmost, the first visible row, and the reveal timer.
    void Load();
    // Shows the window, which stays transparent until its first picture is
    // painted on the screen.
    void showOnceDrawn();
    void RunHideEffect(HideEffect mode);

    // The rows now visible: RevealEdge (at least 0) to the band's lower edge.
    QRect visibleBand() const;
    std::int16_t RevealEdge() const noexcept { return m_RevealEdge; }
    anigif::AniGifWidget& ucAniGIF1() noexcept { return *m_ucAniGIF1; }
    QWidget& Picture1() noexcept { return *m_Picture1; }

protected:
    // Unload: the fade, then the window goes.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Timer1_Timer();
    void ucAniGIF1_Click();
    void setBand();

    Form2Services m_services;
    anigif::AniGifWidget* m_ucAniGIF1;
    QWidget* m_Picture1;
    std::optional<core::TimerId> m_Timer1;
    std::int32_t m_bandWidth = 0;  // W
    std::int32_t m_bandBottom = 0; // H
    std::int16_t m_RevealEdge = 0;
    std::int16_t m_RevealStep = 10;
    std::int16_t m_FadeDelay = 10;
    bool m_unloading = false;
};

} // namespace vexmoro
