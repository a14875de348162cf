#include "main/form1.h"
#include "main/window_platform.h"
#include "platform/event_loop/qt_scheduler.h"
#include "platform/widgets/chinese_ui.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/program_icon.h"
#include "platform/widgets/url_opener.h"
#include "popup/form2.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// The manual page is rendered from this text at build time.
constexpr const char* kHelp =
    "usage: vexmoro [PICTURE]\n"
    "Opens the Vexmoro window, which turns a picture into character art: plain text in which\n"
    "every character stands for a small cell of the picture, chosen by the cell's brightness.\n"
    "The window, in Chinese, previews the art box by box, opens pictures and saves the whole\n"
    "picture as a text file; its popup plays an animated GIF. A picture dropped on the window\n"
    "opens as one chosen with Open does.\n"
    "  PICTURE          the picture to open at start, instead of the start-up picture 1.jpg\n"
    "                   in the program's own folder\n"
    "  -h, --help       print this help and exit\n"
    "Qt's own options, such as -platform NAME, are taken as well. On a Wayland session with\n"
    "XWayland the window runs as an X11 client (-platform xcb) unless -platform or\n"
    "QT_QPA_PLATFORM names another, so that the popup keeps its corner and stays on top.\n"
    "vexmoro-convert does the conversion without a window.\n"
    "Exit codes: 0 done, 2 usage error.\n";

bool asksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Before the application: help needs no display.
    if (asksForHelp(argc, argv)) {
        std::fputs(kHelp, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Qt reads its options from the arguments it is given, which must outlive it.
    std::vector<char*> qtArguments(argv, argv + argc);
    char platformOption[] = "-platform";
    char xcb[] = "xcb";
    if (vexmoro::choosesXcb({argv + 1, argv + argc}, vexmoro::sessionDisplays()))
        qtArguments.insert(qtArguments.begin() + 1, {platformOption, xcb});
    int qtArgumentCount = static_cast<int>(qtArguments.size());
    qtArguments.push_back(nullptr);
    QApplication app(qtArgumentCount, qtArguments.data());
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
