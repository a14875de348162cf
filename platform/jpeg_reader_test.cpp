/*
 * Checks the libjpeg fast path against Qt's own reader: pictures are encoded into memory with Qt's
 * writers, read both ways and compared pixel for pixel. Bytes that are no complete JPEG header
 * must come back empty, and a JPEG cut after its header must still give a picture of full size.
 */
#include "platform/jpeg_reader.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

namespace platform {
namespace {

QByteArray encoded(const QImage& image, const char* format, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QImage colourfulPicture()
{
    // Sides that are not whole 8-pixel blocks, and channels that change at different rates. 36 * 7
    // = 252 and 22 * 11 = 242, so no channel wraps past 255.
    QImage image(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) % 256));
    return image;
}

// The fast path must give exactly the pixels Qt's reader gives, or the art of a
// JPEG would depend on which path read it (a swapped red and blue shows here).
TEST(ReadJpeg, GivesTheSamePixelsAsQtsReader)
{
    for (const QImage& source : {colourfulPicture(), colourfulPicture().convertToFormat(QImage::Format_Grayscale8)}) {
        const QByteArray bytes = encoded(source, "JPEG");
        const std::optional<QImage> fast = readJpeg(bytes);
        ASSERT_TRUE(fast.has_value());
        // Qt may give a grey JPEG as Grayscale8, so its picture is converted to the fast path's
        // format first.
        QImage viaQt = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(*fast, viaQt);
    }
}

TEST(ReadJpeg, LeavesEverythingElseToQt)
{
    const QByteArray jpeg = encoded(colourfulPicture(), "JPEG");
    struct Case { const char* name; QByteArray bytes; };
    const Case cases[] = {
        {"a PNG", encoded(colourfulPicture(), "PNG")},
        {"empty", QByteArray()},
        {"only the signature", QByteArray("\xFF\xD8\xFF", 3)},
        {"header cut short", jpeg.left(40)},
        {"text", QByteArray("not a picture")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(readJpeg(c.bytes).has_value()) << c.name;
}

TEST(ReadJpeg, CutDataStillGivesAWholePicture)
{
    const QByteArray jpeg = encoded(colourfulPicture(), "JPEG");
    // Two thirds of the bytes keep the header, so the size is whole and the missing rows come out
    // grey.
    const std::optional<QImage> cut = readJpeg(jpeg.left(jpeg.size() * 2 / 3));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->size(), QSize(37, 23));
}

} // namespace
} // namespace platform
