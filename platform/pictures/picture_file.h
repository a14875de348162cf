#pragma once
// Loads a picture file (JPEG, BMP, PNG, GIF, ...) for the character-art side.
// Only a regular file is read, never more than kMaxPictureFileBytes of it, and
// no picture past the size limits is decoded, whatever its format. Failures
// carry a number, one per kind, and a reason for the message.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// The numbers shown to the user ("错误:" followed by the number).
enum class PictureError : int {
    None = 0,
    TooLarge = 7,
    MissingFile = 53,
    Unreadable = 75,
    NotAPicture = 481,
};

struct PictureLoad {
    QImage picture; // Format_RGB32; null on failure
    PictureError error = PictureError::None;
    QString reason; // empty on success

    bool ok() const { return error == PictureError::None; }
    int errorNumber() const { return static_cast<int>(error); }
};

// Largest picture accepted, in pixels: its 32-bit surface stays under 256 MiB.
inline constexpr qint64 kMaxPicturePixels = 64 * 1024 * 1024;
// Largest side accepted, so every text size stays far inside 32 bits.
inline constexpr int kMaxPictureSide = 32767;

// Largest file read, in bytes: a bitmap of the largest picture fits with room.
inline constexpr qint64 kMaxPictureFileBytes = 512 * 1024 * 1024;

// Whether a picture of this size is within both limits.
constexpr bool withinPictureLimits(qint64 width, qint64 height) noexcept
{
    return width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= kMaxPicturePixels;
}

// path as Qt names a file (a dialog's choice).
PictureLoad loadPictureFile(const QString& path);
// nativePath: the name's bytes as the system takes them, such as a command
// line's, which need not be UTF-8.
PictureLoad loadPictureFile(const QByteArray& nativePath);

// The picture the bytes of a file hold.
PictureLoad decodePicture(const QByteArray& bytes);

} // namespace platform
