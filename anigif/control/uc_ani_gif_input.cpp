// ucAniGIF's mouse input: the host's notifications become the control's
// events, coordinates in the host's position units.

#include "anigif/control/uc_ani_gif_p.h"

#include <cmath>

namespace anigif {

// Raises Click and ignores whether the handler destroyed the control, because nothing of the
// control is touched afterwards.
void ucAniGIF::Click()
{
    (void)raise(&ControlEvents::Click);
}

// Shared body of the three mouse events, chosen by the member pointer Event, so each notification
// differs only in which ControlEvents member is raised.
template <void (ControlEvents::*Event)(std::int16_t, std::int16_t, float, float)>
void ucAniGIF::raiseMouse(std::int16_t button, std::int16_t shift, float x, float y)
{
    // The host converts x and y into its position units, and std::floor rounds down, so 12.7
    // becomes 12 and -0.5 becomes -1. The event's result is not checked, because the control is
    // not used after it.
    const auto hostX = static_cast<float>(std::floor(d->m_host.scaleX(x, HostUnits::Position)));
    const auto hostY = static_cast<float>(std::floor(d->m_host.scaleY(y, HostUnits::Position)));
    (void)raise(Event, button, shift, hostX, hostY);
}

void ucAniGIF::MouseDown(std::int16_t button, std::int16_t shift, float x, float y)
{
    raiseMouse<&ControlEvents::MouseDown>(button, shift, x, y);
}

void ucAniGIF::MouseUp(std::int16_t button, std::int16_t shift, float x, float y)
{
    raiseMouse<&ControlEvents::MouseUp>(button, shift, x, y);
}

void ucAniGIF::MouseMove(std::int16_t button, std::int16_t shift, float x, float y)
{
    raiseMouse<&ControlEvents::MouseMove>(button, shift, x, y);
}

} // namespace anigif
