#pragma once
// An off-screen host for ucAniGIF: a 24-bit client area cleared to a
// background colour before every paint, the default system colours of a
// desktop, and a user mode the caller sets. Serves the tests and the
// command-line tools; it owns its surface, not the control.

#include "anigif/control/control_host.h"
#include "anigif/render/surface.h"

#include <array>
#include <optional>

namespace anigif {

class ucAniGIF;

class MemoryHost final : public ControlHost {
public:
    MemoryHost(bool userMode, ClientSize client, Rgb background);

    // The control this host paints and notifies; null detaches it.
    void attach(ucAniGIF* control) noexcept { m_control = control; }
    void setUserMode(bool userMode) noexcept { m_userMode = userMode; }
    void setSystemColor(std::int32_t index, std::int32_t colorRef);

    // The client area as last painted; empty while it has no area.
    const std::optional<Surface>& surface() const noexcept { return m_surface; }
    int paintCount() const noexcept { return m_paints; }

    bool userMode() const override { return m_userMode; }
    void refresh() override;
    ClientSize clientSize() const override { return m_client; }
    // A new size: the control's Resize, then a repaint; the same size: nothing.
    void resizeClient(ClientSize size) override;
    std::int32_t systemColor(std::int32_t index) const override;

private:
    bool m_userMode;
    ClientSize m_client;
    Rgb m_background;
    std::optional<Surface> m_surface;
    std::array<std::int32_t, 31> m_systemColors;
    ucAniGIF* m_control = nullptr;
    int m_paints = 0;
};

} // namespace anigif
