// ucAniGIF's properties: ranges, side effects and change notices of each
// assignment, the host's settings for the control's area, and the sizes in
// the host's units.

#include "anigif/control/uc_ani_gif.h"

#include "anigif/render/apply_mirror.h"
#include "anigif/render/frame_interval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace anigif {

void ucAniGIF::setStretch(std::int32_t mode)
{
    if (mode < 0 || mode > 4 || mode == Stretch())
        return;
    m_stretch = static_cast<StretchMode>(mode);
    const PlayState remembered = m_action;
    setAction(ActionCommand::Pause);
    Resize();
    // The remembered state given back as the command of the same number: a
    // stopped control rewinds, a paused one stays paused.
    setAction(static_cast<ActionCommand>(remembered));
    if (remembered != PlayState::Playing)
        Refresh();
    sendPropertyChanged("Stretch");
}

void ucAniGIF::setMirrored(std::int32_t style)
{
    if (style < 0 || style > 3)
        return;
    if (m_currentFrame == 0) {
        m_mirror = {style, false};
        sendPropertyChanged("Mirrored");
        return;
    }
    if (style == Mirrored())
        return;
    const PlayState remembered = m_action;
    setAction(ActionCommand::Pause);
    const bool design = hostMode() == HostMode::Design;
    ApplyMirror(m_loaded, m_mirror, style, design ? MirrorScope::FirstFrame : MirrorScope::AllFrames,
                design ? MirrorComposite::No : MirrorComposite::Yes);
    m_mirror = {style, false};
    if (remembered == PlayState::Playing)
        setAction(ActionCommand::Play);
    else
        Refresh();
    sendPropertyChanged("Mirrored");
}

void ucAniGIF::setDelayAnimation(std::int32_t mode)
{
    if (mode < 0 || mode > 3 || mode == DelayAnimation())
        return;
    m_delayAnimation = static_cast<DelayMode>(mode);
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
    const std::int16_t clamped = clampedMinFrameDelay(ms);
    if (clamped == m_minFrameDelay)
        return;
    m_minFrameDelay = clamped;
    sendPropertyChanged("Delay");
}

void ucAniGIF::setSteppedDelay(std::int32_t ms) noexcept
{
    m_steppedDelay = clampedSteppedDelay(ms);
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

void ucAniGIF::setEnabled(bool enabled)
{
    m_host.setEnabled(enabled);
    sendPropertyChanged("Enabled");
}

void ucAniGIF::setMousePointer(std::int32_t pointer)
{
    (void)m_host.setMousePointer(static_cast<std::int16_t>(pointer)); // a refusal is ignored
}

void ucAniGIF::setMouseIcon(const std::optional<Picture>& icon)
{
    // Each step runs whatever the host says to the one before.
    (void)m_host.setMouseIcon(icon);
    if (!icon)
        (void)m_host.setMousePointer(0);
    sendPropertyChanged("MouseIcon");
}

std::int32_t ucAniGIF::ActualWidth() const
{
    return static_cast<std::int32_t>(std::floor(m_host.scaleX(m_loaded.gif.metrics.extentWidth, HostUnits::Size)));
}

std::int32_t ucAniGIF::ActualHeight() const
{
    return static_cast<std::int32_t>(std::floor(m_host.scaleY(m_loaded.gif.metrics.extentHeight, HostUnits::Size)));
}

} // namespace anigif
