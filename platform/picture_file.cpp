#include "platform/picture_file.h"

#include "platform/jpeg_reader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace platform {
namespace {

PictureLoad failure(PictureError error, const QString& reason)
{
    return {QImage(), error, reason};
}

} // namespace

PictureLoad loadPictureFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return failure(PictureError::MissingFile, QStringLiteral("file not found"));
    if (info.isDir())
        return failure(PictureError::Unreadable, QStringLiteral("is a folder"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(PictureError::Unreadable, file.errorString());
    if (file.size() > kMaxPictureFileBytes)
        return failure(PictureError::TooLarge, QStringLiteral("file of %1 bytes is too large").arg(file.size()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(PictureError::Unreadable, file.errorString());

    if (std::optional<QImage> jpeg = readJpeg(bytes))
        return {std::move(*jpeg), PictureError::None, {}};

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return failure(PictureError::NotAPicture, QStringLiteral("not a picture format that can be read"));

    // The header's size is checked before anything is allocated for it.
    const QSize size = reader.size();
    if (size.isValid()
        && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
            || qint64(size.width()) * size.height() > kMaxPicturePixels))
        return failure(PictureError::TooLarge,
                       QStringLiteral("picture of %1 x %2 pixels is too large").arg(size.width()).arg(size.height()));

    QImage image;
    if (!reader.read(&image))
        return failure(PictureError::NotAPicture, reader.errorString());
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide
        || qint64(image.width()) * image.height() > kMaxPicturePixels)
        return failure(PictureError::TooLarge, QStringLiteral("picture too large"));
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return {image, PictureError::None, {}};
}

} // namespace platform
