#pragma once
// Turns a line of cells' samples (cell_sampler.h) into glyphs: for ascii and
// blocks the candidate whose ink best fits the cell's shape (least squared
// error), for braille a dot wherever its part of the cell is inked. With
// colour pairs each cell also gets the foreground and background colours that
// best reproduce it with that glyph (the pair keeps each cell's mean, so
// there the dither has nothing to spread and is not used). Shapes are
// compared at 4 x 8 per cell, the samples averaged in twos each way. Carries
// the error diffusion of one line of cells from call to call; owns its
// precomputed glyph table.

#include "charart/art_style.h"
#include "charart/cell_sampler.h"
#include "charart/glyph_shape.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace charart {

struct MatchedCell {
    char32_t glyph = U' ';
    std::int32_t foreground = 0; // 0x00BBGGRR; in monochrome the ink
    std::int32_t background = 0; // 0x00BBGGRR; in monochrome the page
    friend bool operator==(const MatchedCell&, const MatchedCell&) = default;
};

// The ink monochrome art asks of a place by its darkness 0..1 (its distance
// from the page's tone), as a share of the densest glyph's: mid-tones lighter
// than in proportion, since sparse glyphs there read smoother than denser
// textured ones and the text comes out closer to the picture (bench/fidelity).
float toneOfDarkness(float darkness) noexcept;

class CellMatcher {
public:
    // style.symbols is Ascii, Blocks or Braille (Design, or Ascii without
    // shapes, makes blank art). asciiShapes: for Ascii, the font's printable
    // glyphs (core/fonts' glyph shapes); unused otherwise.
    CellMatcher(const MatchStyle& style, std::span<const GlyphShape> asciiShapes, std::int32_t columns);
    ~CellMatcher();
    CellMatcher(CellMatcher&&) noexcept;
    CellMatcher& operator=(CellMatcher&&) noexcept;

    // The next line of cells, top line first: samples of this matcher's
    // columns, out one entry per column (else out is left as it was).
    void matchLine(const SampleLine& samples, std::span<MatchedCell> out);

    struct Table; // the candidates' precomputed values; opaque

private:
    void matchShapes(const SampleLine& samples, std::span<MatchedCell> out);
    void matchBraille(const SampleLine& samples, std::span<MatchedCell> out);

    MatchStyle m_style;
    std::int32_t m_columns;
    std::int32_t m_line = 0;
    std::unique_ptr<Table> m_table;
    std::vector<float> m_carry; // error diffused into the next line of cells (or dot row)
};

} // namespace charart
