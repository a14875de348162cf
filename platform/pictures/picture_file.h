#pragma once
// Loads a picture file (JPEG, BMP, PNG, GIF, ...) for the window. Only a
// regular file is read, never more than kMaxPictureFileBytes of it, and no
// picture past the size limits is decoded, whatever its format. A picture with
// transparency is composed over the picture box's background as it loads.
// Failures carry a number, one per kind, and a reason for the message.

#include "core/pictures/picture_limits.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

struct PictureLoad {
    QImage picture; // Format_RGB32; null on failure
    core::PictureError error = core::PictureError::None;
    QString reason; // empty on success

    bool ok() const { return error == core::PictureError::None; }
    int errorNumber() const { return static_cast<int>(error); }
};

// The converter's background, and the window's when it names none.
inline constexpr QRgb kPictureBackground = 0xFFFFFFFFu;

// path as Qt names a file (a dialog's choice).
PictureLoad loadPictureFile(const QString& path, QRgb background = kPictureBackground);
// nativePath: the name's bytes as the system takes them, such as a command
// line's, which need not be UTF-8.
PictureLoad loadPictureFile(const QByteArray& nativePath, QRgb background = kPictureBackground);
// The picture the bytes of a file hold.
PictureLoad decodePicture(const QByteArray& bytes, QRgb background = kPictureBackground);

} // namespace platform
