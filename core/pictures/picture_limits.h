#pragma once
// What a picture file may ask for, whatever its format and reader, and the
// numbers of the ways a load fails (shown to the user as "错误:" and the
// number). Shared by the readers without Qt and the window's.

#include <cstdint>

namespace core {

enum class PictureError : int {
    None = 0,
    TooLarge = 7,
    MissingFile = 53,
    Unreadable = 75,
    NotAPicture = 481,
};

// Largest picture accepted, in pixels: its 32-bit surface stays under 256 MiB.
inline constexpr std::int64_t kMaxPicturePixels = 64 * 1024 * 1024;
// Largest side accepted, so every text size stays far inside 32 bits.
inline constexpr int kMaxPictureSide = 32767;
// Largest file read, in bytes: a bitmap of the largest picture fits with room.
inline constexpr std::int64_t kMaxPictureFileBytes = 512 * 1024 * 1024;

// Whether a picture of this size is within both limits.
constexpr bool withinPictureLimits(std::int64_t width, std::int64_t height) noexcept
{
    return width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= kMaxPicturePixels;
}

} // namespace core
