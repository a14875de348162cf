#include "platform/pictures/picture_file.h"

#include "platform/pictures/jpeg_reader.h"
#include "platform/pictures/qt_picture_reader.h"
#include "platform/files/regular_file.h"

#include <QFile>

#include <variant>

namespace platform {
namespace {

PictureLoad failure(PictureError error, const QString& reason)
{
    return {QImage(), error, reason};
}

PictureLoad readFailure(const FileReadFailure& f)
{
    switch (f.kind) {
    case FileReadFailure::Kind::Missing:
        return failure(PictureError::MissingFile, f.reason);
    case FileReadFailure::Kind::Unreadable:
        return failure(PictureError::Unreadable, f.reason);
    case FileReadFailure::Kind::Folder:
        return failure(PictureError::Unreadable, QStringLiteral("is a folder"));
    case FileReadFailure::Kind::NotAFile:
        // A device, a FIFO or a socket holds no picture.
        return failure(PictureError::NotAPicture, QStringLiteral("not a picture file"));
    case FileReadFailure::Kind::TooLarge:
        break;
    }
    return failure(PictureError::TooLarge,
                   QStringLiteral("file larger than %1 MiB is too large").arg(kMaxPictureFileBytes / (1024 * 1024)));
}

} // namespace

PictureLoad loadPictureFile(const QString& path)
{
    return loadPictureFile(QFile::encodeName(path));
}

PictureLoad loadPictureFile(const QByteArray& nativePath)
{
    const std::variant<QByteArray, FileReadFailure> read = readRegularFile(nativePath, kMaxPictureFileBytes);
    if (const auto* failed = std::get_if<FileReadFailure>(&read))
        return readFailure(*failed);
    return decodePicture(std::get<QByteArray>(read));
}

PictureLoad decodePicture(const QByteArray& bytes)
{
    if (std::optional<PictureLoad> jpeg = readJpeg(bytes))
        return std::move(*jpeg);
    return readWithQt(bytes);
}

} // namespace platform
