// Time to the first frame: from LoadAnimatedGIF_File to the end of the first
// paint of the client area, with DelayAnimation 1 (frame 1 is decoded and
// shown, the rest 20 ms later on the control's timer), against the whole
// load: the same, then the deferred decoding of every other frame. The GIF
// is photo.gif from bench/make-gifs (1000 x 800, 20 full frames).

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

enum class Until { FirstPaint, EveryFrameDecoded };

// A host the size of the GIF, as the popup's is, and a control in it.
struct Hosted {
    anigif::MemoryHost host{anigif::HostMode::Run, {1000, 800}, 0xF0F0F0};
    anigif::ucAniGIF control{host};
    Hosted() { host.attach(&control); }
};

void load(benchmark::State& state, const std::string& file, Until until)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Hosted> hosted(std::in_place);
        state.ResumeTiming();
        if (!hosted->control.LoadAnimatedGIF_File(file)) {
            state.SkipWithError("does not load");
            return;
        }
        hosted->host.refresh(); // the host's first paint after the load
        if (until == Until::EveryFrameDecoded)
            hosted->host.advance(20); // the deferred decoding of frames 2 to 20
        state.PauseTiming();
        if (until == Until::EveryFrameDecoded && hosted->control.Action() != 1)
            state.SkipWithError("not playing after the deferred decoding");
        hosted.reset();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path file = std::filesystem::path(BENCH_DATA_DIR) / "photo.gif";
    if (!std::filesystem::exists(file)) {
        std::fprintf(stderr, "bench_anigif_first_frame: %s missing; run bench/make-gifs\n", file.c_str());
        return 1;
    }
    benchmark::RegisterBenchmark("load/first_paint", load, file.string(), Until::FirstPaint)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load/every_frame_decoded", load, file.string(), Until::EveryFrameDecoded)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
