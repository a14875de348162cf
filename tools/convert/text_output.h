#pragma once
// Where the converter's output goes: standard output, or the file of -o,
// replaced only once the whole output is in it (platform::OutputFile). No Qt.

#include "platform/files/posix_file.h"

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
    std::optional<platform::OutputFile> m_file;
};

} // namespace vexmoro
