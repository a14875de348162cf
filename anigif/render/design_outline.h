#pragma once
// The outline the control draws around itself while its host is being
// edited: a dotted one-pixel rectangle along the client's edges.

#include "anigif/render/surface.h"

namespace anigif {

// Dots of three pixels on, three off, running clockwise from the top left
// corner, as a dotted cosmetic pen draws a rectangle's outline.
void drawDottedOutline(Surface& target, Rgb colour);

} // namespace anigif
