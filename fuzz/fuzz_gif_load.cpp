// Arbitrary bytes through everything a load does with them: the array byte
// source, the parse, every frame's single-image stream, the picture decoder
// and the direct decode onto a bottom-up 8-bit target.

#include "anigif/decode/byte_sources.h"
#include "anigif/decode/frame_stream.h"
#include "anigif/decode/gif_picture.h"
#include "anigif/decode/image_decoder.h"
#include "anigif/decode/parse_gif.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Per frame, so a hostile header cannot make one input take seconds.
constexpr std::size_t kFuzzPixels = std::size_t{1} << 20;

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
    return 0;
}
