#pragma once
// The fonts the art is matched against and drawn with: a file named by
// --font, or DejaVu Sans Mono found through fontconfig. A failure comes back
// as the message that names the option, for a usage error. No Qt.

#include "charart/art_style.h"
#include "charart/glyph_shape.h"
#include "core/fonts/glyph_font.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vexmoro {

// The shapes the options ask for: for --symbols ascii, or whenever --font
// names a file, so a slip in its name is never silent (the printable ASCII
// glyphs of the file, or of DejaVu Sans Mono); none otherwise.
std::variant<std::vector<charart::GlyphShape>, std::string> shapesAskedFor(charart::SymbolSet symbols,
                                                                           const std::string& font);

// The font to draw the art with at size pixels to the em, or why there is none.
std::variant<core::GlyphFont, std::string> drawingFont(const std::string& file, std::int32_t size);

} // namespace vexmoro
