#include "tools/anigif/gif_file.h"

#include "anigif/decode/byte_sources.h"
#include "anigif/decode/parse_gif.h"
#include "anigif/render/frame_surfaces.h"
#include "tools/printable_text.h"

namespace vexmoro {
namespace {

void cannotRead(const std::string& name, std::FILE* err)
{
    std::fprintf(err, "anigif: %s: cannot read the file, or it is empty\n", printable(name).c_str());
}

void notAGif(const std::string& name, std::FILE* err)
{
    std::fprintf(err, "anigif: %s: not a GIF with at least one complete frame\n", printable(name).c_str());
}

} // namespace

std::optional<anigif::ParsedGif> parseGifFile(const std::string& name, std::FILE* err)
{
    anigif::StreamBuffer stream;
    anigif::ParsedGif gif;
    if (anigif::TakeFileBytes(name, stream) != anigif::SourceResult::Taken) {
        cannotRead(name, err);
        return std::nullopt;
    }
    if (anigif::ParseGif(stream, gif) == 0) {
        notAGif(name, err);
        return std::nullopt;
    }
    return gif;
}

void reportLoadFailure(const std::string& name, const anigif::LoadResult& result, std::FILE* err)
{
    constexpr std::int64_t kMiB = 1024 * 1024;
    switch (result.failure.value_or(anigif::LoadFailure::OutOfMemory)) {
    case anigif::LoadFailure::NoBytes:
        cannotRead(name, err);
        return;
    case anigif::LoadFailure::NotAGif:
    case anigif::LoadFailure::NoColorTable:
        notAGif(name, err);
        return;
    case anigif::LoadFailure::OverBudget:
        std::fprintf(err,
                     "anigif: %s: its %d x %d pixel extent needs %lld MiB of surfaces, more than the %lld MiB a GIF "
                     "may use\n",
                     printable(name).c_str(), result.extentWidth, result.extentHeight,
                     static_cast<long long>((result.bytesNeeded + kMiB - 1) / kMiB),
                     static_cast<long long>(anigif::kGifSurfaceBudget / kMiB));
        return;
    case anigif::LoadFailure::OutOfMemory:
        break;
    }
    std::fprintf(err, "anigif: %s: the GIF does not load\n", printable(name).c_str());
}

} // namespace vexmoro
