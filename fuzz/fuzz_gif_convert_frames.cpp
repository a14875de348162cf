// Arbitrary bytes through the converter's frame path, with the control's
// budget in force: the load drawn at a terminal's size (80 columns, the
// copies play keeps counted), the last frame sought by composing the frames
// before it undrawn, which must show exactly what stepping the control to it
// shows at the same size, and its character art at the terminal's width.

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "fuzz/fuzz_bounds.h"
#include "tools/convert/composed_gif.h"
#include "tools/convert/frame_preparer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using vexmoro::PictureSize;

constexpr std::int32_t kTerminalColumns = 80;

PictureSize atTerminal(PictureSize extent)
{
    return vexmoro::atColumns(extent, std::min(extent.width, kTerminalColumns));
}

// Frame k as the control shows it stepped to, drawn at the same size.
bool steppingShows(std::span<const std::uint8_t> bytes, const anigif::Surface& sought, std::int32_t k)
{
    anigif::MemoryHost host(anigif::HostMode::Run, {sought.width(), sought.height()}, anigif::kWhite);
    anigif::ucAniGIF control(host);
    host.attach(&control);
    control.setDelayAnimation(0);
    control.setStretch(static_cast<std::int32_t>(anigif::StretchMode::Fill));
    const std::size_t counts[] = {bytes.size()};
    if (!control.LoadAnimatedGIF_Array({counts, bytes}))
        return false;
    control.setAction(anigif::ActionCommand::Stop);
    for (std::int32_t i = 1; i < k; ++i)
        control.setAction(anigif::ActionCommand::Step);
    const std::optional<anigif::Surface>& shown = host.surface();
    if (!shown || shown->width() != sought.width() || shown->height() != sought.height())
        return false;
    for (std::int32_t y = 0; y < shown->height(); ++y)
        if (!std::equal(shown->row(y), shown->row(y) + 3 * std::size_t(shown->width()), sought.row(y)))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (!fuzzing::gifWithinFuzzBudget(bytes))
        return 0;
    vexmoro::ComposedGif gif;
    const vexmoro::FrameShowing showing{atTerminal, 4 * vexmoro::FramePreparer::kPictureCopies};
    if (!gif.load(bytes, showing))
        return 0;
    const anigif::Surface* first = gif.frame(1);
    if (first == nullptr)
        return 0;
    // Stepping paints every frame on the way, and each paint reads the whole
    // composite, however small it is drawn: bounded by the extent, so one
    // input stays quick.
    const std::int64_t screen = std::max<std::int64_t>(std::int64_t{gif.extent().width} * gif.extent().height, 1);
    const auto k =
        static_cast<std::int32_t>(std::min<std::int64_t>(gif.frameCount(), 1 + fuzzing::kFuzzPixels * 4 / screen));
    const anigif::Surface* sought = gif.frame(k);
    if (sought == nullptr || !steppingShows(bytes, *sought, k))
        __builtin_trap();
    const charart::ArtCells art = vexmoro::artAtColumns(gif.shown(), atTerminal(gif.extent()).width, {});
    if (art.columns != atTerminal(gif.extent()).width)
        __builtin_trap();
    return 0;
}
