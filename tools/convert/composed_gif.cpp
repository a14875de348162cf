#include "tools/convert/composed_gif.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "anigif/render/draw_scale.h"
#include "anigif/render/frame_interval.h"

#include <algorithm>
#include <cstring>

namespace vexmoro {

class ComposedGif::Listener final : public anigif::ControlEvents {
public:
    void LoopsEnded() override { ended = true; }
    bool ended = false;
};

ComposedGif::ComposedGif()
    : m_host(std::make_unique<anigif::MemoryHost>(anigif::HostMode::Run, anigif::ClientSize{0, 0}, anigif::kWhite))
    , m_control(std::make_unique<anigif::ucAniGIF>(*m_host))
    , m_listener(std::make_unique<Listener>())
{
    m_host->attach(m_control.get());
    m_control->setEventListener(m_listener.get());
    // The control takes the GIF's extent and draws it 1:1.
    m_control->setStretch(static_cast<std::int32_t>(anigif::StretchMode::Natural));
    // Every frame decoded during the load: playback starts with it.
    m_control->setDelayAnimation(0);
}

ComposedGif::~ComposedGif()
{
    m_control->setEventListener(nullptr);
    m_control.reset();
}

bool ComposedGif::looksLikeGif(std::span<const std::uint8_t> bytes) noexcept
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
}

bool ComposedGif::load(std::span<const std::uint8_t> bytes)
{
    const std::size_t counts[] = {bytes.size()};
    return m_control->LoadAnimatedGIF_Array({counts, bytes}) && m_host->surface().has_value();
}

std::int32_t ComposedGif::frameCount() const noexcept
{
    return m_control->FrameCount();
}

std::int32_t ComposedGif::width() const noexcept
{
    return m_host->surface() ? m_host->surface()->width() : 0;
}

std::int32_t ComposedGif::height() const noexcept
{
    return m_host->surface() ? m_host->surface()->height() : 0;
}

charart::RgbPicture ComposedGif::frame(std::int32_t k)
{
    m_control->setAction(anigif::ActionCommand::Stop);
    for (std::int32_t i = 1; i < k; ++i)
        m_control->setAction(anigif::ActionCommand::Step);
    return shown();
}

charart::RgbPicture ComposedGif::next()
{
    m_control->setAction(anigif::ActionCommand::Step);
    return shown();
}

std::uint16_t ComposedGif::delay(std::int32_t k) const noexcept
{
    const anigif::ParsedGif& gif = m_control->loadedGif().gif;
    const std::int32_t delayMs = k >= 1 && k <= gif.frameCount() ? gif.frame(k).delayMs : 0;
    return static_cast<std::uint16_t>(std::clamp(delayMs / 10, 0, 0xFFFF));
}

std::uint16_t ComposedGif::loopCount() const noexcept
{
    return static_cast<std::uint16_t>(std::clamp(m_control->Loops(), 0, 0xFFFF));
}

void ComposedGif::play(std::optional<std::int32_t> loops)
{
    if (loops)
        m_control->setLoops(*loops);
    m_listener->ended = false;
    // Restart takes the loop count afresh and shows frame 1 at once.
    m_control->setAction(anigif::ActionCommand::Restart);
}

std::optional<std::uint32_t> ComposedGif::untilNextFrame() const
{
    if (m_listener->ended)
        return std::nullopt;
    return m_host->armedInterval(m_control->timerKey());
}

std::uint32_t ComposedGif::frameInterval(std::int32_t k) const noexcept
{
    const anigif::ParsedGif& gif = m_control->loadedGif().gif;
    const std::int32_t delayMs = k >= 1 && k <= gif.frameCount() ? gif.frame(k).delayMs : 0;
    return anigif::FrameInterval(m_control->SteppedDelay(), m_control->MinFrameDelay(), delayMs);
}

void ComposedGif::advance(std::uint32_t ms)
{
    m_host->advance(ms);
}

bool ComposedGif::loopsEnded() const noexcept
{
    return m_listener->ended;
}

charart::RgbPicture ComposedGif::shown() const
{
    const std::optional<anigif::Surface>& surface = m_host->surface();
    if (!surface)
        return {};
    charart::RgbPicture picture = charart::RgbPicture::sized(surface->width(), surface->height());
    for (std::int32_t y = 0; y < surface->height(); ++y) {
        // 24-bit rows hold blue, green, red.
        const std::uint8_t* in = surface->row(y);
        std::int32_t* out = picture.row(y);
        for (std::int32_t x = 0; x < surface->width(); ++x, in += 3)
            out[x] = in[2] | (in[1] << 8) | (in[0] << 16);
    }
    return picture;
}

} // namespace vexmoro
