/*
 * Sends the converter's text to a file when a path was given, or else to standard output;
 * ChunkedOutput gathers text and hands each piece to write().
 */
#include "tools/convert/text_output.h"

#include "tools/standard_output.h"

namespace vexmoro {

TextOutput::TextOutput(std::FILE* out, const std::string& path)
    : m_out(out)
{
    if (!path.empty())
        m_file.emplace(path);
}

std::optional<std::string> TextOutput::open()
{
    return m_file ? m_file->open() : std::nullopt;
}

bool TextOutput::write(std::string_view text, std::FILE* err)
{
    if (m_file) {
        // A file's failure is not seen here, since this always returns true; finish() reports it.
        m_file->write(text.data(), text.size());
        return true;
    }
    return writeStandardOutput(text, m_out, err, "vexmoro-convert") == ExitCode::Ok;
}

std::optional<std::string> TextOutput::finish()
{
    return m_file ? m_file->commit() : std::nullopt;
}

bool ChunkedOutput::send()
{
    const bool sent = m_output.write(m_pending, m_err);
    // Cleared whether or not the write succeeded, so a failed piece is never sent again.
    m_pending.clear();
    return sent;
}

} // namespace vexmoro
