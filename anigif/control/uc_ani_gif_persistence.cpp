// ucAniGIF's saved settings: the keys, their defaults and the orders in which
// they are written and read. Restored values skip the setters' checks and
// notices, except the delays: out of range they would fire the animation timer
// without pause, so they take the setters' ranges.

#include "anigif/control/uc_ani_gif.h"

#include "anigif/render/frame_interval.h"

#include <vector>

namespace anigif {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kTrue = -1;

bool asBool(const PropertyValue& value, bool fallback)
{
    return asInt32(value, fallback ? kTrue : 0) != 0;
}

} // namespace

void ucAniGIF::WriteProperties(PropertyBag& bag) const
{
    const std::span<const std::uint8_t> gif = m_stream.bytes();
    bag.WriteProperty("GIF", Bytes(gif.begin(), gif.end()));
    const ControlDefaults& d = kControlDefaults;
    bag.WriteProperty("Delay", m_minFrameDelay, d.minFrameDelay);
    bag.WriteProperty("Stretch", Stretch(), static_cast<std::int32_t>(d.stretch));
    bag.WriteProperty("Loops", Loops(), d.loops);
    bag.WriteProperty("DelayLoad", DelayAnimation(), static_cast<std::int32_t>(d.delayAnimation));
    bag.WriteProperty("Mirror", Mirrored(), d.mirrored);
    const std::optional<Picture> icon = m_host.mouseIcon();
    bag.WriteProperty("MouseIcon", icon ? PropertyValue(*icon) : PropertyValue(), PropertyValue());
    bag.WriteProperty("MousePointer", m_host.mousePointer(), d.mousePointer);
    bag.WriteProperty("Enabled", m_host.enabled(), d.enabled);
    bag.WriteProperty("OffsetX", m_offsetX, d.offsetX);
    bag.WriteProperty("OffsetY", m_offsetY, d.offsetY);
    bag.WriteProperty("BkgFill", m_solidBkgColor, d.solidBkgColor);
    bag.WriteProperty("BkgUsed", m_solidBkgColorUsed, d.solidBkgColorUsed);
    bag.WriteProperty("StepDelay", m_steppedDelay, d.steppedDelay);
}

void ucAniGIF::ReadProperties(const PropertyBag& bag)
{
    // Absent, the stream keeps what it holds.
    if (const PropertyValue gif = bag.ReadProperty("GIF", {}); const auto* bytes = std::get_if<Bytes>(&gif)) {
        if (!m_stream.assign(*bytes))
            m_stream.release();
    }
    m_minFrameDelay = clampedMinFrameDelay(asInt32(bag.ReadProperty("Delay", m_minFrameDelay), m_minFrameDelay));
    const ControlDefaults& d = kControlDefaults;
    const auto int32Or = [&](std::string_view key, std::int32_t fallback) {
        return asInt32(bag.ReadProperty(key, fallback), fallback);
    };
    m_stretch = static_cast<StretchMode>(int32Or("Stretch", static_cast<std::int32_t>(d.stretch)));
    // A saved True stands for the default mode.
    const std::int32_t delayLoad = int32Or("DelayLoad", static_cast<std::int32_t>(d.delayAnimation));
    m_delayAnimation = delayLoad == kTrue ? d.delayAnimation : static_cast<DelayMode>(delayLoad);
    m_mirror = MirrorState::fromComposed(int32Or("Mirror", d.mirrored));

    m_host.setEnabled(asBool(bag.ReadProperty("Enabled", d.enabled), d.enabled));
    const PropertyValue icon = bag.ReadProperty("MouseIcon", {});
    const auto* picture = std::get_if<Picture>(&icon);
    (void)m_host.setMouseIcon(picture ? std::optional<Picture>(*picture) : std::nullopt);
    (void)m_host.setMousePointer(static_cast<std::int16_t>(int32Or("MousePointer", d.mousePointer)));

    m_solidBkgColor = int32Or("BkgFill", d.solidBkgColor);
    m_solidBkgColorUsed = asBool(bag.ReadProperty("BkgUsed", d.solidBkgColorUsed), d.solidBkgColorUsed);
    m_steppedDelay = clampedSteppedDelay(int32Or("StepDelay", d.steppedDelay));
    m_offsetX = int32Or("OffsetX", d.offsetX);
    m_offsetY = int32Or("OffsetY", d.offsetY);

    const std::weak_ptr<const bool> life = m_life;
    if (LoadGifStream() == 0 || life.expired())
        return;
    const std::int32_t fileLoops = Loops();
    m_loaded.gif.metrics.loops = asInt32(bag.ReadProperty("Loops", fileLoops), fileLoops);
    resetLoopsRemaining();
}

} // namespace anigif
