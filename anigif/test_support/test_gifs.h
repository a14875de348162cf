#pragma once
// Test helpers: small GIFs written block by block, and a GIF parsed and put
// on its surfaces the way a load does.

#include "anigif/decode/parse_gif.h"
#include "anigif/render/build_frame_surfaces.h"
#include "anigif/test_support/test_gif_writer.h"

#include <vector>

namespace anigif::test {

// An image of the given indices (top row first), no local table.
inline GifWriter& pattern(GifWriter& w, unsigned left, unsigned top, unsigned width, unsigned height,
                          const std::vector<std::uint8_t>& indices)
{
    w.descriptor(left, top, width, height);
    return w.raw(imageData(indices, 2));
}

// Global table entry i of GifWriter::table(n, seed) as a surface colour.
inline Rgb tableColour(unsigned i, std::uint8_t seed = 7)
{
    return i << 16 | (255 - i) << 8 | seed;
}

struct Loaded {
    StreamBuffer stream;
    LoadedGif gif;
    MirrorState mirror;
    BuildOutcome outcome = BuildOutcome::Failed;
};

// Parses and builds as a run-time load with every frame decoded at once.
inline Loaded load(const Bytes& bytes,
                   BuildSettings settings = {HostMode::Run, DelayMode::AllAtOnce, StretchMode::Natural, 0, 0},
                   std::int32_t mirrored = 0)
{
    Loaded l;
    l.mirror = MirrorState::fromComposed(mirrored);
    if (l.stream.assign(bytes) && ParseGif(l.stream, l.gif.gif) > 0)
        l.outcome = BuildFrameSurfacesPhaseOne(l.gif, l.stream, settings, l.mirror);
    return l;
}

} // namespace anigif::test
