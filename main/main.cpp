#include "main/form1.h"
#include "platform/file_dialogs.h"
#include "platform/message_boxes.h"
#include "platform/qt_scheduler.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Declared before the window, which cancels its timer when destroyed.
    platform::QtScheduler scheduler;
    platform::QtMessageBoxes messages;
    platform::QtFileDialogs dialogs;
    vexmoro::Form1 form({scheduler, messages, dialogs, {}}, QCoreApplication::applicationDirPath());
    form.Load();
    // Ends when no window is left: closing the main window before the popup
    // shows ends the program.
    return QApplication::exec();
}
