#include "tools/anigif/gif_file.h"

#include "anigif/decode/byte_sources.h"
#include "anigif/decode/parse_gif.h"
#include "anigif/render/frame_surfaces.h"
#include "tools/printable_text.h"

namespace vexmoro {

std::optional<anigif::ParsedGif> parseGifFile(const std::string& name, std::FILE* err)
{
    anigif::StreamBuffer stream;
    anigif::ParsedGif gif;
    if (anigif::TakeFileBytes(name, stream) != anigif::SourceResult::Taken) {
        std::fprintf(err, "anigif: %s: cannot read the file, or it is empty\n", printable(name).c_str());
        return std::nullopt;
    }
    if (anigif::ParseGif(stream, gif) == 0) {
        std::fprintf(err, "anigif: %s: not a GIF with at least one complete frame\n", printable(name).c_str());
        return std::nullopt;
    }
    return gif;
}

bool fitsSurfaceBudget(const std::string& name, const anigif::ParsedGif& gif, std::int64_t clientBytes,
                       std::FILE* err)
{
    const std::int64_t bytes = anigif::surfaceBytes(anigif::planSurfaces(gif, anigif::HostMode::Run), gif);
    if (bytes + clientBytes <= anigif::kGifSurfaceBudget)
        return true;
    constexpr std::int64_t kMiB = 1024 * 1024;
    std::fprintf(err, "anigif: %s: its %d x %d pixel extent needs %lld MiB of surfaces, more than the %lld MiB a GIF may use\n",
                 printable(name).c_str(), gif.metrics.extentWidth, gif.metrics.extentHeight,
                 static_cast<long long>((bytes + clientBytes + kMiB - 1) / kMiB),
                 static_cast<long long>(anigif::kGifSurfaceBudget / kMiB));
    return false;
}

} // namespace vexmoro
