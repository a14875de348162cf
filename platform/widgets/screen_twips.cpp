#include "platform/widgets/screen_twips.h"

#include <QScreen>
#include <QWidget>

namespace platform {

TwipsPerPixel screenTwipsPerPixel(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    if (screen == nullptr)
        return {};
    // Logical dots, because widget coordinates are logical pixels on a scaled screen.
    return {1440.0 / screen->logicalDotsPerInchX(), 1440.0 / screen->logicalDotsPerInchY()};
}

} // namespace platform
