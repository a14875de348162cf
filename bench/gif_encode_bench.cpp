// Encodes every frame of the photo-like and the flat GIFs made by
// bench/make-gifs, as colour indices, into GIF LZW data: with the frame
// export's encoder and with giflib's EGifPutLine, on the same indices in the
// same run. Pixels per second are reported as items.

#include "anigif/decode/frame_stream.h"
#include "anigif/decode/image_decoder.h"
#include "anigif/decode/parse_gif.h"
#include "anigif/encode/lzw_encoder.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Frame {
    int width = 0;
    int height = 0;
    Bytes indices; // top row first

    // giflib's EGifPutLine masks the row it is given in place, so it needs it writable.
    std::uint8_t* row(int y) { return indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
    std::span<const std::uint8_t> row(int y) const
    {
        return std::span(indices).subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                                          static_cast<std::size_t>(width));
    }
};

// Every frame's indices, decoded once before timing.
std::vector<Frame> decodeFrames(const Bytes& bytes)
{
    anigif::StreamBuffer stream;
    anigif::ParsedGif gif;
    std::vector<Frame> frames;
    if (!stream.assign(bytes) || anigif::ParseGif(stream, gif) == 0)
        return frames;
    for (std::int32_t k = 1; k <= gif.frameCount(); ++k) {
        const anigif::FrameEntry& f = gif.frame(k);
        Frame frame{f.width, f.height, Bytes(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height))};
        anigif::decodeImageBlock(anigif::frameImageBlock(stream, gif, k),
                                 {frame.indices, 0, f.width, f.width, f.height});
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::int64_t totalPixels(const std::vector<Frame>& frames)
{
    std::int64_t sum = 0;
    for (const Frame& f : frames)
        sum += std::int64_t{f.width} * f.height;
    return sum;
}

// What ExportFrame does per frame, row by row, minus the 781-byte head.
void ours(benchmark::State& state, const std::vector<Frame>& frames)
{
    Bytes out;
    for (auto _ : state) {
        for (const Frame& f : frames) {
            out.clear();
            anigif::LzwEncoder lzw(out);
            for (int y = 0; y < f.height; ++y)
                lzw.encode(f.row(y));
            lzw.finish();
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * totalPixels(frames));
}

// giflib writing the same frames as one-image GIFs with 8-bit codes into memory.
void giflib(benchmark::State& state, std::vector<Frame> frames)
{
    Bytes out;
    const auto write = [](GifFileType* file, const GifByteType* bytes, int n) -> int {
        auto* into = static_cast<Bytes*>(file->UserData);
        into->insert(into->end(), bytes, bytes + n);
        return n;
    };
    std::vector<GifColorType> colours(256);
    for (auto _ : state) {
        for (Frame& f : frames) {
            out.clear();
            int error = 0;
            GifFileType* file = EGifOpen(&out, write, &error);
            ColorMapObject* map = GifMakeMapObject(256, colours.data());
            bool ok = file && map && EGifPutScreenDesc(file, f.width, f.height, 8, 0, map) == GIF_OK
                      && EGifPutImageDesc(file, 0, 0, f.width, f.height, false, nullptr) == GIF_OK;
            for (int y = 0; ok && y < f.height; ++y)
                ok = EGifPutLine(file, f.row(y), f.width) == GIF_OK;
            GifFreeMapObject(map);
            if (!file || EGifCloseFile(file, &error) != GIF_OK || !ok) {
                state.SkipWithError("giflib fails");
                return;
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * totalPixels(frames));
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path data = BENCH_DATA_DIR;
    std::vector<std::unique_ptr<std::vector<Frame>>> sets;
    for (const char* name : {"photo", "screen"}) {
        std::ifstream in(data / (std::string(name) + ".gif"), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "bench_gif_encode: %s/%s.gif missing; run bench/make-gifs\n", data.c_str(), name);
            continue;
        }
        const std::vector<Frame>& frames = *sets.emplace_back(std::make_unique<std::vector<Frame>>(
            decodeFrames(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()))));
        benchmark::RegisterBenchmark((std::string("ours/") + name).c_str(), ours, std::cref(frames))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("giflib/") + name).c_str(), giflib, frames)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
