// Decodes every frame of the GIFs made by bench/make-gifs to colour indices,
// with our parser and decoder and with giflib's DGifSlurp, on the same bytes
// in the same run. Pixels per second are reported as items.

#include "anigif/decode/frame_stream.h"
#include "anigif/decode/image_decoder.h"
#include "anigif/decode/parse_gif.h"
#include "anigif/test_support/giflib_memory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::int64_t totalPixels(const anigif::ParsedGif& gif)
{
    std::int64_t sum = 0;
    for (const anigif::FrameEntry& f : gif.frames)
        sum += std::int64_t{f.width} * f.height;
    return sum;
}

// What the control does at load time: parse, then each frame straight into
// its place on one 8-bit strip allocated once.
void ours(benchmark::State& state, const Bytes& bytes)
{
    anigif::StreamBuffer stream;
    stream.assign(bytes);
    std::int64_t pixels = 0;
    for (auto _ : state) {
        anigif::ParsedGif gif;
        if (anigif::ParseGif(stream, gif) == 0) {
            state.SkipWithError("does not parse");
            return;
        }
        pixels = totalPixels(gif);
        const auto strip = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(pixels));
        std::size_t at = 0;
        for (std::int32_t k = 1; k <= gif.frameCount(); ++k) {
            const anigif::FrameEntry& f = gif.frame(k);
            const std::size_t n = static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height);
            anigif::decodeImageBlock(anigif::frameImageBlock(stream, gif, k),
                                     {std::span(strip.get() + at, n), 0, f.width, f.width, f.height});
            at += n;
        }
        benchmark::DoNotOptimize(strip.get());
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

void giflib(benchmark::State& state, const Bytes& bytes)
{
    std::int64_t pixels = 0;
    for (auto _ : state) {
        anigif::test::GiflibMemorySource source{bytes};
        int error = 0;
        GifFileType* file = anigif::test::openWithGiflib(source, &error);
        if (!file || DGifSlurp(file) != GIF_OK) {
            state.SkipWithError("giflib fails");
            DGifCloseFile(file, &error);
            return;
        }
        pixels = 0;
        for (int i = 0; i < file->ImageCount; ++i)
            pixels += std::int64_t{file->SavedImages[i].ImageDesc.Width} * file->SavedImages[i].ImageDesc.Height;
        benchmark::DoNotOptimize(file->SavedImages);
        DGifCloseFile(file, &error);
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path data = BENCH_DATA_DIR;
    std::vector<std::unique_ptr<Bytes>> files;
    for (const char* name : {"photo", "sprites", "interlaced", "screen"}) {
        std::ifstream in(data / (std::string(name) + ".gif"), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "bench_gif_decode: %s/%s.gif missing; run bench/make-gifs\n", data.c_str(), name);
            continue;
        }
        const Bytes& bytes = *files.emplace_back(
            std::make_unique<Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        benchmark::RegisterBenchmark((std::string("ours/") + name).c_str(), ours, std::cref(bytes))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("giflib/") + name).c_str(), giflib, std::cref(bytes))->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
