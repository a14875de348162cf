/*
 * Drives the two-phase decoding of a GIF's frames onto its strip: phase one budgets and creates
 * the surfaces, decodes frame 1 and sets the draw scale, then finishes, runs phase two at once, or
 * defers it; finishing releases the block list and mirrors the frames the mode keeps.
 */
#include "anigif/render/build_frame_surfaces.h"

#include "anigif/render/apply_mirror.h"

#include <vector>

namespace anigif {
namespace {

// The work buffers go; the strip is brought to the orientation Mirrored asks
// for, never the composite, which is rebuilt from frame 1 on.
BuildOutcome finish(LoadedGif& loaded, HostMode mode, MirrorState& mirror)
{
    loaded.gif.frameBlocks = std::vector<BlockSpan>();
    const MirrorScope scope = mode == HostMode::Design ? MirrorScope::FirstFrame : MirrorScope::AllFrames;
    // Against 0, the frames are flipped in every axis the style sets.
    ApplyMirror(loaded, mirror, 0, scope, MirrorComposite::No);
    return BuildOutcome::Finished;
}

} // namespace

BuildOutcome BuildFrameSurfacesPhaseOne(LoadedGif& loaded, const StreamBuffer& stream, const BuildSettings& settings,
                                        MirrorState& mirror)
{
    ParsedGif& gif = loaded.gif;
    const SurfacePlan plan = planSurfaces(gif, settings.mode);
    // Checked before any surface is made, so an over-budget load creates nothing.
    if (surfaceBytes(plan, gif) + settings.reservedBytes > kGifSurfaceBudget)
        return BuildOutcome::OverBudget;
    if (plan.composite && !CreateCompositeSurfaces(loaded.surfaces, gif.metrics, plan.mask))
        return BuildOutcome::Failed;
    if (!CreateFrameStrip(loaded.surfaces, plan))
        return BuildOutcome::Failed;
    assignStripColumns(gif);

    gif.colorTables.currentTable = -1;
    putFrameOnStrip(loaded, stream, 1);

    const DrawScale scale = ComputeDrawScale(settings.stretch, settings.clientWidth, settings.clientHeight,
                                             gif.metrics.extentWidth, gif.metrics.extentHeight);
    gif.metrics.scaleFactorX = scale.factorX;
    gif.metrics.scaleFactorY = scale.factorY;

    if (settings.mode == HostMode::Design)
        return finish(loaded, settings.mode, mirror);
    if (settings.delay == DelayMode::AllAtOnce) {
        BuildFrameSurfacesPhaseTwo(loaded, stream, mirror);
        return BuildOutcome::Finished;
    }
    if (gif.frameCount() == 1)
        return finish(loaded, settings.mode, mirror);
    // Frame 1 is mirrored now; the flag is set after the call, which clears it, so phase two's
    // finish leaves frame 1 alone.
    ApplyMirror(loaded, mirror, 0, MirrorScope::FirstFrame, MirrorComposite::No);
    mirror.firstFrameOnly = true;
    return BuildOutcome::DecodingDeferred;
}

BuildOutcome BuildFrameSurfacesPhaseTwo(LoadedGif& loaded, const StreamBuffer& stream, MirrorState& mirror)
{
    ParsedGif& gif = loaded.gif;
    Surface& strip = *loaded.surfaces.strip;
    // Drawing frame 1 may have left one of the GIF's colour tables in the strip.
    if (gif.frameCount() >= 2)
        strip.SetDIBColorTable(IdentityColorTable());
    gif.colorTables.currentTable = -1;
    for (std::int32_t k = 2; k <= gif.frameCount(); ++k)
        putFrameOnStrip(loaded, stream, k);
    // Run, so every frame is in scope; frame 1 is skipped when phase one set the flag.
    return finish(loaded, HostMode::Run, mirror);
}

} // namespace anigif
