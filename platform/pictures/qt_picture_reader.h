#pragma once
// Reads the picture formats we have no reader of our own for (BMP, ICO, XPM,
// XBM, PPM, ...) through Qt's image readers, within the same size limits,
// with Qt's own log lines kept for the reason of a failure instead of
// reaching the user's terminal. The window links it; the converter loads it
// only for such a file (qt_picture_module).

#include "core/pictures/picture_rows.h"

#include <span>

namespace platform {

core::PictureOpen readWithQt(std::span<const std::uint8_t> bytes);

} // namespace platform
