#include "tools/anigif/strip_command.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "tools/anigif/frame_image.h"
#include "tools/anigif/gif_file.h"

#include <string>

namespace vexmoro {

ExitCode runStrip(std::span<const std::string_view> args, std::FILE*, std::FILE* err)
{
    if (args.size() != 2)
        return ExitCode::Usage;
    const std::string name(args[0]);
    const std::string outName(args[1]);
    const std::optional<anigif::ParsedGif> gif = parseGifFile(name, err);
    if (!gif || !fitsSurfaceBudget(name, *gif, 0, err))
        return ExitCode::InputUnreadable;
    // A run-time load that decodes every frame at once; the strip needs no client area.
    anigif::MemoryHost host(true, {0, 0}, anigif::kWhite);
    anigif::ucAniGIF control(host);
    host.attach(&control);
    control.setDelayAnimation(0);
    if (!control.LoadAnimatedGIF_File(name)) {
        std::fprintf(err, "anigif: %s: the GIF does not load\n", name.c_str());
        return ExitCode::InputUnreadable;
    }
    if (const auto failure = writeIndexImage(*control.loadedGif().surfaces.strip, outName)) {
        std::fprintf(err, "anigif: %s: cannot write the file: %s\n", outName.c_str(), qPrintable(*failure));
        return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
}

} // namespace vexmoro
