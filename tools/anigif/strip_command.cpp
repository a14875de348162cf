#include "tools/anigif/strip_command.h"

#include "tools/anigif/run_time_gif.h"

#include <fstream>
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
    const anigif::Surface& strip = *gif.control().loadedGif().surfaces.strip;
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
