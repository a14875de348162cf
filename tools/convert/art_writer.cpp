#include "tools/convert/art_writer.h"

namespace vexmoro {
namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;

} // namespace

ArtWriter::ArtWriter(ArtFormat format, std::string_view title, charart::PageBackground page, TextOutput& output,
                     std::FILE* err)
    : m_format(format)
    , m_output(output)
    , m_err(err)
{
    if (format == ArtFormat::Html)
        charart::appendHtmlStart(m_pending, title, page);
}

bool ArtWriter::write(const charart::ArtCells& art)
{
    for (std::int32_t y = 0; y < art.lines; ++y) {
        switch (m_format) {
        case ArtFormat::Text: charart::appendTextLine(m_pending, art, y, "\r\n"); break;
        case ArtFormat::Ansi: charart::appendAnsiLine(m_pending, art, y); break;
        case ArtFormat::Html: m_runs.appendLine(m_pending, art, y); break;
        }
    }
    return m_pending.size() < kWriteChunk || send();
}

bool ArtWriter::finish()
{
    if (m_format == ArtFormat::Html) {
        m_runs.finish(m_pending);
        charart::appendHtmlEnd(m_pending);
    }
    return send();
}

bool ArtWriter::send()
{
    const bool sent = m_output.write(m_pending, m_err);
    m_pending.clear();
    return sent;
}

} // namespace vexmoro
