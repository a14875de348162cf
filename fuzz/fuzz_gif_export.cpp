// Arbitrary bytes through the decoding and the export: the array byte
// source, the parse, every frame's single-image stream, the picture decoder
// and the direct decode onto a bottom-up 8-bit target; then the frame strip
// and the export of every frame, which must decode back to the frame's
// indices on the strip. Drawing is fuzz_gif_load's.

#include "anigif/decode/byte_sources.h"
#include "anigif/decode/frame_stream.h"
#include "anigif/decode/gif_picture.h"
#include "anigif/decode/image_decoder.h"
#include "anigif/decode/parse_gif.h"
#include "anigif/encode/export_frame.h"
#include "anigif/render/build_frame_surfaces.h"
#include "fuzz/fuzz_bounds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

void exportFrameRoundTrips(const anigif::LoadedGif& loaded, std::int32_t k)
{
    const std::optional<anigif::GifPicture> picture = anigif::ExportFrame(loaded, k);
    if (!picture)
        return;
    const anigif::FrameEntry& f = loaded.gif.frame(k);
    const anigif::Surface& strip = *loaded.surfaces.strip;
    for (std::int32_t y = 0; y < f.height; ++y) {
        const std::uint8_t* row = strip.row(y) + f.stripColumn;
        if (!std::equal(row, row + f.width, picture->indices().begin() + std::ptrdiff_t{y} * f.width))
            __builtin_trap();
    }
}

// Per frame, so a hostile header cannot make one input take seconds.
constexpr std::size_t kFuzzPixels = static_cast<std::size_t>(fuzzing::kFuzzPixels);

// Builds the surfaces of a run-time load that decodes every frame during the
// load, then exports the frames, each of which must decode back to its strip
// columns. Sizes over the budget are left to the surface tests.
void exportEveryFrame(const anigif::StreamBuffer& stream, anigif::ParsedGif gif)
{
    using namespace anigif;
    const SurfacePlan plan = planSurfaces(gif, HostMode::Run);
    const std::int64_t area = std::int64_t{gif.metrics.extentWidth} * gif.metrics.extentHeight;
    if (plan.stripWidth * plan.stripHeight > 4 * fuzzing::kFuzzPixels || area > fuzzing::kFuzzPixels)
        return;
    LoadedGif loaded{std::move(gif), {}};
    MirrorState mirror;
    const BuildSettings settings{HostMode::Run, DelayMode::AllAtOnce, StretchMode::Natural,
                                 loaded.gif.metrics.extentWidth, loaded.gif.metrics.extentHeight};
    const BuildOutcome outcome = BuildFrameSurfacesPhaseOne(loaded, stream, settings, mirror);
    if (outcome == BuildOutcome::Failed || outcome == BuildOutcome::OverBudget)
        return;
    const auto frames = static_cast<std::int32_t>(
        std::min<std::int64_t>(loaded.gif.frameCount(), 1 + (std::int64_t{1} << 22) / std::max<std::int64_t>(area, 1)));
    for (std::int32_t k = 1; k <= frames; ++k)
        exportFrameRoundTrips(loaded, k);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace anigif;
    StreamBuffer stream;
    const std::size_t counts[] = {size};
    if (TakeArrayBytes({counts, std::span(data, size)}, stream) != SourceResult::Taken)
        return 0;
    ParsedGif gif;
    if (ParseGif(stream, gif) == 0)
        return 0;

    WorkStream work = PrepareWorkStream(stream, largestBlockLength(gif));
    std::vector<std::uint8_t> strip;
    for (std::int32_t k = 1; k <= gif.frameCount(); ++k) {
        const FrameEntry& f = gif.frame(k);
        const std::int32_t length = BuildFrameStream(work, stream, gif, k);
        PictureFromBytes(std::span(work).first(static_cast<std::size_t>(length)), kFuzzPixels);

        const std::size_t pixels = static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height);
        if (pixels == 0 || pixels > kFuzzPixels)
            continue;
        strip.assign(pixels, 0);
        const IndexTarget bottomUp{strip, pixels - static_cast<std::size_t>(f.width),
                                   -static_cast<std::ptrdiff_t>(f.width), f.width, f.height};
        decodeImageBlock(frameImageBlock(stream, gif, k), bottomUp);
    }
    exportEveryFrame(stream, std::move(gif));
    return 0;
}
