// ucAniGIF's saved settings: the keys, their defaults and the orders in which
// they are written and read. Restored values skip the setters' checks.

#include "anigif/control/uc_ani_gif.h"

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
    bag.WriteProperty("Delay", m_minFrameDelay, std::int16_t{50});
    bag.WriteProperty("Stretch", m_stretch, std::int32_t{1});
    bag.WriteProperty("Loops", Loops(), std::int16_t{0});
    bag.WriteProperty("DelayLoad", m_delayAnimation, std::int32_t{1});
    bag.WriteProperty("Mirror", m_mirrored, std::int32_t{0});
    const std::optional<Picture> icon = m_host.mouseIcon();
    bag.WriteProperty("MouseIcon", icon ? PropertyValue(*icon) : PropertyValue(), PropertyValue());
    bag.WriteProperty("MousePointer", m_host.mousePointer(), std::int32_t{0});
    bag.WriteProperty("Enabled", m_host.enabled(), true);
    bag.WriteProperty("OffsetX", m_offsetX, std::int32_t{0});
    bag.WriteProperty("OffsetY", m_offsetY, std::int32_t{0});
    bag.WriteProperty("BkgFill", m_solidBkgColor, std::int32_t{0});
    bag.WriteProperty("BkgUsed", m_solidBkgColorUsed, false);
    bag.WriteProperty("StepDelay", m_steppedDelay, std::int32_t{0});
}

void ucAniGIF::ReadProperties(const PropertyBag& bag)
{
    // Absent, the stream keeps what it holds.
    if (const PropertyValue gif = bag.ReadProperty("GIF", {}); const auto* bytes = std::get_if<Bytes>(&gif)) {
        if (!m_stream.assign(*bytes))
            m_stream.release();
    }
    m_minFrameDelay = static_cast<std::int16_t>(asInt32(bag.ReadProperty("Delay", m_minFrameDelay), m_minFrameDelay));
    m_stretch = asInt32(bag.ReadProperty("Stretch", std::int32_t{1}), 1);
    // A saved True stands for the default mode.
    const std::int32_t delayLoad = asInt32(bag.ReadProperty("DelayLoad", std::int32_t{1}), 1);
    m_delayAnimation = delayLoad == kTrue ? 1 : delayLoad;
    m_mirrored = asInt32(bag.ReadProperty("Mirror", std::int32_t{0}), 0);

    m_host.setEnabled(asBool(bag.ReadProperty("Enabled", true), true));
    const PropertyValue icon = bag.ReadProperty("MouseIcon", {});
    const auto* picture = std::get_if<Picture>(&icon);
    (void)m_host.setMouseIcon(picture ? std::optional<Picture>(*picture) : std::nullopt);
    (void)m_host.setMousePointer(static_cast<std::int16_t>(asInt32(bag.ReadProperty("MousePointer", std::int32_t{0}), 0)));

    m_solidBkgColor = asInt32(bag.ReadProperty("BkgFill", std::int32_t{0}), 0);
    m_solidBkgColorUsed = asBool(bag.ReadProperty("BkgUsed", false), false);
    m_steppedDelay = asInt32(bag.ReadProperty("StepDelay", std::int32_t{0}), 0);
    m_offsetX = asInt32(bag.ReadProperty("OffsetX", std::int32_t{0}), 0);
    m_offsetY = asInt32(bag.ReadProperty("OffsetY", std::int32_t{0}), 0);

    const std::weak_ptr<const bool> life = m_life;
    if (LoadGifStream() == 0 || life.expired())
        return;
    const std::int32_t fileLoops = Loops();
    m_loaded.gif.metrics.loops = asInt32(bag.ReadProperty("Loops", fileLoops), fileLoops);
    resetLoopsRemaining();
}

} // namespace anigif
