#pragma once
// A GIF as a still picture: its first image on its logical screen, decoded by
// our own LZW decoder, with the colours Qt's GIF reader gave it so no picture
// the window opened before changes: a screen the image does not cover is the
// background colour (transparent when the image has a transparent index),
// indices past the colour table are white, pixels the data does not reach
// are black (transparent in a GIF with transparency).

#include "core/pictures/picture_rows.h"

#include <optional>
#include <span>

namespace core {

// The decoder, or the reason there is none, when the bytes start as a GIF;
// nothing when they do not.
std::optional<PictureOpen> openGif(std::span<const std::uint8_t> bytes);

} // namespace core
