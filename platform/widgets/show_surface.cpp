#include "platform/widgets/show_surface.h"

#include "anigif/render/surface.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {
namespace {

// n pixels of a 24-bit row as opaque 0xAARRGGBB words: each pixel is read as
// the 4 bytes that start it, whose fourth the alpha replaces. The last one
// is read bytewise, as nothing may follow it.
void toArgb32(const std::uint8_t* bgr, std::uint32_t* out, int n)
{
    if (n <= 0)
        return;
    for (int i = 0; i + 1 < n; ++i) {
        std::uint32_t v;
        std::memcpy(&v, bgr + 3 * i, 4);
        out[i] = v | 0xFF000000;
    }
    const std::uint8_t* last = bgr + 3 * (n - 1);
    out[n - 1] = 0xFF000000 | std::uint32_t{last[2]} << 16 | std::uint32_t{last[1]} << 8 | last[0];
}

#if defined(__x86_64__)
// The same four pixels at a time: 16 bytes read, of which the shuffle
// spreads 12 into four words. A read may reach the next two pixels, so the
// last five go one by one.
[[gnu::target("ssse3")]] void toArgb32Ssse3(const std::uint8_t* bgr, std::uint32_t* out, int n)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000));
    int i = 0;
    for (; i + 6 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_shuffle_epi8(v, spread), alpha));
    }
    toArgb32(bgr + 3 * i, out + i, n - i);
}
#endif

using RowConversion = void (*)(const std::uint8_t*, std::uint32_t*, int);

RowConversion rowConversion()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("ssse3"))
        return toArgb32Ssse3;
#endif
    return toArgb32;
}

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
    const bool words
        = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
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
    static const RowConversion convert = rowConversion();
    for (const QRect& r : region) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // Where the painter itself writes: the engine detached the image when it began.
            auto* out = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(target->constScanLine(y))) + r.left();
            convert(surface.row(y - origin.y()) + 3 * (r.left() - origin.x()), out, r.width());
        }
    }
}

} // namespace platform
