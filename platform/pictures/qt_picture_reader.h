#pragma once
// Reads the picture formats other than JPEG (PNG, BMP, GIF, ...) through Qt's
// image reader, within the same size limits, with Qt's own log lines kept
// for the reason of a failure instead of reaching the user's terminal.

#include "platform/pictures/picture_file.h"

#include <QByteArray>

namespace platform {

PictureLoad readWithQt(const QByteArray& bytes);

} // namespace platform
