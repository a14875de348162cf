#pragma once
// For the tests and benchmarks only, where giflib is the oracle and the peer:
// opens a GIF held in memory with giflib. The source must outlive the file;
// close the file with DGifCloseFile.

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace anigif::test {

struct GiflibMemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

inline GifFileType* openWithGiflib(GiflibMemorySource& source, int* error)
{
    const auto read = [](GifFileType* file, GifByteType* into, int n) -> int {
        auto* s = static_cast<GiflibMemorySource*>(file->UserData);
        const std::size_t k = std::min(static_cast<std::size_t>(n), s->bytes.size() - s->at);
        if (k > 0) // an empty source has no data pointer at all
            std::memcpy(into, s->bytes.data() + s->at, k);
        s->at += k;
        return static_cast<int>(k);
    };
    return DGifOpen(&source, read, error);
}

} // namespace anigif::test
