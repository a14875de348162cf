#pragma once
// Loads a picture file (JPEG, BMP, PNG, GIF, ...) for the character-art side.
// Failures carry a number, one per kind, and a reason for the message.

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

PictureLoad loadPictureFile(const QString& path);

} // namespace platform
