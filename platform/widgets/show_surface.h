#pragma once
// Puts a 24-bit surface (rows stored bottom-up, blue-green-red) on the
// screen through a painter, at the painter's origin, in one pass over its
// pixels. The surface and the image over its memory are the caller's.

class QImage;
class QPainter;

namespace anigif {
class Surface;
}

namespace platform {

// overSurface: a read-only Format_BGR888 image over the surface's memory,
// used where the painter does not paint on a plain 32-bit image.
void showSurface(QPainter& painter, const anigif::Surface& surface, const QImage& overSurface);

} // namespace platform
