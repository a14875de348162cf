// ucAniGIF's life, loads, painting and sizing.

#include "anigif/control/uc_ani_gif_p.h"

#include "anigif/decode/parse_gif.h"
#include "anigif/render/build_frame_surfaces.h"
#include "anigif/render/design_outline.h"

namespace anigif {
namespace {

ControlEvents& ignoredEvents()
{
    static ControlEvents none;
    return none;
}

// The host's colour format (0x00BBGGRR) as a surface colour (0x00RRGGBB).
Rgb fromColorRef(std::int32_t colorRef)
{
    const auto c = static_cast<std::uint32_t>(colorRef);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

constexpr std::int32_t kWindowFrameColor = 6; // the outline's pen: the system window-frame colour

// A key per control for its whole life, never handed to another one, so a
// timer of a destroyed control cannot reach a new control at the same address.
TimerKey newTimerKey() noexcept
{
    static TimerKey last = 0;
    return ++last;
}

} // namespace

ucAniGIF::ucAniGIF(ControlHost& host)
    : d(std::make_unique<ucAniGIFPrivate>(host, &ignoredEvents(), newTimerKey()))
{
}

ucAniGIF::~ucAniGIF()
{
    Terminate();
}

void ucAniGIF::Terminate() noexcept
{
    // Nothing read for this control may reach it any more; ReleaseGif also
    // frees the callback routing.
    d->m_host.cancelAsyncRead(kRemoteReadName);
    ReleaseGif();
}

void ucAniGIF::setEventListener(ControlEvents* listener) noexcept
{
    d->m_events = listener ? listener : &ignoredEvents();
}

bool ucAniGIF::LoadAnimatedGIF_File(std::string_view utf8FileName)
{
    return static_cast<bool>(loadFile(utf8FileName));
}

bool ucAniGIF::LoadAnimatedGIF_Array(const ByteArrayView& bytes)
{
    return static_cast<bool>(loadArray(bytes));
}

LoadResult ucAniGIF::loadFile(std::string_view utf8FileName, const DrawingBytes& drawingBytes)
{
    // A missing or empty file takes no bytes: the load then works on whatever
    // the stream still holds, which at run time after a load is nothing.
    TakeFileBytes(utf8FileName, d->m_stream);
    return loadAndFit(drawingBytes);
}

LoadResult ucAniGIF::loadArray(const ByteArrayView& bytes, const DrawingBytes& drawingBytes)
{
    if (TakeArrayBytes(bytes, d->m_stream) == SourceResult::Refused)
        return {LoadFailure::NoBytes};
    return loadAndFit(drawingBytes);
}

LoadResult ucAniGIF::loadAndFit(const DrawingBytes& drawingBytes)
{
    const std::weak_ptr<const bool> life = d->m_life;
    const LoadResult result = loadStream(drawingBytes);
    // A FrameChanged handler during the load may have destroyed the control.
    if (!result || life.expired())
        return result;
    // The sizing modes that size the control to the picture refit it.
    if (sizesControlToPicture(d->m_stretch))
        Resize();
    return result;
}

namespace {

LoadFailure fromParse(ParseFailure why) noexcept
{
    switch (why) {
    case ParseFailure::NoColorTable:
        return LoadFailure::NoColorTable;
    case ParseFailure::OutOfMemory:
        return LoadFailure::OutOfMemory;
    default:
        return LoadFailure::NotAGif;
    }
}

} // namespace

LoadResult ucAniGIF::loadStream(const DrawingBytes& drawingBytes)
{
    ReleaseGif();
    d->m_loaded.gif.metrics = {};
    LoadResult result{LoadFailure::NoBytes};
    ParseFailure why = ParseFailure::NotAGif;
    std::int32_t n = d->m_stream.holdsBytes() ? ParseGif(d->m_stream, d->m_loaded.gif, why) : 0;
    if (n == 0 && d->m_stream.holdsBytes())
        result.failure = fromParse(why);
    if (n > 0) {
        const HostMode mode = hostMode();
        const GifMetrics& extent = d->m_loaded.gif.metrics;
        const std::int64_t reserved = drawingBytes ? drawingBytes(extent) : 0;
        const ClientSize client = d->m_host.clientSize();
        const BuildSettings settings{mode, d->m_delayAnimation, d->m_stretch, client.width, client.height, reserved};
        const BuildOutcome outcome = BuildFrameSurfacesPhaseOne(d->m_loaded, d->m_stream, settings, d->m_mirror);
        if (outcome == BuildOutcome::OverBudget) {
            result = {LoadFailure::OverBudget, 0, extent.extentWidth, extent.extentHeight,
                      surfaceBytes(planSurfaces(d->m_loaded.gif, mode), d->m_loaded.gif) + reserved};
            n = 0;
        } else if (outcome == BuildOutcome::Failed) {
            result.failure = LoadFailure::OutOfMemory;
            n = 0;
        } else {
            result = {std::nullopt, n};
            d->m_currentFrame = 1;
            // Until the deferred decoding runs, frame 1 stays shown.
            if (outcome == BuildOutcome::DecodingDeferred)
                SwitchAnimation(SwitchMode::DeferredDecode);
            else if (!finishLoad(mode))
                return result;
            // Frame 1 shows at once, also where the host's area keeps its size
            // and would otherwise show the previous GIF until the first tick,
            // which already draws frame 2.
            if (mode == HostMode::Run) {
                Refresh();
                if (n == 1 && !raise(&ControlEvents::FrameChanged, 1, false))
                    return result;
            }
        }
    }
    if (n == 0) {
        d->m_stream.release();
        ReleaseGif();
    }
    return result;
}

bool ucAniGIF::finishLoad(HostMode mode)
{
    if (mode == HostMode::Design)
        return true; // the saved settings need the GIF bytes
    d->m_stream.release();
    if (d->m_delayAnimation == DelayMode::FirstThenStop || d->m_delayAnimation == DelayMode::FirstThenStop3)
        return raise(&ControlEvents::FrameChanged, 1, false);
    resetLoopsRemaining();
    SwitchAnimation(SwitchMode::Play);
    return true;
}

void ucAniGIF::ReleaseGif() noexcept
{
    SwitchAnimation(SwitchMode::Stop);
    ++d->m_releases;
    d->m_action = PlayState::Stopped;
    d->m_currentFrame = 0;
    d->m_callbackEntry = nullptr;
    ParsedGif& gif = d->m_loaded.gif;
    gif.frames = {};
    gif.frameBlocks = {};
    gif.colorTables.currentTable = -1;
    gif.colorTables.entries.assign(kColorTableSlots, 0);
    d->m_colorTableCache.reset();
    d->m_loaded.surfaces = {};
    FreeCallbackStub();
}

DrawOptions ucAniGIF::drawOptions() const
{
    DrawOptions options{d->m_offsetX, d->m_offsetY, std::nullopt};
    if (d->m_solidBkgColorUsed) {
        // A negative colour names a system colour by its low byte.
        const std::int32_t c =
            d->m_solidBkgColor < 0 ? d->m_host.systemColor(d->m_solidBkgColor & 0xFF) : d->m_solidBkgColor;
        options.solidBackground = fromColorRef(c);
    }
    return options;
}

void ucAniGIF::Paint(Surface& target, const std::optional<Rect>& area)
{
    DrawFrame(d->m_loaded, d->m_currentFrame, target, drawOptions(), area);
    // The outline is drawn at design time only, where nothing animates: every paint there is whole.
    if (!d->m_host.userMode())
        drawDottedOutline(target, fromColorRef(d->m_host.systemColor(kWindowFrameColor)));
}

void ucAniGIF::Resize()
{
    if (d->m_currentFrame == 0 || d->m_resizing)
        return;
    const ClientSize client = d->m_host.clientSize();
    GifMetrics& m = d->m_loaded.gif.metrics;
    const DrawScale scale = ComputeDrawScale(d->m_stretch, client.width, client.height, m.extentWidth, m.extentHeight);
    m.scaleFactorX = scale.factorX;
    m.scaleFactorY = scale.factorY;
    d->m_resizing = true;
    d->m_host.resizeClient({scale.width, scale.height});
    d->m_resizing = false;
}

void ucAniGIF::Refresh()
{
    d->m_host.refresh();
}

void ucAniGIF::refreshChanged(std::int32_t previous)
{
    const ClientSize client = d->m_host.clientSize();
    const Rect area = ChangedArea(d->m_loaded, previous, d->m_currentFrame, client.width, client.height, drawOptions());
    if (area.empty()) {
        // Nothing to show; the composite still moves on as a repaint would move it.
        ComposeUndrawn(d->m_loaded, d->m_currentFrame);
        return;
    }
    if (area.x == 0 && area.y == 0 && area.width == client.width && area.height == client.height)
        d->m_host.refresh();
    else
        d->m_host.refreshArea(area);
}

std::int32_t ucAniGIF::LoadGifStream()
{
    return loadStream({}).frames;
}

HostMode ucAniGIF::hostMode() const
{
    return d->m_host.userMode() ? HostMode::Run : HostMode::Design;
}

bool ucAniGIF::runsInUserMode() const
{
    return d->m_host.userMode();
}

void ucAniGIF::sendPropertyChanged(std::string_view name)
{
    d->m_host.propertyChanged(name);
}

const LoadedGif& loadedGif(const ucAniGIF& control) noexcept
{
    return ucAniGIFPrivate::of(control).m_loaded;
}

const StreamBuffer& streamBuffer(const ucAniGIF& control) noexcept
{
    return ucAniGIFPrivate::of(control).m_stream;
}

TimerKey timerKey(const ucAniGIF& control) noexcept
{
    return ucAniGIFPrivate::of(control).m_timerKey;
}

} // namespace anigif
