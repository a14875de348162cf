#include "anigif/control/memory_host.h"

#include "anigif/control/uc_ani_gif.h"
#include "anigif/render/raster_ops.h"

namespace anigif {
namespace {

constexpr std::int32_t bgr(std::int32_t r, std::int32_t g, std::int32_t b) { return b << 16 | g << 8 | r; }

// A desktop's default system colours, indices 0 to 30.
constexpr std::array<std::int32_t, 31> kDefaultSystemColors{
    bgr(200, 200, 200), bgr(0, 0, 0),       bgr(153, 180, 209), bgr(191, 205, 219), bgr(240, 240, 240),
    bgr(255, 255, 255), bgr(100, 100, 100), bgr(0, 0, 0),       bgr(0, 0, 0),       bgr(0, 0, 0),
    bgr(180, 180, 180), bgr(244, 247, 252), bgr(171, 171, 171), bgr(0, 120, 215),   bgr(255, 255, 255),
    bgr(240, 240, 240), bgr(160, 160, 160), bgr(109, 109, 109), bgr(0, 0, 0),       bgr(0, 0, 0),
    bgr(255, 255, 255), bgr(105, 105, 105), bgr(227, 227, 227), bgr(0, 0, 0),       bgr(255, 255, 225),
    bgr(0, 0, 0),       bgr(0, 102, 204),   bgr(185, 209, 234), bgr(215, 228, 242), bgr(0, 120, 215),
    bgr(240, 240, 240)};

} // namespace

MemoryHost::MemoryHost(bool userMode, ClientSize client, Rgb background)
    : m_userMode(userMode)
    , m_client(client)
    , m_background(background)
    , m_surface(Surface::create(24, client.width, client.height))
    , m_systemColors(kDefaultSystemColors)
{
}

void MemoryHost::setSystemColor(std::int32_t index, std::int32_t colorRef)
{
    if (index >= 0 && index < static_cast<std::int32_t>(m_systemColors.size()))
        m_systemColors[static_cast<std::size_t>(index)] = colorRef;
}

void MemoryHost::refresh()
{
    if (!m_surface || !m_control)
        return;
    FillRect(*m_surface, 0, 0, m_surface->width(), m_surface->height(), m_background);
    ++m_paints;
    m_control->Paint(*m_surface);
}

void MemoryHost::resizeClient(ClientSize size)
{
    if (size.width == m_client.width && size.height == m_client.height)
        return;
    m_client = size;
    m_surface = Surface::create(24, size.width, size.height);
    if (!m_control)
        return;
    m_control->Resize();
    refresh(); // a resized window is painted anew
}

std::int32_t MemoryHost::systemColor(std::int32_t index) const
{
    // An index the system does not have gives black, as GetSysColor does.
    if (index < 0 || index >= static_cast<std::int32_t>(m_systemColors.size()))
        return 0;
    return m_systemColors[static_cast<std::size_t>(index)];
}

} // namespace anigif
