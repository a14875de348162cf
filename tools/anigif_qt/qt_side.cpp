/*
 * Dispatches on the name in arguments[0]. View goes to runView; every other name goes to runPlay
 * with loadRemote. Each gets the words after the name.
 */
#include "tools/anigif_qt/qt_side.h"

#include "tools/anigif/play_command.h"
#include "tools/anigif_qt/play_remote.h"
#include "tools/anigif_qt/view_command.h"

namespace vexmoro {

ExitCode runQtSide(std::span<const std::string_view> arguments, std::FILE* out, std::FILE* err)
{
    const std::span<const std::string_view> args = arguments.subspan(1);
    if (arguments[0] == "view")
        return runView(args, out, err);
    return runPlay(args, out, err, loadRemote);
}

} // namespace vexmoro
