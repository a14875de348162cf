#pragma once
// Writes art a line at a time as text, ANSI or an HTML page, in pieces of
// about 64 KiB, so the output is never held whole whatever the picture's size.

#include "charart/cell_art.h"
#include "tools/convert/art_format.h"
#include "tools/convert/text_output.h"

#include <cstdio>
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
    bool finish();

private:
    bool send();

    ArtFormat m_format;
    TextOutput& m_output;
    std::FILE* m_err;
    std::string m_pending;
    charart::HtmlRuns m_runs;
};

} // namespace vexmoro
