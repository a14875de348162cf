#pragma once
// Every PNG is read here, by libpng, a row at a time as the data inflates
// (an interlaced file is gathered whole first). Bounded against hostile
// files: the size is checked before any pixel is decoded, ancillary chunks
// the picture does not need are skipped unread and no chunk may claim more
// than kMaxPngChunkBytes, and nothing more is inflated once the image's rows
// are complete, however much compressed data follows them.

#include "core/pictures/picture_rows.h"

#include <optional>
#include <span>

namespace core {

inline constexpr std::uint32_t kMaxPngChunkBytes = 16 * 1024 * 1024;

bool hasPngSignature(std::span<const std::uint8_t> bytes) noexcept;
// The decoder, past the chunks before the image data, or the reason there is
// none, when the bytes start as a PNG; nothing when they do not.
std::optional<PictureOpen> openPng(std::span<const std::uint8_t> bytes);

} // namespace core
