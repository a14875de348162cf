/*
 * Prints the parsed records of one GIF as JSON with a fixed key order and layout: the header
 * numbers, the entry count of each colour table, then one object per frame on its own line. Frames
 * are numbered from 1 in the parse, and each one is printed with its block's start and length. The
 * exit code comes from a single check of out at the end.
 */
#include "tools/anigif/info_command.h"

#include "tools/anigif/gif_file.h"

#include <string>

namespace vexmoro {
namespace {

// Every field is printed with %d; disposal is an enum, so it is cast to int first.
void printFrame(std::FILE* out, const anigif::FrameEntry& f, const anigif::BlockSpan& block)
{
    std::fprintf(out,
                 "{\"left\": %d, \"top\": %d, \"width\": %d, \"height\": %d, \"delayMs\": %d, \"colorTable\": %d, "
                 "\"transIndex\": %d, \"hasTransparency\": %d, \"disposal\": %d, \"offset\": %d, \"blockStart\": %d, "
                 "\"blockLength\": %d}",
                 f.left, f.top, f.width, f.height, f.delayMs, f.colorTable, f.transIndex, f.hasTransparency,
                 static_cast<int>(f.disposal), f.offset, block.start, block.length);
}

} // namespace

ExitCode runInfo(std::span<const std::string_view> args, std::FILE* out, std::FILE* err)
{
    if (args.size() != 1)
        return ExitCode::Usage;
    const std::optional<anigif::ParsedGif> parsed = parseGifFile(std::string(args[0]), err);
    if (!parsed)
        return ExitCode::InputUnreadable;
    const anigif::ParsedGif& gif = *parsed;

    std::fprintf(out, "{\n  \"frameCount\": %d,\n", gif.frameCount());
    // Only a GIF cut at the frame limit has the key, so every other keeps exactly the usual ones.
    if (gif.framesDropped > 0)
        std::fprintf(out, "  \"framesDropped\": %d,\n", gif.framesDropped);
    std::fprintf(out, "  \"loops\": %d,\n  \"extentWidth\": %d,\n  \"extentHeight\": %d,\n", gif.metrics.loops,
                 gif.metrics.extentWidth, gif.metrics.extentHeight);
    std::fputs("  \"colorTables\": [", out);
    for (std::int32_t t = 0; t < gif.colorTables.tableCount(); ++t)
        std::fprintf(out, "%s%d", t ? ", " : "", gif.colorTables.entryCount(t));
    std::fputs("],\n  \"frames\": [\n", out);
    for (std::int32_t k = 1; k <= gif.frameCount(); ++k) {
        std::fputs("    ", out);
        printFrame(out, gif.frame(k), gif.block(k));
        // The last frame gets no comma, so the array stays valid JSON.
        std::fputs(k < gif.frameCount() ? ",\n" : "\n", out);
    }
    std::fputs("  ]\n}\n", out);
    // The stream's error flag stays set, so this one check catches a failure in any earlier write.
    return std::ferror(out) ? ExitCode::WriteFailed : ExitCode::Ok;
}

} // namespace vexmoro
