#pragma once
// Writes surfaces as picture files, row by row straight from the surface (a
// second copy of a picture of the budget's size would double the memory),
// through the one writer that never replaces a device or a FIFO.

#include "anigif/render/surface.h"

#include <optional>
#include <string>

namespace vexmoro {

enum class ImageFormat { Png, Ppm };

// A 24-bit surface as PNG or binary PPM, top row first. Empty on success,
// otherwise the reason the file was not written.
std::optional<std::string> writeFrameImage(const anigif::Surface& surface, const std::string& fileName,
                                           ImageFormat format);

// An 8-bit surface's values (colour indices) as a binary PGM, top row first.
std::optional<std::string> writeIndexImage(const anigif::Surface& surface, const std::string& fileName);

} // namespace vexmoro
