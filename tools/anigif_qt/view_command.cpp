#include "tools/anigif_qt/view_command.h"

#include "platform/event_loop/qt_scheduler.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/program_icon.h"
#include "tools/anigif/command_application.h"
#include "tools/anigif_qt/view_window.h"

#include <QApplication>
#include <QIcon>

#include <string>

namespace vexmoro {
namespace {

// Without any of these Qt would end the process when it finds no display.
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

ExitCode runView(std::span<const std::string_view> args, std::FILE*, std::FILE* err)
{
    if (args.size() != 1)
        return ExitCode::Usage;
    const std::string file(args[0]);
    if (!displayAvailable()) {
        std::fputs("anigif: view needs a display (DISPLAY or WAYLAND_DISPLAY)\n", err);
        return ExitCode::WriteFailed;
    }
    // The one command with windows: the application exists only while it runs.
    const CommandApplication<QApplication> app;
    QApplication::setWindowIcon(platform::programIcon());
    platform::QtScheduler scheduler;
    platform::QtMessageBoxes messages;
    ViewWindow window(scheduler, messages);
    const bool opened = window.openOrTellWhy(file, err);
    window.show();
    QApplication::exec();
    return opened ? ExitCode::Ok : ExitCode::InputUnreadable;
}

} // namespace vexmoro
