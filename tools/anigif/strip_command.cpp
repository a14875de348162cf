#include "tools/anigif/strip_command.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"

#include <fstream>
#include <string>

namespace vexmoro {

ExitCode runStrip(std::span<const std::string_view> args, std::FILE*, std::FILE* err)
{
    if (args.size() != 2)
        return ExitCode::Usage;
    const std::string name(args[0]);
    const std::string outName(args[1]);
    // A run-time load that decodes every frame at once; the strip needs no client area.
    anigif::MemoryHost host(true, {0, 0}, anigif::kWhite);
    anigif::ucAniGIF control(host);
    host.attach(&control);
    control.setDelayAnimation(0);
    if (!control.LoadAnimatedGIF_File(name)) {
        std::fprintf(err, "anigif: %s: the GIF does not load\n", name.c_str());
        return ExitCode::InputUnreadable;
    }
    const anigif::Surface& strip = *control.loadedGif().surfaces.strip;
    std::ofstream file(outName, std::ios::binary);
    file << "P5\n" << strip.width() << ' ' << strip.height() << "\n255\n";
    for (std::int32_t y = 0; y < strip.height(); ++y)
        file.write(reinterpret_cast<const char*>(strip.row(y)), strip.width());
    file.close();
    if (!file) {
        std::fprintf(err, "anigif: %s: cannot write the file\n", outName.c_str());
        return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
}

} // namespace vexmoro
