#pragma once
// The fixture of the Form1 tests: the window driven through its real widgets
// on the offscreen platform, with the virtual-clock scheduler, a recorder for
// message boxes and scripted dialogs.

#define QTEST_QPA_MOUSE_HANDLING // mouse events go through the window, as the user's would

#include "main/form1.h"

#include "charart/box_text.h"
#include "core/time/manual_scheduler.h"
#include "main/picture_box.h"
#include "platform/pictures/image_pixels.h"
#include "platform/test_support/recording_message_boxes.h"
#include "platform/test_support/scripted_file_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Failures show the text, not its UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace platform {
inline void PrintTo(const RecordingMessageBoxes::Shown& shown, std::ostream* out)
{
    *out << '{' << shown.title.toStdString() << ", " << shown.text.toStdString() << '}';
}
} // namespace platform

namespace vexmoro {

using namespace std::chrono_literals;
using Shown = platform::RecordingMessageBoxes::Shown;

constexpr QRgb kBlue = 0xFF0000FFu;
const Shown kMissingStartPicture{QStringLiteral("提示"), QStringLiteral("错误:53\r\n无效图片,请放入正确的图片文件")};

// A picture whose every box looks different: grey levels running across and down.
inline QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = (x * 7 + y * 13) % 256;
            image.setPixel(x, y, qRgb(v, (v + 60) % 256, 255 - v));
        }
    return image;
}

// Text1 as the preview should read for this box of this picture (Qt gives the
// lines back ending in LF).
inline QString preview(const QImage& picture, const charart::Box& box)
{
    return QString::fromLatin1(charart::convertBoxText(platform::ImagePixels(picture), box, 1))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Twips at 96 dpi, the offscreen platform's.
inline QRect pixels(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

// Why a control's text does not show whole inside the part of its designed
// rectangle that the window shows (the status line reaches past the window's
// bottom edge); empty when it does. Each kind of control is asked for the room
// it leaves its text, the way it draws it.
inline std::string misfit(QWidget* control, const QRect& designed)
{
    const QFontMetrics metrics(control->font());
    const QRect shown = designed.intersected(control->parentWidget()->rect()).translated(-designed.topLeft());
    const auto outside = [](const QRect& text, const QRect& room) {
        if (room.contains(text))
            return std::string();
        return "text " + std::to_string(text.width()) + "x" + std::to_string(text.height()) + " at "
               + std::to_string(text.x()) + "," + std::to_string(text.y()) + " in room " + std::to_string(room.width())
               + "x" + std::to_string(room.height()) + " at " + std::to_string(room.x()) + ","
               + std::to_string(room.y());
    };
    QStyle* style = control->style();
    if (auto* label = qobject_cast<QLabel*>(control)) {
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        return outside(metrics.boundingRect(shown, flags, label->text()), shown);
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = shown;
        option.text = button->text();
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return outside(metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, button->text()), room);
    }
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.rect = shown;
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        return outside(title, shown);
    }
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(field);
        option.rect = shown;
        option.lineWidth = field->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
        const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &option, field);
        if (metrics.height() > room.height())
            return "text " + std::to_string(metrics.height()) + " high in room " + std::to_string(room.height());
        if (field->objectName() == QLatin1String("Text2"))
            return {}; // a path scrolls, as designed
        // A field scrolls its text when it does not fit: with the cursor at the
        // end the start has moved left. Qt scrolls as it paints.
        field->setCursorPosition(0);
        field->grab();
        const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        field->end(false);
        field->grab();
        const int end = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        if (end - start != metrics.horizontalAdvance(field->text()))
            return "text scrolled by " + std::to_string(metrics.horizontalAdvance(field->text()) - (end - start));
        return {};
    }
    return "no text to check";
}

class Form1Test : public ::testing::Test {
protected:
    void start(const QString& programFolder, const QString& pictureFile = QString())
    {
        messages.shown.clear();
        form =
            std::make_unique<Form1>(Form1Services{scheduler, messages, dialogs, [this] { ++popups; }}, programFolder);
        form->Load(pictureFile);
        // The window fits itself once it is on the screen and its frame is known.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Start-up in an empty folder, where "1.jpg" is missing.
    void startWithoutPicture()
    {
        start(folder.path());
        ASSERT_EQ(messages.shown, std::vector<Shown>{kMissingStartPicture});
        messages.shown.clear();
    }

    template <class Widget> Widget* control(const char* name)
    {
        auto* widget = form->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    PictureBox* picture1() { return dynamic_cast<PictureBox*>(control<QWidget>("Picture1")); }
    QString text(const char* name) { return control<QLineEdit>(name)->text(); }
    QString caption(const char* name) { return control<QLabel>(name)->text(); }
    QString text1() { return control<QPlainTextEdit>("Text1")->toPlainText(); }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    void menu(const char* name) { control<QAction>(name)->trigger(); }
    void type(const char* name, const QString& text)
    {
        QLineEdit* field = control<QLineEdit>(name);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    QString save(const char* name, const QImage& picture)
    {
        const QString path = folder.filePath(QLatin1String(name));
        EXPECT_TRUE(picture.save(path)) << name;
        return path;
    }
    void open(const QString& path)
    {
        dialogs.nextAnswer = path;
        menu("Menu_open");
    }
    // A file dragged over the window to `at` (window coordinates) and dropped
    // there, as a file manager does it. Qt hands a drag to the deepest control
    // at the point that takes drops, or to its nearest ancestor that does; so
    // does this. False when nothing took the drag.
    bool drop(const QString& path, QPoint at)
    {
        QWidget* target = form->childAt(at);
        while (target != nullptr && !target->isWindow() && !target->acceptDrops())
            target = target->parentWidget();
        if (target == nullptr || !target->acceptDrops())
            return false;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        data.setText(QUrl::fromLocalFile(path).toString());
        const QPoint local = target->mapFrom(form.get(), at);
        QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        scheduler.advance(0ms); // the picture opens once the drop is over
        return dropped.isAccepted();
    }
    QPoint centreOf(const char* name)
    {
        QWidget* widget = control<QWidget>(name);
        return widget->mapTo(form.get(), widget->rect().center());
    }
    // The two ways a picture is opened from the running window.
    enum class Opening { Menu, Drop };
    void openBy(Opening way, const QString& path)
    {
        if (way == Opening::Menu)
            open(path);
        else
            EXPECT_TRUE(drop(path, centreOf("Picture1")));
    }
    int outerHeight() { return form->frameGeometry().height(); }

    QTemporaryDir folder;
    core::ManualScheduler scheduler;
    platform::RecordingMessageBoxes messages;
    platform::ScriptedFileDialogs dialogs;
    int popups = 0;
    std::unique_ptr<Form1> form;
};

} // namespace vexmoro
