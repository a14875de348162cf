// Arbitrary bytes through the control as a program uses it: a run-time load
// through LoadAnimatedGIF_Array with the stretch, mirroring, offsets, solid
// background and client size taken from the input's last bytes, a Paint, and
// a few timer ticks on the memory host's virtual clock (each repaints the
// next frame), then a step and a restart. The load must fail cleanly or leave
// a control that draws.

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "fuzz/fuzz_bounds.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace {

// Ticks of the clock after the load: enough to pass a few frame delays of
// the minimum 10 ms and the deferred decoding of the other frames.
constexpr int kTicks = 8;
constexpr std::uint32_t kTickMs = 40;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (!fuzzing::gifWithinFuzzBudget(bytes, fuzzing::kFuzzPaintedPixels))
        return 0;
    const auto byte = [&](std::size_t back) { return size > back ? data[size - 1 - back] : std::uint8_t{0}; };
    // Within the fuzzing budget, whatever the stretch makes of it.
    const anigif::ClientSize client{1 + byte(0) % 300, 1 + byte(1) % 300};

    anigif::MemoryHost host(anigif::HostMode::Run, client, anigif::kWhite);
    anigif::ucAniGIF control(host);
    host.attach(&control);
    control.setStretch(byte(2) % 5);
    control.setMirrored(byte(3) % 4);
    control.setDelayAnimation(byte(4) % 3);
    control.setOffsetX(static_cast<std::int8_t>(byte(5)));
    control.setOffsetY(static_cast<std::int8_t>(byte(6)));
    if (byte(7) & 1) {
        // A system colour now and then: the top bit names one by its low byte.
        control.setSolidBkgColor(byte(7) & 2 ? static_cast<std::int32_t>(0x80000000u | byte(8)) : 0x00C08040);
        control.setSolidBkgColorUsed(true);
    }
    const std::size_t counts[] = {size};
    if (!control.LoadAnimatedGIF_Array({counts, bytes}))
        return 0;
    if (control.FrameCount() < 1 || control.CurrentFrame() < 1)
        __builtin_trap();
    control.Refresh();
    if (std::optional<anigif::Surface> target = anigif::Surface::create(24, client.width, client.height))
        control.Paint(*target);
    for (int tick = 0; tick < kTicks; ++tick)
        host.advance(kTickMs);
    control.setAction(anigif::ActionCommand::Step);
    control.setAction(anigif::ActionCommand::Restart);
    host.advance(kTickMs);
    // Deferred decoding may still give the GIF up; then nothing is shown.
    const bool empty = control.FrameCount() == 0;
    if (empty ? control.CurrentFrame() != 0
              : control.CurrentFrame() < 1 || control.CurrentFrame() > control.FrameCount())
        __builtin_trap();
    return 0;
}
