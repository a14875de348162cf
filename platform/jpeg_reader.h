#pragma once
// A fast path for the commonest picture files: JPEGs in YCbCr, RGB or grey,
// decoded by libjpeg-turbo straight into 32-bit RGB rows. It skips Qt's plugin
// look-up, which is a large share of a one-picture tool's run time.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace platform {

// The picture, or nothing when the bytes are not such a JPEG, exceed the size
// limits, or fail to decode: the caller then tries Qt's reader, which reports why.
std::optional<QImage> readJpeg(const QByteArray& bytes);

} // namespace platform
