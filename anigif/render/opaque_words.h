#pragma once
// A surface's 24-bit rows as opaque 0xAARRGGBB words, the pixels of a
// window's backing store or a 32-bit picture: for the hosts that show the
// control's drawing.

#include <anigif/anigif_export.h>

#include <cstdint>

namespace anigif {

// n pixels of blue, green, red bytes into n words, alpha 0xFF. Reads no byte
// past the row's last pixel. Exported for libanigif-qt6, which shows surfaces.
ANIGIF_EXPORT void toOpaqueWords(const std::uint8_t* bgr, std::uint32_t* out, int n) noexcept;

} // namespace anigif
