#pragma once
// Every JPEG is read here, by libjpeg-turbo straight into 32-bit rows, never
// by Qt's plugin: this reader bounds the work a hostile file can ask for (the
// size from the header is checked before anything is decoded, and the scans
// of a progressive file are counted), and gives a baseline file a row at a
// time, so a converter holds a few rows of it instead of the picture.

#include "core/pictures/picture_rows.h"

#include <cstdint>

#include <optional>
#include <span>

namespace core {

// Bounds on the scans of a progressive file, where a few bytes of empty scan
// make libjpeg pass over every block of the picture once more (3,000 of them
// took 48 s): more scans than any encoder writes (a progressive file has
// about ten), or scans that together visit more blocks than 16 passes over
// one component of the largest picture allowed. An encoder's progressive
// file of three full-size components visits about 13 such passes; the
// blocks are counted per component, so three components cost three times one.
inline constexpr int kMaxJpegScans = 100;
inline constexpr std::int64_t kMaxJpegScanBlocks = 16 * kMaxPicturePixels / 64; // blocks of 8 x 8

bool hasJpegSignature(std::span<const std::uint8_t> bytes) noexcept;
// The decoder, past its header and checks, or the reason there is none, when
// the bytes start as a JPEG; nothing when they do not, so another may try.
std::optional<PictureOpen> openJpeg(std::span<const std::uint8_t> bytes);

} // namespace core
