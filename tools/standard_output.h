#pragma once
// Standard output as the tools' result: a failed write or final flush (a full
// disk, /dev/full, a closed stream) is a failure with the system's reason,
// never a success with the text lost.

#include "tools/exit_code.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

namespace vexmoro {

// Run first in main. A standard stream the caller closed gets /dev/null
// opened the wrong way round, so every use of it fails as on a closed stream
// and no file the tool opens later takes its number (art meant for the
// terminal would land in the output file).
inline void guardStandardStreams() noexcept
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    }
}

// Says on err why standard output failed; a success becomes WriteFailed,
// another failure keeps its own code.
inline ExitCode standardOutputFailed(int error, ExitCode code, std::FILE* err, std::string_view tool)
{
    std::fprintf(err, "%.*s: standard output: %s\n", static_cast<int>(tool.size()), tool.data(), std::strerror(error));
    return code == ExitCode::Ok ? ExitCode::WriteFailed : code;
}

// Writes text whole, or says why not (a write that fails does not wait for
// the flush: by then its reason may be gone). What the stream still holds of
// a failed write is dropped, so the final flush does not report it again.
inline ExitCode writeStandardOutput(std::string_view text, std::FILE* out, std::FILE* err, std::string_view tool)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out) == text.size())
        return ExitCode::Ok;
    const ExitCode failed = standardOutputFailed(errno != 0 ? errno : EIO, ExitCode::Ok, err, tool);
    __fpurge(out);
    std::clearerr(out);
    return failed;
}

// Flushes out; when a write or the flush failed, says why.
inline ExitCode finishStandardOutput(ExitCode code, std::FILE* out, std::FILE* err, std::string_view tool)
{
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    if (flushed && !std::ferror(out))
        return code;
    // The flush repeats a failed write and so its reason; EIO when it had nothing left to write.
    return standardOutputFailed(!flushed && errno != 0 ? errno : EIO, code, err, tool);
}

} // namespace vexmoro
