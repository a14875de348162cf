/*
 * Checks that ImagePixels packs a pixel with blue highest and red lowest, and answers -1 for any
 * point outside the picture.
 */
#include "platform/pictures/image_pixels.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ImagePixels, GivesBlueGreenRedAndMinusOneOutside)
{
    QImage image(2, 2, QImage::Format_RGB888);
    image.fill(Qt::black);
    image.setPixel(1, 0, qRgb(0x11, 0x22, 0x33));
    const ImagePixels pixels(image);
    // Red 0x11, green 0x22, blue 0x33 read back as 0x332211.
    EXPECT_EQ(pixels.pixel(1, 0), 0x332211);
    EXPECT_EQ(pixels.pixel(0, 0), 0);
    // The extreme coordinates must also give -1.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT32_MIN, INT32_MAX}})
        EXPECT_EQ(pixels.pixel(x, y), -1) << x << "," << y;
}

} // namespace
} // namespace platform
