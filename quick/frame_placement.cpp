/*
 * Scales the frame by the fill mode and centres the scaled rectangle in the item. It then clips
 * that rectangle to the item and maps the clipped part back through the scales into frame pixels.
 */
#include "quick/frame_placement.h"

#include <algorithm>

namespace anigif {

FramePlacement placeFrame(AniGifItem::FillMode mode, QSizeF item, QSizeF frame)
{
    // An empty frame would divide by zero in the fit ratios, and an empty item shows nothing, so
    // both give empty rectangles.
    if (item.isEmpty() || frame.isEmpty())
        return {};
    const double fitX = item.width() / frame.width();
    const double fitY = item.height() / frame.height();
    double scaleX = 1;
    double scaleY = 1;
    switch (mode) {
    case AniGifItem::Stretch:
        scaleX = fitX;
        scaleY = fitY;
        break;
    case AniGifItem::PreserveAspectFit:
        scaleX = scaleY = std::min(fitX, fitY);
        break;
    case AniGifItem::PreserveAspectCrop:
        scaleX = scaleY = std::max(fitX, fitY);
        break;
    case AniGifItem::Pad:
        break;
    case AniGifItem::ShrinkOnly:
        scaleX = scaleY = std::min({fitX, fitY, 1.0});
        break;
    }
    const QSizeF drawn(frame.width() * scaleX, frame.height() * scaleY);
    const QRectF whole(QPointF((item.width() - drawn.width()) / 2, (item.height() - drawn.height()) / 2), drawn);
    const QRectF shown = whole & QRectF(QPointF(0, 0), item);
    if (shown.isEmpty())
        return {};
    // Example for Pad with a 10 x 10 item and a 20 x 10 frame: whole is (-5, 0, 20, 10) and shown
    // is (0, 0, 10, 10), so the source starts at x = 5 / 1 = 5.
    return {shown, QRectF((shown.x() - whole.x()) / scaleX, (shown.y() - whole.y()) / scaleY, shown.width() / scaleX,
                          shown.height() / scaleY)};
}

} // namespace anigif
