#pragma once
// Writes a 24-bit surface as a picture file: PNG through Qt's image writer,
// or binary PPM, top row first.

#include "anigif/render/surface.h"

#include <string>

namespace vexmoro {

enum class ImageFormat { Png, Ppm };

// False when the file cannot be written.
bool writeFrameImage(const anigif::Surface& surface, const std::string& fileName, ImageFormat format);

} // namespace vexmoro
