/*
 * Dispatches the anigif command line. A help word anywhere prints help, and the first word picks a
 * command from a fixed table. That command runs its plain runner or, when needsQt says so, the
 * caller's Qt-side function. Every result goes through finishStandardOutput, and a usage error
 * repeats the command's usage line on the error stream.
 */
#include "tools/anigif/anigif_tool.h"

#include "tools/anigif/command_help.h"
#include "tools/anigif/export_command.h"
#include "tools/anigif/info_command.h"
#include "tools/anigif/pack_command.h"
#include "tools/anigif/play_command.h"
#include "tools/anigif/render_command.h"
#include "tools/anigif/strip_command.h"
#include "tools/anigif/unpack_command.h"

#include "tools/standard_output.h"

#include <array>

namespace vexmoro {
namespace {

// The order here is the order of the usage and help listings. view has no plain runner, so its
// QtUse::Always is what keeps run from being called for it.
constexpr std::array kCommands = {
    ToolCommand{"info", "FILE", runInfo},
    ToolCommand{"strip", "FILE OUT.pgm", runStrip},
    ToolCommand{"render",
                "FILE OUTDIR [--client WxH] [--stretch N] [--mirror N] [--offset X Y] [--solid 0xBBGGRR] "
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
    // %.*s is used because a string_view carries no terminating null; the length is cast to int as
    // printf expects.
    for (const ToolCommand& c : kCommands)
        std::fprintf(err, "  anigif %.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                     static_cast<int>(c.usage.size()), c.usage.data());
}

bool needsQt(const ToolCommand& c, std::span<const std::string_view> args)
{
    // play turns to Qt only when its first argument is an address; with no arguments it stays on
    // the plain side.
    return c.qt == QtUse::Always || (c.qt == QtUse::ForAnAddress && !args.empty() && isAddress(args[0]));
}

constexpr std::string_view kExitCodes =
    "Exit codes: 0 done, 1 output not written, 2 usage error, 3 GIF not readable.\n";

void print(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// On standard output: what was asked for is the help itself.
ExitCode printHelp(std::string_view command, std::FILE* out)
{
    const ToolCommand* named = nullptr;
    for (const ToolCommand& c : kCommands) {
        if (c.name == command)
            named = &c;
    }
    if (named) {
        std::fprintf(out, "usage: anigif %.*s %.*s\n", static_cast<int>(named->name.size()), named->name.data(),
                     static_cast<int>(named->usage.size()), named->usage.data());
        print(out, commandHelp(named->name));
    } else {
        // The first line starts with "usage:" and later lines with an empty lead, so %-6s lines
        // every command up under the first.
        const char* lead = "usage:";
        for (const ToolCommand& c : kCommands) {
            std::fprintf(out, "%-6s anigif %.*s %.*s\n", lead, static_cast<int>(c.name.size()), c.name.data(),
                         static_cast<int>(c.usage.size()), c.usage.data());
            lead = "";
        }
        print(out, "       anigif [COMMAND] --help\n"
                   "Shows what the program's animated-GIF control reads from a GIF, and draws, plays and\n"
                   "re-encodes GIFs as the control does. anigif COMMAND --help tells more.\n");
    }
    print(out, kExitCodes);
    // A failed flush means the help did not reach its stream, which turns into the write-failed
    // exit code.
    return std::fflush(out) == 0 ? ExitCode::Ok : ExitCode::WriteFailed;
}

} // namespace

ExitCode runAnigif(std::span<const std::string_view> arguments, std::FILE* out, std::FILE* err, QtSide qtSide)
{
    for (const std::string_view word : arguments) {
        // Help wins over any other word, even one after a command's arguments. The first word
        // decides whose help shows, and an unknown first word gives the general help.
        if (isHelpWord(word))
            return finishStandardOutput(printHelp(arguments.front(), out), out, err, "anigif");
    }
    if (!arguments.empty()) {
        for (const ToolCommand& c : kCommands) {
            if (c.name != arguments[0])
                continue;
            // The runner sees only the words after the command's name, while qtSide gets the whole
            // list with the name first.
            const std::span<const std::string_view> args = arguments.subspan(1);
            const ExitCode code = finishStandardOutput(
                needsQt(c, args) ? qtSide(arguments, out, err) : c.run(args, out, err), out, err, "anigif");
            if (code == ExitCode::Usage)
                std::fprintf(err, "usage: anigif %.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                             static_cast<int>(c.usage.size()), c.usage.data());
            return code;
        }
    }
    // No arguments or an unknown command print every usage line and give a usage error.
    printUsage(err);
    return ExitCode::Usage;
}

} // namespace vexmoro
