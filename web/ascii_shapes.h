#pragma once
// The printable ASCII glyphs' shapes of DejaVu Sans Mono, drawn at build time
// by make_ascii_shapes (FreeType), so the page needs no font engine. The
// table is static.

#include "charart/glyph_shape.h"

#include <span>

namespace vexmoro::web {

std::span<const charart::GlyphShape> asciiGlyphShapes() noexcept;

} // namespace vexmoro::web
