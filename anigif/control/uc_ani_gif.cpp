#include "anigif/control/uc_ani_gif.h"

#include "anigif/decode/parse_gif.h"
#include "anigif/render/apply_mirror.h"
#include "anigif/render/build_frame_surfaces.h"
#include "anigif/render/design_outline.h"
#include "anigif/render/draw_frame.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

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
    : m_host(host)
    , m_events(&ignoredEvents())
    , m_timerKey(newTimerKey())
{
}

ucAniGIF::~ucAniGIF()
{
    Terminate();
}

void ucAniGIF::Terminate() noexcept
{
    ReleaseGif();
    FreeCallbackStub();
}

void ucAniGIF::setEventListener(ControlEvents* listener) noexcept
{
    m_events = listener ? listener : &ignoredEvents();
}

bool ucAniGIF::LoadAnimatedGIF_File(std::string_view utf8FileName)
{
    // A missing or empty file takes no bytes: the load then works on whatever
    // the stream still holds, which at run time after a load is nothing.
    TakeFileBytes(utf8FileName, m_stream);
    return loadAndFit();
}

bool ucAniGIF::LoadAnimatedGIF_Array(const ByteArrayView& bytes)
{
    if (TakeArrayBytes(bytes, m_stream) == SourceResult::Refused)
        return false;
    return loadAndFit();
}

bool ucAniGIF::loadAndFit()
{
    const std::weak_ptr<const bool> life = m_life;
    if (LoadGifStream() == 0)
        return false;
    // A FrameChanged handler during the load may have destroyed the control.
    if (life.expired())
        return true;
    // The sizing modes that size the control to the picture refit it.
    if (m_stretch == 1 || m_stretch == 3 || m_stretch == 4)
        Resize();
    return true;
}

std::int32_t ucAniGIF::LoadGifStream()
{
    ReleaseGif();
    m_loaded.gif.metrics = {};
    std::int32_t n = m_stream.holdsBytes() ? ParseGif(m_stream, m_loaded.gif) : 0;
    if (n > 0) {
        const HostMode mode = hostMode();
        const ClientSize client = m_host.clientSize();
        const BuildSettings settings{mode, m_delayAnimation, static_cast<StretchMode>(m_stretch), client.width,
                                     client.height};
        const BuildOutcome outcome = BuildFrameSurfacesPhaseOne(m_loaded, m_stream, settings, m_mirrored);
        if (outcome == BuildOutcome::Failed) {
            n = 0;
        } else {
            m_currentFrame = 1;
            // Until the deferred decoding runs, frame 1 stays shown.
            if (outcome == BuildOutcome::DecodingDeferred)
                SwitchAnimation(SwitchMode::DeferredDecode);
            else if (!finishLoad(mode))
                return n;
            if (mode == HostMode::Run && n == 1) {
                Refresh();
                if (!raise(&ControlEvents::FrameChanged, 1, false))
                    return n;
            }
        }
    }
    if (n == 0) {
        m_stream.release();
        ReleaseGif();
    }
    return n;
}

bool ucAniGIF::finishLoad(HostMode mode)
{
    if (mode == HostMode::Design)
        return true; // the saved settings need the GIF bytes
    m_stream.release();
    if (m_delayAnimation == 2 || m_delayAnimation == 3)
        return raise(&ControlEvents::FrameChanged, 1, false);
    resetLoopsRemaining();
    SwitchAnimation(SwitchMode::Play);
    return true;
}

void ucAniGIF::ReleaseGif() noexcept
{
    SwitchAnimation(SwitchMode::Stop);
    ++m_releases;
    m_action = PlayState::Stopped;
    m_currentFrame = 0;
    m_callbackEntry = nullptr;
    ParsedGif& gif = m_loaded.gif;
    gif.frames = {};
    gif.frameBlocks = {};
    gif.colorTables.currentTable = 0;
    gif.colorTables.entries.assign(kColorTableSlots, 0);
    m_loaded.surfaces = {};
    FreeCallbackStub();
}

void ucAniGIF::Paint(Surface& target)
{
    DrawOptions options{m_offsetX, m_offsetY, std::nullopt};
    if (m_solidBkgColorUsed) {
        // A negative colour names a system colour by its low byte.
        const std::int32_t c = m_solidBkgColor < 0 ? m_host.systemColor(m_solidBkgColor & 0xFF) : m_solidBkgColor;
        options.solidBackground = fromColorRef(c);
    }
    DrawFrame(m_loaded, m_currentFrame, target, options);
    if (!m_host.userMode())
        drawDottedOutline(target, fromColorRef(m_host.systemColor(kWindowFrameColor)));
}

void ucAniGIF::Resize()
{
    if (m_currentFrame == 0 || m_resizing)
        return;
    const ClientSize client = m_host.clientSize();
    GifMetrics& m = m_loaded.gif.metrics;
    const DrawScale scale = ComputeDrawScale(static_cast<StretchMode>(m_stretch), client.width, client.height,
                                             m.extentWidth, m.extentHeight);
    m.scaleFactorX = scale.factorX;
    m.scaleFactorY = scale.factorY;
    m_resizing = true;
    m_host.resizeClient({scale.width, scale.height});
    m_resizing = false;
}

void ucAniGIF::Refresh()
{
    m_host.refresh();
}

void ucAniGIF::setStretch(std::int32_t mode)
{
    if (mode < 0 || mode > 4 || mode == m_stretch)
        return;
    m_stretch = mode;
    const auto remembered = static_cast<std::int32_t>(m_action);
    setAction(static_cast<std::int32_t>(ActionCommand::Pause));
    Resize();
    setAction(remembered);
    if (remembered != static_cast<std::int32_t>(PlayState::Playing))
        Refresh();
    sendPropertyChanged("Stretch");
}

void ucAniGIF::setMirrored(std::int32_t style)
{
    if (style < 0 || style > 3)
        return;
    if (m_currentFrame == 0) {
        m_mirrored = style;
        sendPropertyChanged("Mirrored");
        return;
    }
    if (style == m_mirrored)
        return;
    const PlayState remembered = m_action;
    setAction(static_cast<std::int32_t>(ActionCommand::Pause));
    const bool design = hostMode() == HostMode::Design;
    ApplyMirror(m_loaded, m_mirrored, style, design ? MirrorScope::FirstFrame : MirrorScope::AllFrames,
                design ? MirrorComposite::No : MirrorComposite::Yes);
    m_mirrored = style;
    if (remembered == PlayState::Playing)
        setAction(static_cast<std::int32_t>(ActionCommand::Play));
    else
        Refresh();
    sendPropertyChanged("Mirrored");
}

void ucAniGIF::setDelayAnimation(std::int32_t mode)
{
    if (mode < 0 || mode > 3 || mode == m_delayAnimation)
        return;
    m_delayAnimation = mode;
    sendPropertyChanged("DelayAnimation");
}

void ucAniGIF::setLoops(std::int32_t count)
{
    if (count == Loops())
        return;
    // The most negative count has no positive twin; it counts as the largest.
    m_loaded.gif.metrics.loops = count == std::numeric_limits<std::int32_t>::min()
                                     ? std::numeric_limits<std::int32_t>::max()
                                     : std::abs(count);
    sendPropertyChanged("Loops");
}

void ucAniGIF::setMinFrameDelay(std::int32_t ms)
{
    const auto clamped = static_cast<std::int16_t>(std::clamp(ms, 10, 32700));
    if (clamped == m_minFrameDelay)
        return;
    m_minFrameDelay = clamped;
    sendPropertyChanged("Delay");
}

void ucAniGIF::setSteppedDelay(std::int32_t ms) noexcept
{
    m_steppedDelay = ms < 1 ? 0 : ms;
}

void ucAniGIF::setOffsetX(std::int32_t pixels)
{
    m_offsetX = pixels;
    // While it plays, the next frame shows the new offset.
    if (!(m_action == PlayState::Playing && m_host.userMode()))
        Refresh();
}

void ucAniGIF::setOffsetY(std::int32_t pixels)
{
    m_offsetY = pixels;
    if (!(m_action == PlayState::Playing && m_host.userMode()))
        Refresh();
}

void ucAniGIF::setSolidBkgColor(std::int32_t color)
{
    m_solidBkgColor = color;
    if (!m_host.userMode() && m_solidBkgColorUsed)
        Refresh();
}

void ucAniGIF::setSolidBkgColorUsed(bool used)
{
    m_solidBkgColorUsed = used;
    if (!m_host.userMode())
        Refresh();
}

} // namespace anigif
