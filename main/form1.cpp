#include "main/form1.h"

#include "charart/box_text.h"
#include "charart/export_text.h"
#include "charart/text_number.h"
#include "main/help_texts.h"
#include "main/picture_box.h"
#include "main/save_reason.h"
#include "platform/files/atomic_file.h"
#include "platform/pictures/image_pixels.h"
#include "platform/pictures/picture_file.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/message_boxes.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSize>
#include <QUrl>
#include <QWindow>

#include <string>

namespace vexmoro {
namespace {

using namespace std::chrono_literals;

constexpr core::Milliseconds kPopupDelay = 5000ms;
// Open refuses a picture box wider than this, border included.
constexpr int kMaxPictureBoxWidth = 800;
// What the box shrinks to when Open refuses a picture: an empty box near the
// start picture's size, so the window comes back from the refused width.
constexpr QSize kRefusedPictureBoxSize{334, 318};
// The longest preview made. Every whole picture the loader accepts stays far
// below it; a typed box beyond it is a slip that would stall the window for
// minutes and fill the memory.
constexpr std::int64_t kMaxPreviewBytes = 16 * 1024 * 1024;
// &HFF0000 in the platform's blue-green-red order.
constexpr QRgb kOutlineBlue = 0xFF0000FFu;

std::optional<std::int32_t> fieldNumber(const QLineEdit* field)
{
    return charart::textToInt32(field->text().toStdString());
}

// The one local file a drag carries, or empty: several files or a web
// address are not something Open could have chosen.
QString draggedFile(const QMimeData* data)
{
    const QList<QUrl> urls = data->urls();
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

// Takes a drag of one picture file as a copy: a file manager that was asked
// to move it would delete the user's file once it is dropped.
bool takeAsCopy(QDropEvent* event)
{
    if (draggedFile(event->mimeData()).isEmpty() || !(event->possibleActions() & Qt::CopyAction))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

// Text the program puts into a text box shows from its start, as the designed
// boxes show it: Qt leaves the cursor at the end, which scrolls the start of
// "1600" or of a long path out of a narrow box. Typing is left as it is.
void setTextFromStart(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
}

} // namespace

Form1::Form1(Form1Services services, const QString& programFolder)
    : m_services(std::move(services))
    , m_programFolder(programFolder)
{
    buildLayout();
    // A file dropped anywhere on the window is Open's, also over the text
    // fields, which would otherwise take it as text.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAcceptDrops(false);
    setAcceptDrops(true);
}

Form1::~Form1()
{
    for (const std::optional<core::TimerId>& timer : {m_Timer2, m_dropTimer})
        if (timer)
            m_services.scheduler.cancel(*timer);
}

void Form1::Load(const QString& pictureFile)
{
    m_Timer2 = m_services.scheduler.start(kPopupDelay, core::TimerRepeat::Once, [this] { Timer2_Timer(); });
    QString path = QDir::toNativeSeparators(m_programFolder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    show();
    if (pictureFile.isEmpty()) {
        setTextFromStart(m_Text2, path + QStringLiteral("1.jpg"));
        LoadPictureFile();
    } else {
        openPicture(QFileInfo(pictureFile).absoluteFilePath());
    }
    FitWindow();
    convertAndAdvance(m_loadCursor);
}

void Form1::LoadPictureFile()
{
    // A transparent picture is composed over the box's background as it
    // loads, so the art is made of what the user sees.
    const platform::PictureLoad load = platform::loadPictureFile(m_Text2->text(), m_Picture1->background());
    if (!load.ok()) {
        showMessage(QStringLiteral("提示"),
                    QStringLiteral("错误:%1\r\n无效图片,请放入正确的图片文件").arg(load.errorNumber()));
        return;
    }
    m_Picture1->setPicture(load.picture);
    m_Label7->setText(QString::number(m_Picture1->scaleWidth()));
    m_Label7->adjustSize();
    m_Label8->setText(QString::number(m_Picture1->scaleHeight()));
    m_Label8->adjustSize();
}

void Form1::FitWindow()
{
    // Before a window manager has framed the window its outer size is its
    // inner one, and the fit would widen it by the frame.
    QWindow* window = windowHandle();
    if (window == nullptr || !window->isExposed()) {
        m_fitPending = true;
        if (window != nullptr)
            window->installEventFilter(this);
        return;
    }
    // Form1.Width / TwipsPerPixelX is the window's outer width in pixels, so
    // the whole routine can work in pixels: the window grows to leave 10
    // pixels beside Text1 and Picture1 and 50 below Picture1, never shrinks.
    const QRect outer = frameGeometry();
    const QSize frame = outer.size() - size();
    int outerWidth = outer.width();
    if (m_Text1->width() + 10 >= outerWidth)
        outerWidth = m_Text1->width() + 10;
    if (m_Picture1->width() + 10 >= outerWidth)
        outerWidth = m_Picture1->width() + 10;
    int outerHeight = outer.height();
    const int pictureBottom = m_Picture1->y() + m_Picture1->height() + 50;
    if (pictureBottom >= outerHeight)
        outerHeight = pictureBottom;
    const QSize wanted = QSize(outerWidth, outerHeight) - frame;
    if (wanted != size())
        setFixedSize(wanted);
}

void Form1::ConvertBox(const charart::Box& box, std::int32_t step)
{
    std::string text;
    {
        // Let go of the surface before drawing on it, so it is not copied.
        const platform::ImagePixels pixels(m_Picture1->surface());
        text = charart::convertBoxText(pixels, box, step);
    }
    m_Picture1->drawBoxOutline(box.x0, box.y0, box.x1, box.y1, kOutlineBlue);
    m_Text1->setPlainText(QString::fromLatin1(text));
}

void Form1::convertAndAdvance(charart::BoxCursor& cursor)
{
    const std::optional<std::int32_t> w = fieldNumber(m_Text3);
    const std::optional<std::int32_t> h = fieldNumber(m_Text4);
    const std::int32_t step = m_HScroll2->value();
    const std::optional<charart::Box> box = w && h ? cursor.box(*w, *h) : std::nullopt;
    if (!box || charart::boxTextLength(*box, step) > kMaxPreviewBytes) {
        showMessage(QStringLiteral("无效"), QStringLiteral("观察框大小超出范围,请输入较小的宽度和高度"));
        return;
    }
    m_Picture1->Cls();
    ConvertBox(*box, step);
    // Stays put only after some two thousand million presses with width 0.
    cursor.advance(*w, *h, m_Picture1->scaleWidth(), m_Picture1->scaleHeight());
}

void Form1::showMessage(const QString& title, const QString& text)
{
    m_services.messages.show(this, title, text);
}

void Form1::Command1_Click()
{
    m_Picture1->setVisible(!m_Picture1->isVisible());
}

void Form1::Command2_Click()
{
    setTextFromStart(m_Text3, m_Label7->text());
    setTextFromStart(m_Text4, m_Label8->text());
    m_Picture1->hide();
    convertAndAdvance(m_command2Cursor);
}

void Form1::Command3_Click()
{
    setTextFromStart(m_Text3, m_Label7->text());
    setTextFromStart(m_Text4, m_Label8->text());
}

void Form1::Command4_Click()
{
    convertAndAdvance(m_command4Cursor);
}

void Form1::Menu_open_Click()
{
    const QString fileName = m_services.dialogs.openFileName(this, QString());
    if (fileName.isEmpty())
        return;
    openPicture(fileName);
}

void Form1::openPicture(const QString& fileName)
{
    setTextFromStart(m_Text2, QDir::toNativeSeparators(fileName));
    LoadPictureFile();
    m_Picture1->hide();
    if (m_Picture1->width() > kMaxPictureBoxWidth) {
        m_Picture1->setPicture(QImage());
        m_Picture1->resize(kRefusedPictureBoxSize);
        m_Picture1->show();
        showMessage(QStringLiteral("无效"), QStringLiteral("图片大小超出范围"));
        return;
    }
    m_Picture1->show();
}

void Form1::Menu_Save_Click()
{
    const QString fileName = m_services.dialogs.saveFileName(this, QStringLiteral("(*.TXT)|*.txt"));
    if (fileName.isEmpty())
        return;
    // Timer1 would be switched off here; it never runs (see buildLayout).
    m_Picture1->Cls();
    m_services.scheduler.yield(); // lets the picture repaint without the outline
    const std::int32_t step = m_HScroll2->value();
    std::string text;
    {
        const platform::ImagePixels pixels(m_Picture1->surface());
        text = charart::exportText(pixels, m_Picture1->scaleWidth(), m_Picture1->scaleHeight(), step);
    }
    if (const auto failure = platform::writeFileAtomically(fileName, QByteArray::fromStdString(text))) {
        showMessage(QStringLiteral("提示"), QStringLiteral("无法保存文件 %1\r\n%2")
                                                .arg(QDir::toNativeSeparators(fileName), saveFailureReason(*failure)));
        return;
    }
    showMessage(QStringLiteral("提示"), QStringLiteral("完成"));
}

void Form1::guanca_Click()
{
    m_Frame1->setVisible(!m_Frame1->isVisible());
}

void Form1::close_Click()
{
    m_Frame2->setVisible(!m_Frame2->isVisible());
}

void Form1::Menu_About_Click()
{
    showMessage(QStringLiteral("VexmoroV2.0"), aboutText());
}

void Form1::Menu_hlep_Click()
{
    showMessage(QStringLiteral("Hlep"), helpText());
}

void Form1::Timer2_Timer()
{
    m_Timer2.reset(); // a one-shot timer: it is off now
    if (m_services.showPopup)
        m_services.showPopup();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (m_fitPending && watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        m_fitPending = false;
        watched->removeEventFilter(this);
        FitWindow();
        return false;
    }
    if ((watched == m_Text3 || watched == m_Text4) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FitWindow();
            return true; // swallowed: nothing is typed
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        FitWindow();
}

void Form1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Restoring keeps the size, so Qt sends no resize; the window still refits.
    if (event->type() == QEvent::WindowStateChange
        && (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized)
        && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        FitWindow();
}

void Form1::dragEnterEvent(QDragEnterEvent* event)
{
    takeAsCopy(event);
}

void Form1::dragMoveEvent(QDragMoveEvent* event)
{
    takeAsCopy(event);
}

void Form1::dropEvent(QDropEvent* event)
{
    if (!takeAsCopy(event))
        return;
    const QString fileName = draggedFile(event->mimeData());
    if (m_dropTimer)
        m_services.scheduler.cancel(*m_dropTimer);
    m_dropTimer = m_services.scheduler.start(0ms, core::TimerRepeat::Once, [this, fileName] {
        m_dropTimer.reset();
        openPicture(fileName);
    });
}

} // namespace vexmoro
