#pragma once
// Reads the other formats (BMP, ICO, XPM, ...) through Qt's readers in the
// module beside the program (kQtPictureModule), loaded on the first such
// file: a program that links no Qt pays for Qt only when a picture needs it.

#include "core/pictures/picture_rows.h"

#include <span>
#include <string>

namespace core {

inline constexpr const char* kQtPictureModule = "vexmoro-qt-pictures.so";

// An OtherFormatReader. A failure names the module when it cannot be loaded.
PictureOpen readWithQtModule(std::span<const std::uint8_t> bytes);

// A module of the program, by its file name: beside the program in the
// build tree, in the program folder when installed. Never unloaded (what it
// makes is freed by its own code). Null with the loader's reasons on failure.
void* openProgramModule(const std::string& fileName, std::string& failure);

} // namespace core
