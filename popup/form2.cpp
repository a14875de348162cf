#include "popup/form2.h"
#include "popup/popup_window_hints.h"

#include "anigif/control/uc_ani_gif.h"
#include "library/ani_gif_widget_p.h"
#include "platform/settings/property_bag_file.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/program_icon.h"
#include "platform/widgets/screen_twips.h"
#include "platform/widgets/url_opener.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWindow>

#include <algorithm>

namespace vexmoro {
namespace {

using namespace std::chrono_literals;

// The designed window and controls, in twips.
constexpr int kWindowWidth = 3795;
constexpr int kWindowHeight = 3780;
constexpr QPoint kPicture1At{3480, 110};
constexpr int kAnimationSide = 3750;

// The close picture: a button drawn as its picture alone, so that it takes
// clicks, Space and a screen reader's press as any button does.
class ClosePicture final : public QAbstractButton {
public:
    ClosePicture(const QPixmap& picture, QWidget* parent)
        : QAbstractButton(parent)
        , m_picture(picture)
    {
        setFocusPolicy(Qt::TabFocus);
    }

    QSize sizeHint() const override { return m_picture.size(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

private:
    QPixmap m_picture;
};

// The animation as a screen reader sees it: a link that opens the page when
// pressed, as Return does.
class AnimationLink final : public QAccessibleWidget {
public:
    explicit AnimationLink(QWidget* animation)
        : QAccessibleWidget(animation, QAccessible::Link)
    {
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != pressAction())
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &press);
    }
};

QAccessibleInterface* popupAccessibility(const QString&, QObject* object)
{
    auto* widget = qobject_cast<anigif::AniGifWidget*>(object);
    if (widget == nullptr || dynamic_cast<Form2*>(widget->parentWidget()) == nullptr)
        return nullptr;
    return new AnimationLink(widget);
}

// Installed once, before the first animation exists: an interface made
// without the factory would be kept for the widget's whole life.
Form2Services withPopupAccessibility(Form2Services services)
{
    static const bool installed = (QAccessible::installFactory(popupAccessibility), true);
    Q_UNUSED(installed);
    return services;
}

bool activates(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace

QUrl advertisedPage()
{
    return QUrl(QStringLiteral("https://www.vexmoro.com/?formType=20"));
}

Form2* showPopup(Form2Services services)
{
    auto* popup = new Form2(services);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->Load();
    keepOffTaskBar(*popup);
    popup->showOnceDrawn();
    return popup;
}

QPoint popupPosition(const QRect& screen, QSize window)
{
    return {screen.x() + screen.width() - window.width(), screen.y() + screen.height() - window.height()};
}

Form2::Form2(Form2Services services, QWidget* parent)
    : QWidget(parent, popupWindowFlags(popupDesktop()))
    , m_services(withPopupAccessibility(services))
    , m_ucAniGIF1(anigif::AniGifWidgetPrivate::create(services.scheduler, services.messages, this))
{
    setWindowTitle(QStringLiteral("Form1")); // never visible: the window has no caption bar
    // Never seen on the window itself, but its message boxes show it.
    setWindowIcon(platform::programIcon());
    // Qt leaves tool windows out when it decides that the last window has
    // closed; the popup counts as a window of the program.
    setAttribute(Qt::WA_QuitOnClose);
    // It rises beside what the user is doing: the keyboard stays where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    const platform::TwipsPerPixel tpp = platform::screenTwipsPerPixel(*this);
    // The band's extent: whole twips over whole twips per pixel, as the region works in pixels.
    m_bandWidth = kWindowWidth / std::max(1, qRound(tpp.x));
    m_bandBottom = kWindowHeight / std::max(1, qRound(tpp.y));
    setFixedSize(m_bandWidth, m_bandBottom);

    m_ucAniGIF1->setObjectName(QStringLiteral("ucAniGIF1"));
    m_ucAniGIF1->setGeometry(0, 0, qRound(kAnimationSide / tpp.x), qRound(kAnimationSide / tpp.y));
    // The control is restored from the settings saved with the window, which carry its GIF.
    QFile saved(QStringLiteral(":/popup.bag"));
    if (saved.open(QIODevice::ReadOnly)) {
        const auto bag = platform::deserializePropertyBag(saved.readAll());
        if (const auto* settings = std::get_if<anigif::PropertyBag>(&bag))
            m_ucAniGIF1->control().ReadProperties(*settings);
    }
    connect(m_ucAniGIF1, &anigif::AniGifWidget::clicked, this, [this] { ucAniGIF1_Click(); });
    // From the keyboard Return opens the page as a click does.
    m_ucAniGIF1->setFocusPolicy(Qt::TabFocus);
    m_ucAniGIF1->installEventFilter(this);
    m_ucAniGIF1->setAccessibleName(QStringLiteral("打开网页"));
    m_ucAniGIF1->setAccessibleDescription(advertisedPage().toString());

    auto* picture1 = new ClosePicture(QPixmap(QStringLiteral(":/close.bmp")), this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setAccessibleName(QStringLiteral("关闭"));
    picture1->setAccessibleDescription(QStringLiteral("关闭此窗口"));
    connect(picture1, &QAbstractButton::clicked, this, [this] { close(); });
    picture1->move(qRound(kPicture1At.x() / tpp.x), qRound(kPicture1At.y() / tpp.y));
    picture1->adjustSize();
    picture1->raise(); // above the animation, so it stays clickable
    m_Picture1 = picture1;
    setTabOrder(m_ucAniGIF1, m_Picture1);
}

Form2::~Form2()
{
    if (m_Timer1)
        m_services.scheduler.cancel(*m_Timer1);
}

void Form2::Load()
{
    m_RevealStep = 10;
    m_FadeDelay = 10;
    const QScreen* screen = this->screen();
    if (screen)
        move(popupPosition(screen->geometry(), size()));
    m_RevealEdge = static_cast<std::int16_t>(m_bandBottom - 1);
    setBand();
    m_Timer1 = m_services.scheduler.start(10ms, core::TimerRepeat::Repeat, [this] { Timer1_Timer(); });
}

void Form2::showOnceDrawn()
{
    // A compositor shows a mapped window at once, before Qt has painted it:
    // black, at full size. Transparent until its first picture is on the screen.
    setWindowOpacity(0.0);
    winId();
    windowHandle()->installEventFilter(this);
    show();
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ucAniGIF1 && activates(event)) {
        ucAniGIF1_Click();
        return true;
    }
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        // Queued: Qt paints and flushes the window when it has handled this event.
        QMetaObject::invokeMethod(
            this, [this] { setWindowOpacity(1.0); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::Timer1_Timer()
{
    m_RevealEdge = static_cast<std::int16_t>(m_RevealEdge - m_RevealStep);
    if (m_RevealEdge <= 0 && m_Timer1) {
        m_services.scheduler.cancel(*m_Timer1);
        m_Timer1.reset();
    }
    setBand();
}

QRect Form2::visibleBand() const
{
    // Rows between the edge and the band's bottom, whichever is higher, cut to the window.
    const int top = std::min<int>(m_RevealEdge, m_bandBottom);
    const int bottom = std::max<int>(m_RevealEdge, m_bandBottom);
    return QRect(0, top, m_bandWidth, bottom - top).intersected(rect());
}

void Form2::setBand()
{
    // The cut-away part shows nothing and takes no clicks. An empty mask would
    // mean no mask at all, so an empty band hides a single pixel off the window.
    const QRect band = visibleBand();
    setMask(band.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(band));
}

void Form2::RunHideEffect(HideEffect mode)
{
    switch (mode) {
    case HideEffect::None:
        return;
    case HideEffect::Fade:
        for (int alpha = 255; alpha >= 10; alpha -= 10) {
            setWindowOpacity(alpha / 255.0);
            m_services.scheduler.yield();
            m_services.scheduler.sleep(std::chrono::milliseconds(m_FadeDelay));
        }
        return;
    case HideEffect::SlideDown:
        while (m_bandBottom > m_RevealEdge) {
            m_RevealEdge = static_cast<std::int16_t>(m_RevealEdge + m_RevealStep);
            setBand();
            m_services.scheduler.sleep(std::chrono::milliseconds(m_RevealStep));
        }
        return;
    }
}

void Form2::closeEvent(QCloseEvent* event)
{
    // A second close during the fade (its yields let clicks in) waits for the first.
    if (m_unloading) {
        event->ignore();
        return;
    }
    m_unloading = true;
    RunHideEffect(HideEffect::Fade);
    event->accept();
}

void Form2::ucAniGIF1_Click()
{
    if (!m_services.urls.open(advertisedPage()))
        m_services.messages.show(this, QStringLiteral("提示"),
                                 QStringLiteral("无法打开网页：") + advertisedPage().toString());
}

} // namespace vexmoro
