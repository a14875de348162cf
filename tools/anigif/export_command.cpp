/*
 * Runs the export command: checks for FILE, a frame number and an output name, loads the GIF
 * through RunTimeGif, and checks K against the control's frame count. It then asks ExportFrame for
 * that frame's picture and writes the encoded bytes to the output file. Each failure prints one
 * line to err and returns its own exit code, and nothing is written until every check has passed.
 */
#include "tools/anigif/export_command.h"

#include "anigif/encode/export_frame.h"
#include "core/files/posix_file.h"
#include "tools/anigif/run_time_gif.h"
#include "tools/printable_text.h"

#include <charconv>
#include <optional>
#include <string>

namespace vexmoro {
namespace {

// A whole word as a frame number, 1 or more.
std::optional<std::int32_t> frameNumber(std::string_view word)
{
    std::int32_t k = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), k);
    // Needs the whole word to parse: "2x" stops early, so end differs and it is refused; "0", a
    // minus sign and overflow are refused too.
    if (word.empty() || error != std::errc{} || end != word.data() + word.size() || k < 1)
        return std::nullopt;
    return k;
}

} // namespace

ExitCode runExport(std::span<const std::string_view> args, std::FILE*, std::FILE* err)
{
    // frameNumber runs only for exactly three words, so a missing output name is a usage error.
    const std::optional<std::int32_t> k = args.size() == 3 ? frameNumber(args[1]) : std::nullopt;
    if (!k)
        return ExitCode::Usage;
    const std::string name(args[0]);
    const std::string outName(args[2]);
    RunTimeGif gif;
    if (!gif.load(name, err))
        return ExitCode::InputUnreadable;
    const std::int32_t frames = gif.control().FrameCount();
    // Only the upper bound is left to check here; with two frames, K = 3 prints "has 2 frames; K
    // must be 1 to 2".
    if (*k > frames) {
        std::fprintf(err, "anigif: %s has %d frame%s; K must be 1 to %d\n", printable(name).c_str(), frames,
                     frames == 1 ? "" : "s", frames);
        return ExitCode::Usage;
    }
    const std::optional<anigif::GifPicture> picture = anigif::ExportFrame(loadedGif(gif.control()), *k);
    // K was in range, so an empty frame is reported with WriteFailed and not as a usage error.
    if (!picture) {
        std::fprintf(err, "anigif: %s: frame %d is empty and has no picture\n", printable(name).c_str(), *k);
        return ExitCode::WriteFailed;
    }
    const auto bytes = picture->encoded();
    if (const std::optional<std::string> failure = core::writeWholeFile(outName, bytes)) {
        std::fprintf(err, "anigif: cannot write %s: %s\n", printable(outName).c_str(), failure->c_str());
        return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
}

} // namespace vexmoro
