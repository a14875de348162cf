#include "main/form1.h"
#include "platform/widgets/chinese_ui.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/program_icon.h"
#include "platform/event_loop/qt_scheduler.h"
#include "platform/widgets/url_opener.h"
#include "popup/form2.h"

#include <QApplication>
#include <QIcon>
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
    // Every window and message box of the program carries its icon.
    QApplication::setWindowIcon(platform::programIcon());
    // Lets a desktop match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VEXMORO_APP_ID));
    // Declared before the windows, which cancel their timers when destroyed.
    platform::QtScheduler scheduler;
    platform::QtMessageBoxes messages;
    platform::QtFileDialogs dialogs;
    platform::DesktopUrlOpener urls;
    const auto showPopup = [&] { vexmoro::showPopup({scheduler, messages, urls}); };
    vexmoro::Form1 form({scheduler, messages, dialogs, showPopup}, QCoreApplication::applicationDirPath());
    form.Load(arguments.value(0));
    // Ends when no window is left, the popup included: closing the main window
    // before the popup shows ends the program.
    return QApplication::exec();
}
