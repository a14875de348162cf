// Arbitrary bytes through the picture loader of the character-art side: our
// JPEG, PNG and GIF readers with their limits, and Qt's readers for
// everything else (BMP, ICO, XPM, ...), with the size checks and the log
// routing around them.

#include "platform/pictures/picture_file.h"

#include <QBuffer>
#include <QImageReader>

#include <cstddef>
#include <cstdint>

namespace {

// Larger pictures are legal but only cost time here: their header check is
// what matters, and a refusal past the limits costs nothing.
constexpr qint64 kFuzzPixels = qint64{1} << 22;

bool claimsMoreThanTheFuzzPixels(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    return size.isValid() && qint64{size.width()} * size.height() > kFuzzPixels
           && core::withinPictureLimits(size.width(), size.height());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (claimsMoreThanTheFuzzPixels(bytes))
        return 0;
    const platform::PictureLoad load = platform::decodePicture(bytes);
    // Every success is a picture within the limits, in the one format the callers read.
    if (load.ok()
        && (load.picture.format() != QImage::Format_RGB32
            || !core::withinPictureLimits(load.picture.width(), load.picture.height())))
        __builtin_trap();
    return 0;
}
