#pragma once
// Writes art a line at a time as text, ANSI or an HTML page (the design's
// characters with their colours, or symbol art's glyphs with colour pairs), in pieces of
// about 64 KiB, so the output is never held whole whatever the picture's size.

#include "charart/cell_art.h"
#include "charart/cell_matcher.h"
#include "tools/convert/art_format.h"
#include "tools/convert/text_output.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace vexmoro {

class ArtWriter {
public:
    // title (UTF-8) and page: the HTML page's.
    ArtWriter(ArtFormat format, std::string_view title, charart::PageBackground page, TextOutput& output,
              std::FILE* err);

    // False once the output has failed.
    bool write(const charart::ArtCells& art);
    // One line of symbol art; text shows the glyphs alone, ANSI and HTML
    // each cell in its colour pair.
    bool write(std::span<const charart::MatchedCell> line);
    bool finish();

private:
    ArtFormat m_format;
    ChunkedOutput m_output;
    std::string& m_pending;
    charart::HtmlRuns m_runs;
};

} // namespace vexmoro
