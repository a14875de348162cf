#include "tools/convert/composed_gif.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "anigif/render/draw_scale.h"
#include "anigif/render/frame_interval.h"
#include "charart/resample.h"

#include <algorithm>
#include <cstring>

namespace vexmoro {
namespace {

// The control draws at most this many times the shown size along each side,
// so that resizing by area down to the shown size still sees thin lines and
// single pixels, while a GIF far larger than what is shown is never drawn
// whole for every frame.
constexpr std::int32_t kDetail = 4;
constexpr std::int64_t kLargestSide = 32767;

PictureSize drawnSize(PictureSize extent, PictureSize shown)
{
    const auto side = [](std::int32_t whole, std::int32_t shownSide) {
        return std::clamp<std::int64_t>(std::int64_t{kDetail} * shownSide, 1, std::max(whole, 1));
    };
    return {static_cast<std::int32_t>(side(extent.width, shown.width)),
            static_cast<std::int32_t>(side(extent.height, shown.height))};
}

} // namespace

PictureSize atColumns(PictureSize extent, std::int32_t columns)
{
    const std::int64_t rows = charart::proportionalHeight(extent.width, extent.height, columns).value_or(1);
    return {columns, static_cast<std::int32_t>(std::clamp<std::int64_t>(rows, 1, kLargestSide))};
}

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
    // The control fills the client the load sizes for the drawing.
    m_control->setStretch(static_cast<std::int32_t>(anigif::StretchMode::Fill));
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

anigif::DrawingBytes ComposedGif::drawingFor(const FrameShowing& showing)
{
    // Called once the extent is known, before any surface is made; the
    // drawing and the caller's copies count against the budget.
    return [this, showing](const anigif::GifMetrics& m) {
        const PictureSize extent{m.extentWidth, m.extentHeight};
        const PictureSize drawn = drawnSize(extent, showing.shownSize(extent));
        m_host->setClientSize({drawn.width, drawn.height});
        const std::int64_t rowBytes = (3 * std::int64_t{drawn.width} + 3) / 4 * 4;
        return rowBytes * drawn.height + showing.copyBytesPerPixel * drawn.width * drawn.height;
    };
}

anigif::LoadResult ComposedGif::load(std::span<const std::uint8_t> bytes, const FrameShowing& showing)
{
    const std::size_t counts[] = {bytes.size()};
    return m_control->loadArray({counts, bytes}, drawingFor(showing));
}

anigif::LoadResult ComposedGif::loadFile(const std::string& utf8Name, const FrameShowing& showing)
{
    return m_control->loadFile(utf8Name, drawingFor(showing));
}

std::int32_t ComposedGif::frameCount() const noexcept
{
    return m_control->FrameCount();
}

PictureSize ComposedGif::extent() const noexcept
{
    const anigif::GifMetrics& m = loadedGif(*m_control).gif.metrics;
    return {m.extentWidth, m.extentHeight};
}

const anigif::Surface* ComposedGif::frame(std::int32_t k)
{
    m_control->setAction(anigif::ActionCommand::Stop);
    if (k > 1) {
        // Without an area to draw on, a step composes its frame undrawn.
        const anigif::ClientSize drawn = m_host->clientSize();
        m_host->setClientSize({0, 0});
        for (std::int32_t i = 2; i < k; ++i)
            m_control->setAction(anigif::ActionCommand::Step);
        m_host->setClientSize(drawn);
        // Frame k - 1 drawn again leaves the composite as it was; frame k
        // is then drawn as stepping to it draws it.
        m_host->refresh();
        m_control->setAction(anigif::ActionCommand::Step);
    }
    return m_host->surface() ? &*m_host->surface() : nullptr;
}

const anigif::Surface* ComposedGif::next()
{
    m_control->setAction(anigif::ActionCommand::Step);
    return m_host->surface() ? &*m_host->surface() : nullptr;
}

std::uint16_t ComposedGif::delay(std::int32_t k) const noexcept
{
    const anigif::ParsedGif& gif = loadedGif(*m_control).gif;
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
    return m_host->armedInterval(timerKey(*m_control));
}

std::uint32_t ComposedGif::frameInterval(std::int32_t k) const noexcept
{
    const anigif::ParsedGif& gif = loadedGif(*m_control).gif;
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
    const SurfacePixels pixels(*surface);
    charart::RgbPicture picture = charart::RgbPicture::sized(surface->width(), surface->height());
    for (std::int32_t y = 0; y < surface->height(); ++y) {
        std::int32_t* out = picture.row(y);
        for (std::int32_t x = 0; x < surface->width(); ++x)
            out[x] = pixels.pixel(x, y);
    }
    return picture;
}

} // namespace vexmoro
