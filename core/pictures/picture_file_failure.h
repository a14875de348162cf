#pragma once
// Why a picture file could not be read, in the picture loader's numbers and
// words: the one mapping the window and the converter share. No Qt.

#include "core/files/posix_file.h"
#include "core/pictures/picture_rows.h"

namespace core {

PictureFailure pictureFileFailure(const FileFailure& failure);
// A file, or standard input, longer than kMaxPictureFileBytes.
PictureFailure pictureFileTooLarge();

} // namespace core
