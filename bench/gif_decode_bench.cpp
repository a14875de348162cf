// Decodes every frame of the GIFs made by bench/make-gifs and of three shared
// real-world files to colour indices: onto the control's strip with the row
// decoder ("rows") and with whole frames ("ours"), whole frames into one
// buffer each ("contiguous"), and giflib's DGifSlurp, on the same bytes in
// the same run. Pixels per second are reported as items.

#include "anigif/decode/frame_stream.h"
#include "anigif/decode/image_decoder.h"
#include "anigif/decode/lzw_decoder.h"
#include "anigif/decode/parse_gif.h"
#include "anigif/test_support/giflib_memory.h"
#include "anigif/test_support/test_frames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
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

bool parse(benchmark::State& state, const Bytes& bytes, anigif::StreamBuffer& stream, anigif::ParsedGif& gif)
{
    stream.assign(bytes);
    if (anigif::ParseGif(stream, gif) != 0)
        return true;
    state.SkipWithError("does not parse");
    return false;
}

// The frames side by side on one bottom-up 8-bit strip, as the control keeps
// them: a frame's row y is the strip's row height-1-y from the top.
struct Strip {
    explicit Strip(const anigif::ParsedGif& gif)
    {
        for (const anigif::FrameEntry& f : gif.frames) {
            width += static_cast<std::size_t>(f.width);
            height = std::max(height, static_cast<std::size_t>(f.height));
        }
        pixels = std::make_unique_for_overwrite<std::uint8_t[]>(width * height);
    }
    anigif::IndexTarget target(const anigif::FrameEntry& f, std::size_t column) const
    {
        return {std::span(pixels.get(), width * height), (height - 1) * width + column,
                -static_cast<std::ptrdiff_t>(width), f.width, f.height};
    }
    std::size_t width = 0;
    std::size_t height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;
};

// The decoder the control used before whole frames: the row decoder, one
// target row per call, in the order the data holds them.
void decodeRowByRow(std::span<const std::uint8_t> block, const anigif::IndexTarget& target)
{
    const std::uint8_t flags = block[9];
    std::size_t at = 10;
    if (flags & 0x80)
        at += 3 * (std::size_t{2} << (flags & 7));
    anigif::LzwDecoder lzw(block.subspan(at + 1), block[at]);
    std::vector<std::int32_t> order;
    const std::int32_t passes = flags & 0x40 ? 4 : 1;
    constexpr std::int32_t kStart[] = {0, 4, 2, 1};
    constexpr std::int32_t kStep[] = {8, 8, 4, 2};
    for (std::int32_t pass = 0; pass < passes; ++pass)
        for (std::int32_t y = kStart[pass]; y < target.height; y += passes == 1 ? 1 : kStep[pass])
            order.push_back(y);
    for (const std::int32_t y : order)
        lzw.fill(target.pixels.subspan(target.topLeft + static_cast<std::size_t>(y * target.stride),
                                       static_cast<std::size_t>(target.width)));
}

// What the control does at load time: parse, then each frame onto its place
// on the strip. The strip is made once: the control's comes zeroed from the
// system, and its page faults belong to the load, not to the decoder.
template <bool kRowByRow> void ours(benchmark::State& state, const Bytes& bytes)
{
    anigif::StreamBuffer stream;
    anigif::ParsedGif parsed;
    if (!parse(state, bytes, stream, parsed))
        return;
    const Strip strip(parsed);
    std::memset(strip.pixels.get(), 0, strip.width * strip.height);
    for (auto _ : state) {
        anigif::ParsedGif gif;
        anigif::ParseGif(stream, gif);
        std::size_t column = 0;
        for (std::int32_t k = 1; k <= gif.frameCount(); ++k) {
            const anigif::FrameEntry& f = gif.frame(k);
            const auto block = anigif::frameImageBlock(stream, gif, k);
            if constexpr (kRowByRow)
                decodeRowByRow(block, strip.target(f, column));
            else
                anigif::decodeImageBlock(block, strip.target(f, column));
            column += static_cast<std::size_t>(f.width);
        }
        benchmark::DoNotOptimize(strip.pixels.get());
    }
    state.SetItemsProcessed(state.iterations() * totalPixels(parsed));
}

// The same frames each decoded on its own into one buffer, row after row, as
// a picture covering its screen is.
void contiguous(benchmark::State& state, const Bytes& bytes)
{
    anigif::StreamBuffer stream;
    anigif::ParsedGif gif;
    if (!parse(state, bytes, stream, gif))
        return;
    std::size_t largest = 0;
    for (const anigif::FrameEntry& f : gif.frames)
        largest = std::max(largest, static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height));
    const auto frame = std::make_unique_for_overwrite<std::uint8_t[]>(largest);
    for (auto _ : state) {
        for (std::int32_t k = 1; k <= gif.frameCount(); ++k) {
            const anigif::FrameEntry& f = gif.frame(k);
            const std::size_t n = static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height);
            anigif::decodeImageBlock(anigif::frameImageBlock(stream, gif, k),
                                     {std::span(frame.get(), n), 0, f.width, f.width, f.height});
        }
        benchmark::DoNotOptimize(frame.get());
    }
    state.SetItemsProcessed(state.iterations() * totalPixels(gif));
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

// On a shared machine the fastest repetition is the one least disturbed by
// other work: run with --benchmark_repetitions and compare the minima.
double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path data = BENCH_DATA_DIR;
    std::vector<std::unique_ptr<Bytes>> files;
    const std::filesystem::path shared = anigif::test::sharedGifData() / "wuffs" / "data";
    const std::pair<const char*, std::filesystem::path> gifs[] = {
        {"photo", data / "photo.gif"},
        {"sprites", data / "sprites.gif"},
        {"interlaced", data / "interlaced.gif"},
        {"screen", data / "screen.gif"},
        {"harvesters", shared / "harvesters.gif"},
        {"muybridge", shared / "gifplayer-muybridge.gif"},
        {"hibiscus-primitive", shared / "hibiscus.primitive.gif"},
    };
    for (const auto& [name, path] : gifs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "bench_gif_decode: %s missing (bench/make-gifs writes the first four)\n",
                         path.c_str());
            continue;
        }
        const Bytes& bytes = *files.emplace_back(
            std::make_unique<Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        const std::string suffix = std::string("/") + name;
        for (auto* b : {benchmark::RegisterBenchmark(("rows" + suffix).c_str(), ours<true>, std::cref(bytes)),
                        benchmark::RegisterBenchmark(("ours" + suffix).c_str(), ours<false>, std::cref(bytes)),
                        benchmark::RegisterBenchmark(("contiguous" + suffix).c_str(), contiguous, std::cref(bytes)),
                        benchmark::RegisterBenchmark(("giflib" + suffix).c_str(), giflib, std::cref(bytes))})
            b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
