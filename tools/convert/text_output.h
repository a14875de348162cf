#pragma once
// Where the converter's output goes: standard output, or the file of -o,
// replaced only once the whole output is in it (core::OutputFile). No Qt.

#include "core/files/posix_file.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace vexmoro {

class TextOutput {
public:
    // path: the file's name as the system takes it; empty for standard output.
    TextOutput(std::FILE* out, const std::string& path);
    // Empty when ready for writing, otherwise why not.
    std::optional<std::string> open();
    // False once standard output has failed (said on err); a file's failure
    // is told by finish().
    bool write(std::string_view text, std::FILE* err);
    // A file's failure; standard output is flushed and checked at the end.
    std::optional<std::string> finish();

private:
    std::FILE* m_out;
    std::optional<core::OutputFile> m_file;
};

// Output gathered into pieces of about 64 KiB before it is written, so that
// output made a little at a time is neither held whole nor written in crumbs.
class ChunkedOutput {
public:
    ChunkedOutput(TextOutput& output, std::FILE* err)
        : m_output(output)
        , m_err(err)
    {
    }

    // Where the next bytes go.
    std::string& pending() noexcept { return m_pending; }
    // Writes what is pending once it is a piece; false once the output failed.
    bool sendWhenFull() { return m_pending.size() < kPiece || send(); }
    bool send();

private:
    static constexpr std::size_t kPiece = 64 * 1024;
    TextOutput& m_output;
    std::FILE* m_err;
    std::string m_pending;
};

} // namespace vexmoro
