// Arbitrary bytes through everything a load does with them: the array byte
// source, the parse, every frame's single-image stream, the picture decoder
// and the direct decode onto a bottom-up 8-bit target; then the surfaces, the
// drawing of every frame, composed, mirrored and stretched, and its export,
// which must decode back to the frame's indices on the strip.

#include "anigif/decode/byte_sources.h"
#include "anigif/decode/frame_stream.h"
#include "anigif/decode/gif_picture.h"
#include "anigif/decode/image_decoder.h"
#include "anigif/decode/parse_gif.h"
#include "anigif/render/apply_mirror.h"
#include "anigif/render/build_frame_surfaces.h"
#include "anigif/render/draw_frame.h"
#include "anigif/encode/export_frame.h"

#include <cstddef>
#include <algorithm>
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
constexpr std::size_t kFuzzPixels = std::size_t{1} << 20;

// Builds the surfaces of a run-time load that decodes every frame, draws the
// frames in turn 1:1, then mirrored both ways and stretched to a client size,
// offset and solid colour taken from the input's last bytes. Sizes over the
// budget are left to the surface tests; the frames drawn are bounded by area.
void drawEveryFrame(const anigif::StreamBuffer& stream, anigif::ParsedGif gif, std::span<const std::uint8_t> data)
{
    using namespace anigif;
    const SurfacePlan plan = planSurfaces(gif, HostMode::Run);
    const std::int64_t area = std::int64_t{gif.metrics.extentWidth} * gif.metrics.extentHeight;
    constexpr auto kBudget = static_cast<std::int64_t>(kFuzzPixels);
    if (plan.stripWidth * plan.stripHeight > 4 * kBudget || area > kBudget)
        return;
    LoadedGif loaded{std::move(gif), {}};
    MirrorState mirror;
    const BuildSettings settings{HostMode::Run, DelayMode::AllAtOnce, StretchMode::Natural, loaded.gif.metrics.extentWidth,
                                 loaded.gif.metrics.extentHeight};
    const BuildOutcome outcome = BuildFrameSurfacesPhaseOne(loaded, stream, settings, mirror);
    if (outcome == BuildOutcome::Failed || outcome == BuildOutcome::OverBudget)
        return;
    std::optional<Surface> client = Surface::create(24, settings.clientWidth, settings.clientHeight);
    const auto frames = static_cast<std::int32_t>(
        std::min<std::int64_t>(loaded.gif.frameCount(), 1 + (std::int64_t{1} << 22) / std::max<std::int64_t>(area, 1)));
    for (std::int32_t k = 1; client && k <= frames; ++k) {
        DrawFrame(loaded, k, *client, {});
        exportFrameRoundTrips(loaded, k);
    }

    ApplyMirror(loaded, mirror, 3, MirrorScope::AllFrames, MirrorComposite::Yes);
    const auto byte = [&](std::size_t back) { return data.size() > back ? data[data.size() - 1 - back] : 0; };
    const DrawScale scale = ComputeDrawScale(StretchMode::Fill, 1 + byte(0) % 300, 1 + byte(1) % 300,
                                             loaded.gif.metrics.extentWidth, loaded.gif.metrics.extentHeight);
    loaded.gif.metrics.scaleFactorX = scale.factorX;
    loaded.gif.metrics.scaleFactorY = scale.factorY;
    const DrawOptions options{static_cast<std::int8_t>(byte(2)) * 0x1000000, static_cast<std::int8_t>(byte(3)),
                              byte(4) & 1 ? std::optional<Rgb>(0x808080) : std::nullopt};
    client = Surface::create(24, scale.width, scale.height);
    for (std::int32_t k = 1; client && k <= frames; ++k)
        DrawFrame(loaded, k, *client, options);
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
        const IndexTarget bottomUp{strip, pixels - static_cast<std::size_t>(f.width), -static_cast<std::ptrdiff_t>(f.width),
                                   f.width, f.height};
        decodeImageBlock(frameImageBlock(stream, gif, k), bottomUp);
    }
    drawEveryFrame(stream, std::move(gif), std::span(data, size));
    return 0;
}
