#pragma once
// Where the item draws its frame: the part of the item covered and the part
// of the frame shown there, for each fill mode. Pure geometry.

#include "quick/ani_gif_item.h"

#include <QRectF>
#include <QSizeF>

namespace anigif {

struct FramePlacement {
    QRectF target; // in the item, within its rectangle
    QRectF source; // in the frame's pixels
};

// Centred in the item as Qt's Image centres its picture; what falls outside
// the item is cut off. Empty rectangles where nothing shows.
FramePlacement placeFrame(AniGifItem::FillMode mode, QSizeF item, QSizeF frame);

} // namespace anigif
