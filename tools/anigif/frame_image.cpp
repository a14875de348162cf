#include "tools/anigif/frame_image.h"

#include <QImage>
#include <QImageWriter>
#include <QString>

#include <fstream>
#include <vector>

namespace vexmoro {
namespace {

// A 24-bit surface row holds blue, green, red; both formats want red first.
void copyRowAsRgb(const anigif::Surface& s, std::int32_t y, std::uint8_t* into)
{
    const std::uint8_t* row = s.row(y);
    for (std::int32_t x = 0; x < s.width(); ++x) {
        into[3 * x] = row[3 * x + 2];
        into[3 * x + 1] = row[3 * x + 1];
        into[3 * x + 2] = row[3 * x];
    }
}

} // namespace

bool writeFrameImage(const anigif::Surface& surface, const std::string& fileName, ImageFormat format)
{
    if (format == ImageFormat::Png) {
        QImage image(surface.width(), surface.height(), QImage::Format_RGB888);
        for (std::int32_t y = 0; y < surface.height(); ++y)
            copyRowAsRgb(surface, y, image.scanLine(y));
        QImageWriter writer(QString::fromStdString(fileName), "png");
        return writer.write(image);
    }
    std::ofstream file(fileName, std::ios::binary);
    file << "P6\n" << surface.width() << ' ' << surface.height() << "\n255\n";
    std::vector<std::uint8_t> line(3 * static_cast<std::size_t>(surface.width()));
    for (std::int32_t y = 0; y < surface.height(); ++y) {
        copyRowAsRgb(surface, y, line.data());
        file.write(reinterpret_cast<const char*>(line.data()), static_cast<std::streamsize>(line.size()));
    }
    file.close();
    return static_cast<bool>(file);
}

} // namespace vexmoro
