#include "main/form1.h"
#include "platform/chinese_ui.h"
#include "platform/file_dialogs.h"
#include "platform/message_boxes.h"
#include "platform/qt_scheduler.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt has taken its own options out; what is left is at most the picture to open.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() > 1) {
        std::fputs("usage: vexmoro [PICTURE]\n", stderr);
        return 2;
    }
    platform::setUpChineseUi(app);
    // Lets a desktop match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VEXMORO_APP_ID));
    // Declared before the window, which cancels its timers when destroyed.
    platform::QtScheduler scheduler;
    platform::QtMessageBoxes messages;
    platform::QtFileDialogs dialogs;
    vexmoro::Form1 form({scheduler, messages, dialogs, {}}, QCoreApplication::applicationDirPath());
    form.Load(arguments.value(0));
    // Ends when no window is left: closing the main window before the popup
    // shows ends the program.
    return QApplication::exec();
}
