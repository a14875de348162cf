#pragma once
// Every JPEG is read here, by libjpeg-turbo straight into 32-bit RGB rows, never
// by Qt's plugin: this reader bounds the work a hostile file can ask for (the
// size from the header is checked before anything is decoded, and the scans of
// a progressive file are counted), and skipping Qt's plugin look-up is a large
// share of a one-picture tool's run time.

#include "platform/pictures/picture_file.h"

#include <QByteArray>

#include <optional>

namespace platform {

// Bounds on the scans of a progressive file, where a few bytes of empty scan
// make libjpeg pass over every block of the picture once more (3,000 of them
// took 48 s): more scans than any encoder writes (a progressive file has
// about ten), or scans that together pass over more pixels than 32 passes
// over the largest picture allowed.
inline constexpr int kMaxJpegScans = 100;
inline constexpr qint64 kMaxJpegScanPixels = 32 * kMaxPicturePixels;

// The picture or the reason there is none when the bytes start as a JPEG;
// nothing when they do not, so that another reader may try.
std::optional<PictureLoad> readJpeg(const QByteArray& bytes);

} // namespace platform
