/*
 * Implements the strip command. It loads the GIF through a RunTimeGif, then writes the control's
 * decoded frame strip as an index image, and each failure gets its own exit code.
 */
#include "tools/anigif/strip_command.h"

#include "tools/anigif/frame_image.h"
#include "tools/anigif/run_time_gif.h"
#include "tools/printable_text.h"

#include <string>

namespace vexmoro {

ExitCode runStrip(std::span<const std::string_view> args, std::FILE*, std::FILE* err)
{
    if (args.size() != 2)
        return ExitCode::Usage;
    const std::string name(args[0]);
    const std::string outName(args[1]);
    RunTimeGif gif;
    if (!gif.load(name, err))
        return ExitCode::InputUnreadable;
    // writeIndexImage returns an engaged optional holding the reason only when the write fails.
    if (const auto failure = writeIndexImage(*loadedGif(gif.control()).surfaces.strip, outName)) {
        std::fprintf(err, "anigif: %s: cannot write the file: %s\n", printable(outName).c_str(), failure->c_str());
        return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
}

} // namespace vexmoro
