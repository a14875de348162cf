// ucAniGIF's properties: ranges, side effects and change notices of each
// assignment, the host's settings for the control's area, and the sizes in
// the host's units.

#include "anigif/control/uc_ani_gif_p.h"

#include "anigif/render/apply_mirror.h"
#include "anigif/render/frame_interval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace anigif {

void ucAniGIF::setStretch(std::int32_t mode)
{
    // Values outside 0 to 4, and the current mode, return with no repaint and no notice.
    if (mode < 0 || mode > 4 || mode == Stretch())
        return;
    d->m_stretch = static_cast<StretchMode>(mode);
    const PlayState remembered = d->m_action;
    // Pause does nothing to a stopped control. With no GIF, or at design time, both setAction
    // calls do nothing, while Resize and Refresh still run.
    setAction(ActionCommand::Pause);
    Resize();
    // The remembered state given back as the command of the same number: a
    // stopped control rewinds, a paused one stays paused.
    setAction(static_cast<ActionCommand>(remembered));
    // A playing control was re-armed by Play and is not repainted here.
    if (remembered != PlayState::Playing)
        Refresh();
    sendPropertyChanged("Stretch");
}

void ucAniGIF::setMirrored(std::int32_t style)
{
    if (style < 0 || style > 3)
        return;
    // Without a GIF the style is stored and announced even when it is unchanged.
    if (d->m_currentFrame == 0) {
        d->m_mirror = {style, false};
        sendPropertyChanged("Mirrored");
        return;
    }
    // Mirrored() reads the composed value. While only the first frame is mirrored, that value
    // carries an extra flag, so the same style still differs and is applied again.
    if (style == Mirrored())
        return;
    const PlayState remembered = d->m_action;
    setAction(ActionCommand::Pause);
    const bool design = hostMode() == HostMode::Design;
    ApplyMirror(d->m_loaded, d->m_mirror, style, design ? MirrorScope::FirstFrame : MirrorScope::AllFrames,
                design ? MirrorComposite::No : MirrorComposite::Yes);
    d->m_mirror = {style, false};
    // A paused control stays paused. A stopped one stays stopped because Pause left it alone.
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
    // Only the mode is stored; nothing already loaded or playing changes here.
    d->m_delayAnimation = static_cast<DelayMode>(mode);
    sendPropertyChanged("DelayAnimation");
}

void ucAniGIF::setLoops(std::int32_t count)
{
    // Only the total changes. The remaining count stays as it is until a rewind resets it.
    if (count == Loops())
        return;
    // The most negative count has no positive twin; it counts as the largest.
    d->m_loaded.gif.metrics.loops =
        count == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : std::abs(count);
    sendPropertyChanged("Loops");
}

void ucAniGIF::setMinFrameDelay(std::int32_t ms)
{
    // Out-of-range values are clamped: 5 becomes 10 and 40000 becomes 32700. The notice is sent
    // only when the stored value changes.
    const std::int16_t clamped = clampedMinFrameDelay(ms);
    if (clamped == d->m_minFrameDelay)
        return;
    d->m_minFrameDelay = clamped;
    sendPropertyChanged("Delay");
}

void ucAniGIF::setSteppedDelay(std::int32_t ms) noexcept
{
    // The value is clamped, so -7 becomes 0, and no change notice is sent.
    d->m_steppedDelay = clampedSteppedDelay(ms);
}

void ucAniGIF::setOffsetX(std::int32_t pixels)
{
    d->m_offsetX = pixels;
    // While it plays, the next frame shows the new offset.
    if (!(d->m_action == PlayState::Playing && d->m_host.userMode()))
        Refresh();
}

void ucAniGIF::setOffsetY(std::int32_t pixels)
{
    d->m_offsetY = pixels;
    if (!(d->m_action == PlayState::Playing && d->m_host.userMode()))
        Refresh();
}

void ucAniGIF::setSolidBkgColor(std::int32_t color)
{
    // At run time the color is only stored. At design time it repaints only when the solid
    // background is in use.
    d->m_solidBkgColor = color;
    if (!d->m_host.userMode() && d->m_solidBkgColorUsed)
        Refresh();
}

void ucAniGIF::setSolidBkgColorUsed(bool used)
{
    d->m_solidBkgColorUsed = used;
    if (!d->m_host.userMode())
        Refresh();
}

void ucAniGIF::setEnabled(bool enabled)
{
    // The notice is sent whatever the host does with the setting.
    d->m_host.setEnabled(enabled);
    sendPropertyChanged("Enabled");
}

void ucAniGIF::setMousePointer(std::int32_t pointer)
{
    (void)d->m_host.setMousePointer(static_cast<std::int16_t>(pointer)); // a refusal is ignored
}

void ucAniGIF::setMouseIcon(const std::optional<Picture>& icon)
{
    // Each step runs whatever the host says to the one before.
    (void)d->m_host.setMouseIcon(icon);
    // Clearing the icon also returns the pointer to 0.
    if (!icon)
        (void)d->m_host.setMousePointer(0);
    sendPropertyChanged("MouseIcon");
}

std::int32_t ucAniGIF::ActualWidth() const
{
    // The GIF's extent is converted to the host's size units and rounded down.
    return static_cast<std::int32_t>(
        std::floor(d->m_host.scaleX(d->m_loaded.gif.metrics.extentWidth, HostUnits::Size)));
}

std::int32_t ucAniGIF::ActualHeight() const
{
    return static_cast<std::int32_t>(
        std::floor(d->m_host.scaleY(d->m_loaded.gif.metrics.extentHeight, HostUnits::Size)));
}

std::int32_t ucAniGIF::CurrentFrame() const noexcept
{
    return d->m_currentFrame;
}

std::int32_t ucAniGIF::FrameCount() const noexcept
{
    return d->m_loaded.gif.frameCount();
}

// Assignments are ignored; the count always follows the loaded GIF.
void ucAniGIF::setFrameCount(std::int32_t /*count*/) noexcept {}

std::int32_t ucAniGIF::Loops() const noexcept
{
    return d->m_loaded.gif.metrics.loops;
}

void ucAniGIF::resetLoopsRemaining() noexcept
{
    // Called by rewind, so Stop and Restart count the loops afresh while Play carries on with what
    // is left.
    d->m_loopsRemaining = Loops();
}

std::int32_t ucAniGIF::MinFrameDelay() const noexcept
{
    return d->m_minFrameDelay;
}

std::int32_t ucAniGIF::SteppedDelay() const noexcept
{
    return d->m_steppedDelay;
}

std::int32_t ucAniGIF::Action() const noexcept
{
    // Reads 0 when stopped, 1 when playing and 2 when paused.
    return static_cast<std::int32_t>(d->m_action);
}

void ucAniGIF::setAction(std::int32_t command)
{
    // A number with no command, such as 7, falls to the default case and changes nothing.
    setAction(static_cast<ActionCommand>(command));
}

std::int32_t ucAniGIF::Stretch() const noexcept
{
    return static_cast<std::int32_t>(d->m_stretch);
}

std::int32_t ucAniGIF::Mirrored() const noexcept
{
    return d->m_mirror.composed();
}

std::int32_t ucAniGIF::DelayAnimation() const noexcept
{
    return static_cast<std::int32_t>(d->m_delayAnimation);
}

std::int32_t ucAniGIF::OffsetX() const noexcept
{
    return d->m_offsetX;
}

std::int32_t ucAniGIF::OffsetY() const noexcept
{
    return d->m_offsetY;
}

std::int32_t ucAniGIF::SolidBkgColor() const noexcept
{
    return d->m_solidBkgColor;
}

bool ucAniGIF::SolidBkgColorUsed() const noexcept
{
    return d->m_solidBkgColorUsed;
}

bool ucAniGIF::Enabled() const
{
    return d->m_host.enabled();
}

std::int32_t ucAniGIF::MousePointer() const
{
    return d->m_host.mousePointer();
}

std::optional<Picture> ucAniGIF::MouseIcon() const
{
    return d->m_host.mouseIcon();
}

} // namespace anigif
