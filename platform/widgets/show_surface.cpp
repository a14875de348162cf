#include "platform/widgets/show_surface.h"

#include "anigif/render/opaque_words.h"
#include "anigif/render/surface.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <cstdint>

namespace platform {
namespace {

// The 32-bit image the painter really paints on (a window's backing store,
// or an image painted directly), when the surface can go there pixel for
// pixel: unscaled, opaque, and clipped by the system only.
QImage* plainTarget(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping() || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QTransform t = painter.deviceTransform();
    const bool whole = t.type() <= QTransform::TxTranslate && t.dx() == qRound(t.dx()) && t.dy() == qRound(t.dy());
    const QImage::Format f = image->format();
    const bool words =
        f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
    return whole && words && image->devicePixelRatio() == 1.0 ? image : nullptr;
}

} // namespace

void showSurface(QPainter& painter, const anigif::Surface& surface, const QImage& overSurface)
{
    QImage* target = plainTarget(painter);
    if (!target) {
        // Rows stored bottom-up: the painter turns them over as it copies.
        painter.save();
        painter.setTransform(QTransform(1, 0, 0, -1, 0, surface.height()), true);
        painter.drawImage(0, 0, overSurface);
        painter.restore();
        return;
    }
    const QPoint origin(qRound(painter.deviceTransform().dx()), qRound(painter.deviceTransform().dy()));
    QRegion region = QRegion(QRect(origin, QSize(surface.width(), surface.height()))) & target->rect();
    if (const QRegion system = painter.paintEngine()->systemClip(); !system.isEmpty())
        region &= system;
    for (const QRect& r : region) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // Where the painter itself writes: the engine detached the image when it began.
            auto* out = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(target->constScanLine(y))) + r.left();
            anigif::toOpaqueWords(surface.row(y - origin.y()) + 3 * (r.left() - origin.x()), out, r.width());
        }
    }
}

} // namespace platform
