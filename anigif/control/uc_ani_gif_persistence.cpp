// ucAniGIF's saved settings: the keys, their defaults and the orders in which
// they are written and read. Restored values skip the setters' checks and
// notices, except the delays: out of range they would fire the animation timer
// without pause, so they take the setters' ranges.

#include "anigif/control/uc_ani_gif_p.h"

#include "anigif/render/frame_interval.h"

#include <vector>

namespace anigif {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The saved form of True. asBool passes it as the fallback for a missing key, and ReadProperties
// compares DelayLoad against it.
constexpr std::int32_t kTrue = -1;

// Any value other than zero reads as true. A missing key reads as fallback.
bool asBool(const PropertyValue& value, bool fallback)
{
    return asInt32(value, fallback ? kTrue : 0) != 0;
}

} // namespace

// Each setting except GIF is written against its ControlDefaults value. GIF copies whatever the
// stream still holds, and at run time finishLoad has already released it.
void ucAniGIF::WriteProperties(PropertyBag& bag) const
{
    const std::span<const std::uint8_t> gif = d->m_stream.bytes();
    bag.WriteProperty("GIF", Bytes(gif.begin(), gif.end()));
    const ControlDefaults& defaults = kControlDefaults;
    bag.WriteProperty("Delay", d->m_minFrameDelay, defaults.minFrameDelay);
    bag.WriteProperty("Stretch", Stretch(), static_cast<std::int32_t>(defaults.stretch));
    bag.WriteProperty("Loops", Loops(), defaults.loops);
    bag.WriteProperty("DelayLoad", DelayAnimation(), static_cast<std::int32_t>(defaults.delayAnimation));
    bag.WriteProperty("Mirror", Mirrored(), defaults.mirrored);
    const std::optional<Picture> icon = d->m_host.mouseIcon();
    // With no icon, the empty value equals the default passed, so it is written the same way as
    // any other default.
    bag.WriteProperty("MouseIcon", icon ? PropertyValue(*icon) : PropertyValue(), PropertyValue());
    bag.WriteProperty("MousePointer", d->m_host.mousePointer(), defaults.mousePointer);
    bag.WriteProperty("Enabled", d->m_host.enabled(), defaults.enabled);
    bag.WriteProperty("OffsetX", d->m_offsetX, defaults.offsetX);
    bag.WriteProperty("OffsetY", d->m_offsetY, defaults.offsetY);
    bag.WriteProperty("BkgFill", d->m_solidBkgColor, defaults.solidBkgColor);
    bag.WriteProperty("BkgUsed", d->m_solidBkgColorUsed, defaults.solidBkgColorUsed);
    bag.WriteProperty("StepDelay", d->m_steppedDelay, defaults.steppedDelay);
}

// The settings are restored before the GIF loads, so the load builds with the restored stretch and
// delay modes. Loops is read after the load, because the file's own count is its fallback.
void ucAniGIF::ReadProperties(const PropertyBag& bag)
{
    // Absent, the stream keeps what it holds.
    if (const PropertyValue gif = bag.ReadProperty("GIF", {}); const auto* bytes = std::get_if<Bytes>(&gif)) {
        // Bytes the stream refuses leave it empty, so LoadGifStream finds nothing and the load
        // ends with no frames.
        if (!d->m_stream.assign(*bytes))
            d->m_stream.release();
    }
    // A missing key keeps the current delay rather than the default. Either way the value is
    // clamped to the setter's range.
    d->m_minFrameDelay =
        clampedMinFrameDelay(asInt32(bag.ReadProperty("Delay", d->m_minFrameDelay), d->m_minFrameDelay));
    const ControlDefaults& defaults = kControlDefaults;
    const auto int32Or = [&](std::string_view key, std::int32_t fallback) {
        return asInt32(bag.ReadProperty(key, fallback), fallback);
    };
    d->m_stretch = static_cast<StretchMode>(int32Or("Stretch", static_cast<std::int32_t>(defaults.stretch)));
    // A saved True stands for the default mode.
    const std::int32_t delayLoad = int32Or("DelayLoad", static_cast<std::int32_t>(defaults.delayAnimation));
    // A saved True (-1) becomes FirstThenPlay. Any other value is cast without a check.
    d->m_delayAnimation = delayLoad == kTrue ? defaults.delayAnimation : static_cast<DelayMode>(delayLoad);
    d->m_mirror = MirrorState::fromComposed(int32Or("Mirror", defaults.mirrored));

    d->m_host.setEnabled(asBool(bag.ReadProperty("Enabled", defaults.enabled), defaults.enabled));
    const PropertyValue icon = bag.ReadProperty("MouseIcon", {});
    const auto* picture = std::get_if<Picture>(&icon);
    (void)d->m_host.setMouseIcon(picture ? std::optional<Picture>(*picture) : std::nullopt);
    (void)d->m_host.setMousePointer(static_cast<std::int16_t>(int32Or("MousePointer", defaults.mousePointer)));

    d->m_solidBkgColor = int32Or("BkgFill", defaults.solidBkgColor);
    d->m_solidBkgColorUsed =
        asBool(bag.ReadProperty("BkgUsed", defaults.solidBkgColorUsed), defaults.solidBkgColorUsed);
    d->m_steppedDelay = clampedSteppedDelay(int32Or("StepDelay", defaults.steppedDelay));
    d->m_offsetX = int32Or("OffsetX", defaults.offsetX);
    d->m_offsetY = int32Or("OffsetY", defaults.offsetY);

    // Loading can raise FrameChanged, whose handler may destroy the control.
    const std::weak_ptr<const bool> life = d->m_life;
    if (LoadGifStream() == 0 || life.expired())
        return;
    const std::int32_t fileLoops = Loops();
    // A missing Loops key keeps the count read from the file.
    d->m_loaded.gif.metrics.loops = asInt32(bag.ReadProperty("Loops", fileLoops), fileLoops);
    // finishLoad already reset the remaining loops from the file's count before this override, so
    // the count is reset again with the restored value.
    resetLoopsRemaining();
}

} // namespace anigif
