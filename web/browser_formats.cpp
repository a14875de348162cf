// In the browser, JPEG and PNG are decoded by the browser itself and come to
// the page as RGBA rows; the picture loader here reads GIF alone, and no
// libjpeg or libpng is built into the page.
#include "core/pictures/jpeg_rows.h"
#include "core/pictures/png_rows.h"

namespace core {

std::optional<PictureOpen> openJpeg(std::span<const std::uint8_t>)
{
    return std::nullopt;
}

std::optional<PictureOpen> openPng(std::span<const std::uint8_t>)
{
    return std::nullopt;
}

} // namespace core
