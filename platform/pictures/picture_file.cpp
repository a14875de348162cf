/*
 * Loads a picture from a named file, or from bytes already in memory, as an RGB32 QImage, or gives
 * a numbered failure with a reason. Both file overloads end in the native-path one, which reads
 * the whole file up to kMaxPictureFileBytes. File bytes and decodePicture's bytes both go through
 * decodeBytes, which decodes with readPicture and hands the pixels to the QImage.
 */
#include "platform/pictures/picture_file.h"

#include "core/files/posix_file.h"
#include "core/pictures/picture_decoder.h"
#include "core/pictures/picture_file_failure.h"
#include "platform/pictures/qt_picture_reader.h"

#include <QFile>

#include <memory>
#include <new>
#include <variant>

namespace platform {

using core::FileFailure;
using core::kMaxPictureFileBytes;
using core::Picture;
using core::PictureError;
using core::PictureFailure;
using core::pictureFileFailure;
using core::readPicture;
using core::readWholeRegularFile;
namespace {

PictureLoad failure(PictureError error, const QString& reason)
{
    return {QImage(), error, reason};
}

// The system's words come in the locale's encoding.
PictureLoad readFailure(const FileFailure& f)
{
    const PictureFailure mapped = pictureFileFailure(f);
    return failure(mapped.error, QString::fromLocal8Bit(mapped.reason.c_str()));
}

// The decoded pixels become the QImage's own, without a copy; the image
// frees them with its last copy.
QImage asImage(Picture picture)
{
    // The buffer moves to the heap so the QImage's cleanup function can own it. With nothrow, a
    // lack of memory gives a null pointer instead of an exception, which decodeBytes reports as
    // TooLarge.
    auto pixels =
        std::unique_ptr<anigif::ZeroedBuffer>(new (std::nothrow) anigif::ZeroedBuffer(std::move(picture.pixels)));
    if (!pixels)
        return QImage();
    // Each line is 4 bytes a pixel, computed in qsizetype rather than int: a width of 3 gives 12
    // bytes a line.
    QImage image(
        pixels->data(), picture.width, picture.height, qsizetype{4} * picture.width, QImage::Format_RGB32,
        [](void* buffer) { delete static_cast<anigif::ZeroedBuffer*>(buffer); }, pixels.get());
    // The image takes the buffer only when it was built; otherwise the unique_ptr frees it.
    if (!image.isNull())
        pixels.release();
    return image;
}

PictureLoad decodeBytes(std::span<const std::uint8_t> bytes, QRgb background)
{
    // Only red, green and blue reach the decoder: the mask drops the alpha byte, so 0xFFFFFFFF
    // becomes 0xFFFFFF.
    std::variant<Picture, PictureFailure> read = readPicture(bytes, background & 0xFFFFFF, readWithQt);
    if (auto* failed = std::get_if<PictureFailure>(&read))
        return failure(failed->error, QString::fromStdString(failed->reason));
    QImage image = asImage(std::move(std::get<Picture>(read)));
    if (image.isNull())
        return failure(PictureError::TooLarge, QStringLiteral("no memory for the picture"));
    return {std::move(image), PictureError::None, {}};
}

} // namespace

PictureLoad loadPictureFile(const QString& path, QRgb background)
{
    return loadPictureFile(QFile::encodeName(path), background);
}

PictureLoad loadPictureFile(const QByteArray& nativePath, QRgb background)
{
    const std::variant<std::vector<std::uint8_t>, FileFailure> read =
        readWholeRegularFile(nativePath.toStdString(), kMaxPictureFileBytes);
    if (const auto* failed = std::get_if<FileFailure>(&read))
        return readFailure(*failed);
    return decodeBytes(std::get<std::vector<std::uint8_t>>(read), background);
}

PictureLoad decodePicture(const QByteArray& bytes, QRgb background)
{
    // The span views the QByteArray's bytes without a copy, for this call only.
    return decodeBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())),
        background);
}

} // namespace platform
