#pragma once
// The choices that shape symbol art: which characters it may use, how it
// spreads what one cell cannot show onto its neighbours, which page it is
// drawn on, and whether each cell carries a colour pair. Plain values.

#include "charart/cell_art.h"

#include <optional>
#include <string_view>

namespace charart {

// Design: the program's own ramps and cell rule (cell_rule.h), untouched by the
// rest of this file. The others are matched by shape (cell_matcher.h).
enum class SymbolSet { Design, Ascii, Blocks, Braille };
enum class Dither { None, Ordered, Diffusion };
// Light: dark ink on a light page, as the design's art is; Dark: light ink on
// a dark terminal, so the picture does not come out as its negative there.
enum class Background { Light, Dark };
// Monochrome: ink and page only; Pair: each cell its own foreground and
// background colour, the pair that best reproduces its pixels with its glyph.
enum class Colouring { Monochrome, Pair };

// The names the command line uses ("design", "ascii", "blocks", "braille";
// "none", "ordered", "diffusion"; "light", "dark"); nothing for another word.
std::optional<SymbolSet> symbolSetNamed(std::string_view name) noexcept;
std::optional<Dither> ditherNamed(std::string_view name) noexcept;
std::optional<Background> backgroundNamed(std::string_view name) noexcept;

struct MatchStyle {
    SymbolSet symbols = SymbolSet::Ascii;
    Dither dither = Dither::None;
    Background background = Background::Light;
    Shade shade = Shade::Normal; // Inverted: the picture's brightness turned over first
    Colouring colouring = Colouring::Monochrome;
};

} // namespace charart
