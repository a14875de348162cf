#include "tools/anigif/anigif_tool.h"

#include "tools/anigif/export_command.h"
#include "tools/anigif/info_command.h"
#include "tools/anigif/pack_command.h"
#include "tools/anigif/play_command.h"
#include "tools/anigif/render_command.h"
#include "tools/anigif/strip_command.h"
#include "tools/anigif/unpack_command.h"

#include <array>

namespace vexmoro {
namespace {

constexpr std::array kCommands = {
    ToolCommand{"info", "FILE", runInfo},
    ToolCommand{"strip", "FILE OUT.pgm", runStrip},
    ToolCommand{"render", "FILE OUTDIR [--client WxH] [--stretch N] [--mirror N] [--offset X Y] [--solid 0xBBGGRR] "
                          "[--background 0xRRGGBB] [--format png|ppm]",
                runRender},
    ToolCommand{"export", "FILE K OUT.gif", runExport},
    ToolCommand{"pack", "FILE OUT", runPack},
    ToolCommand{"unpack", "FILE", runUnpack},
    ToolCommand{"play", "FILE|URL [--seconds S] [--min-delay N] [--stepped-delay N] [--delay-animation N]",
                [](std::span<const std::string_view> args, std::FILE* out, std::FILE* err) {
                    return runPlay(args, out, err, nullptr);
                },
                QtUse::ForAnAddress},
    ToolCommand{"view", "FILE|URL", nullptr, QtUse::Always},
};

void printUsage(std::FILE* err)
{
    std::fputs("usage:\n", err);
    for (const ToolCommand& c : kCommands)
        std::fprintf(err, "  anigif %.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                     static_cast<int>(c.usage.size()), c.usage.data());
}

bool needsQt(const ToolCommand& c, std::span<const std::string_view> args)
{
    return c.qt == QtUse::Always || (c.qt == QtUse::ForAnAddress && !args.empty() && isAddress(args[0]));
}

} // namespace

ExitCode runAnigif(std::span<const std::string_view> arguments, std::FILE* out, std::FILE* err, QtSide qtSide)
{
    if (!arguments.empty()) {
        for (const ToolCommand& c : kCommands) {
            if (c.name != arguments[0])
                continue;
            const std::span<const std::string_view> args = arguments.subspan(1);
            const ExitCode code = needsQt(c, args) ? qtSide(arguments, out, err) : c.run(args, out, err);
            if (code == ExitCode::Usage)
                std::fprintf(err, "usage: anigif %.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                             static_cast<int>(c.usage.size()), c.usage.data());
            return code;
        }
    }
    printUsage(err);
    return ExitCode::Usage;
}

} // namespace vexmoro
