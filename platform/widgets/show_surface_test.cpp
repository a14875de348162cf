#include "platform/widgets/show_surface.h"

#include "anigif/render/surface.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

// 36 bytes a row: no padding, so the last pixel of the top row ends the
// memory; wide enough for the four-pixel steps.
constexpr int kWidth = 12;
constexpr int kHeight = 3;
constexpr QRgb kUnder = 0xFF0A0B0C;

QRgb pixelColour(int x, int y)
{
    return qRgb(20 * x + 1, 50 * y + 2, 3 + x + y);
}

anigif::Surface distinctSurface()
{
    anigif::Surface s = *anigif::Surface::create(24, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = s.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(qBlue(pixelColour(x, y)));
            p[1] = static_cast<std::uint8_t>(qGreen(pixelColour(x, y)));
            p[2] = static_cast<std::uint8_t>(qRed(pixelColour(x, y)));
        }
    return s;
}

// Every way a paint can reach its target gives the same picture: straight
// into a 32-bit image (the window's backing store), or through the painter
// where it scales, clips or paints elsewhere; shifted by the painter's origin
// and cut by the target's edge.
TEST(ShowSurface, EveryTargetShowsThePictureRightSideUp)
{
    const anigif::Surface surface = distinctSurface();
    const QImage over(surface.pixels().data(), kWidth, kHeight, static_cast<qsizetype>(surface.stride()),
                      QImage::Format_BGR888);
    struct Case {
        const char* name;
        QImage::Format format;
        bool throughPixmap;
        std::function<void(QPainter&)> prepare;
        QRect expectedArea; // where the picture lands on the 16 x 5 target; the rest stays as it was
    };
    const Case cases[] = {
        {"backing store format", QImage::Format_RGB32, false, [](QPainter& p) { p.translate(2, 1); }, {2, 1, 12, 3}},
        {"premultiplied, cut by the edge",
         QImage::Format_ARGB32_Premultiplied,
         false,
         [](QPainter& p) { p.translate(7, 3); },
         {7, 3, 9, 2}},
        {"clipped by the painter",
         QImage::Format_RGB32,
         false,
         [](QPainter& p) { p.setClipRect(0, 0, 3, 5); },
         {0, 0, 3, 3}},
        {"a pixmap", QImage::Format_RGB32, true, [](QPainter& p) { p.translate(1, 1); }, {1, 1, 12, 3}},
        {"another format", QImage::Format_RGB888, false, [](QPainter&) {}, {0, 0, 12, 3}},
    };
    for (const Case& c : cases) {
        QImage target(16, 5, c.format);
        target.fill(kUnder);
        QPixmap pixmap = QPixmap::fromImage(target);
        {
            QPainter painter;
            if (c.throughPixmap)
                painter.begin(&pixmap);
            else
                painter.begin(&target);
            c.prepare(painter);
            const QPoint origin = painter.transform().map(QPoint(0, 0));
            showSurface(painter, surface, over);
            painter.end();
            if (c.throughPixmap)
                target = pixmap.toImage();
            for (int y = 0; y < target.height(); ++y)
                for (int x = 0; x < target.width(); ++x) {
                    const QRgb want =
                        c.expectedArea.contains(x, y) ? pixelColour(x - origin.x(), y - origin.y()) : kUnder;
                    EXPECT_EQ(target.pixel(x, y), want) << c.name << " at " << x << ", " << y;
                }
        }
    }
}

} // namespace
} // namespace platform
