#pragma once
// The one picture loader of the window and the converter, so the two can
// never see one file differently: JPEG, PNG and GIF by our own readers, any
// other format by the reader the program hands in (Qt's). Every picture with
// transparency is composed over a background colour as it is decoded, so
// what is converted is what the user sees; an opaque picture is untouched.

#include "core/pictures/picture_rows.h"

#include <span>
#include <variant>

namespace core {

// A reader of the formats we have none of our own for; the bytes outlive it.
using OtherFormatReader = PictureOpen (*)(std::span<const std::uint8_t> bytes);

// The picture box's background in the converter.
inline constexpr std::uint32_t kWhiteBackground = 0xFFFFFF;

// background: 0xRRGGBB. other may be null: other formats are then refused.
PictureOpen openPicture(std::span<const std::uint8_t> bytes, std::uint32_t background, OtherFormatReader other);
// The whole picture, opaque.
std::variant<Picture, PictureFailure> readPicture(std::span<const std::uint8_t> bytes, std::uint32_t background,
                                                  OtherFormatReader other);

// Each pixel of alpha a becomes (colour x a + background x (255 - a)) / 255,
// rounded to nearest, per channel, and opaque.
void composeOver(std::span<std::uint32_t> row, std::uint32_t background) noexcept;

} // namespace core
