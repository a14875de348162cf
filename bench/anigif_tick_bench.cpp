// One animation tick of the control as the host's timer runs it: the frame
// advances, the host clears what the frame changes and the control composes
// and draws it there, and the timer is armed again. The GIFs are the ones
// bench/make-gifs writes: sprites.gif (250 x 250, transparent sprites over a
// composite with a mask) and photo.gif (1000 x 800, full opaque frames).

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "anigif/render/frame_interval.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void tick(benchmark::State& state, const std::string& file)
{
    anigif::MemoryHost host(anigif::HostMode::Run, {0, 0}, 0xF0F0F0);
    anigif::ucAniGIF control(host);
    host.attach(&control);
    control.setDelayAnimation(0);
    control.setStretch(4); // the control takes the GIF's extent
    control.setSteppedDelay(anigif::kShortestIntervalMs);
    if (!control.LoadAnimatedGIF_File(file) || control.Action() != 1) {
        state.SkipWithError("does not load and play");
        return;
    }
    for (auto _ : state)
        host.advance(anigif::kShortestIntervalMs); // one tick
    if (control.Action() != 1)
        state.SkipWithError("stopped playing");
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path data = BENCH_DATA_DIR;
    for (const char* name : {"sprites", "photo"}) {
        const std::filesystem::path file = data / (std::string(name) + ".gif");
        if (!std::filesystem::exists(file)) {
            std::fprintf(stderr, "bench_anigif_tick: %s missing; run bench/make-gifs\n", file.c_str());
            continue;
        }
        benchmark::RegisterBenchmark((std::string("tick/") + name).c_str(), tick, file.string())
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
