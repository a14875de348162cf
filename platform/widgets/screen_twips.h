#pragma once
// Twips (1/1440 inch) per pixel of the screen a widget is on, the factors that
// turn the designed layout and a window's outer size into pixels and back
// (15 at 96 dots per inch).

class QWidget;

namespace platform {

struct TwipsPerPixel {
    double x = 15;
    double y = 15;
};

TwipsPerPixel screenTwipsPerPixel(const QWidget& widget);

} // namespace platform
