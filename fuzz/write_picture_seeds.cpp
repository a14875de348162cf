// Writes the seed pictures of fuzz_picture_load into a folder:
//   build/fuzz/bin/write_picture_seeds fuzz/seeds/fuzz_picture_load

#include <QImage>
#include <QImageWriter>
#include <QString>

#include <cstdio>

namespace {

// Draws a 9 by 7 test pattern in ARGB32 and converts it to the format asked for. No channel wraps:
// red peaks at 8 * 28 = 224, green at 6 * 36 = 216 and blue at 48, while alpha falls to 255 - 160
// = 95.
QImage gradient(QImage::Format format)
{
    QImage image(9, 7, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 28, y * 36, (x * y) % 256, 255 - x * 20));
    return image.convertToFormat(format);
}

bool save(const QString& dir, const char* name, const QImage& image, const char* format, bool progressive = false)
{
    QImageWriter writer(dir + '/' + QLatin1String(name), format);
    writer.setQuality(75);
    // Only progressive.jpg asks for progressive scan writing; every other call passes false.
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: write_picture_seeds FOLDER\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // The && chain stops at the first write that fails, so the later seeds are not written and the
    // exit code is 1.
    const bool written = save(dir, "colour.png", gradient(QImage::Format_ARGB32), "PNG")
                         && save(dir, "deep.png", gradient(QImage::Format_RGBA64), "PNG")
                         && save(dir, "palette.png", gradient(QImage::Format_Indexed8), "PNG")
                         && save(dir, "colour.bmp", gradient(QImage::Format_RGB32), "BMP")
                         && save(dir, "mono.bmp", gradient(QImage::Format_Mono), "BMP")
                         && save(dir, "baseline.jpg", gradient(QImage::Format_RGB32), "JPEG")
                         && save(dir, "grey.jpg", gradient(QImage::Format_Grayscale8), "JPEG")
                         && save(dir, "progressive.jpg", gradient(QImage::Format_RGB32), "JPEG", true)
                         && save(dir, "colour.ppm", gradient(QImage::Format_RGB32), "PPM");
    return written ? 0 : 1;
}
