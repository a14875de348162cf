/*
 * Writes art line by line as plain text, ANSI or HTML into the chunked output's pending buffer,
 * sending it on whenever enough has built up. The constructor starts the HTML page, write appends
 * whole art or one line of matched cells, and finish closes the HTML and sends the rest.
 */
#include "tools/convert/art_writer.h"

namespace vexmoro {
// m_output is declared before m_pending, so the reference binds to a buffer that already exists.
ArtWriter::ArtWriter(ArtFormat format, std::string_view title, charart::PageBackground page, TextOutput& output,
                     std::FILE* err)
    : m_format(format)
    , m_output(output, err)
    , m_pending(m_output.pending())
{
    if (format == ArtFormat::Html)
        charart::appendHtmlStart(m_pending, title, page);
}

bool ArtWriter::write(const charart::ArtCells& art)
{
    // Other formats append nothing here but still reach sendWhenFull.
    for (std::int32_t y = 0; y < art.lines; ++y) {
        switch (m_format) {
        case ArtFormat::Text:
            charart::appendTextLine(m_pending, art, y, "\r\n");
            break;
        case ArtFormat::Ansi:
            charart::appendAnsiLine(m_pending, art, y);
            break;
        case ArtFormat::Html:
            m_runs.appendLine(m_pending, art, y);
            break;
        default:
            break; // pictures are drawn by their own writers
        }
    }
    return m_output.sendWhenFull();
}

bool ArtWriter::write(std::span<const charart::MatchedCell> line)
{
    std::string glyph;
    const charart::MatchedCell* previous = nullptr;
    for (const charart::MatchedCell& cell : line) {
        glyph.clear();
        charart::appendUtf8(glyph, cell.glyph);
        // True for the first cell and for any cell whose colour pair differs from the cell before
        // it.
        const bool newPair =
            previous == nullptr || previous->foreground != cell.foreground || previous->background != cell.background;
        switch (m_format) {
        case ArtFormat::Ansi:
            // ANSI escapes go out only when the pair changes, so a run of same-coloured cells
            // costs one pair of codes.
            if (newPair) {
                charart::appendAnsiForeground(m_pending, cell.foreground);
                charart::appendAnsiBackground(m_pending, cell.background);
            }
            m_pending += glyph;
            break;
        case ArtFormat::Html:
            m_runs.append(m_pending, glyph, cell.foreground, cell.background);
            break;
        default:
            m_pending += glyph;
            break;
        }
        previous = &cell;
    }
    // ANSI resets its colours before the newline so they cannot run on into the next line; HTML
    // ends with "\n", and text and other formats with CRLF.
    m_pending += m_format == ArtFormat::Ansi ? "\x1b[0m\n" : m_format == ArtFormat::Html ? "\n" : "\r\n";
    return m_output.sendWhenFull();
}

bool ArtWriter::finish()
{
    if (m_format == ArtFormat::Html) {
        // The open HTML run is closed before the page end is appended.
        m_runs.finish(m_pending);
        charart::appendHtmlEnd(m_pending);
    }
    return m_output.send();
}

} // namespace vexmoro
