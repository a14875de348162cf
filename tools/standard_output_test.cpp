#include "tools/standard_output.h"

#include "tools/captured_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vexmoro {
namespace {

// The last check of every tool: a lost write turns success into exit 1 with
// the system's reason, and never hides another failure's own code.
TEST(FinishStandardOutput, ReportsALostWriteWithTheSystemsReason)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    struct Case {
        const char* name;
        ExitCode code;
        ExitCode result;
    };
    for (const Case& c : {Case{"success", ExitCode::Ok, ExitCode::WriteFailed},
                          Case{"a usage error stays one", ExitCode::Usage, ExitCode::Usage}}) {
        std::fputs("art\r\n", full); // buffered: only the flush finds out
        const CapturedRun r =
            captureRun([&](std::FILE*, std::FILE* err) { return finishStandardOutput(c.code, full, err, "tool"); });
        EXPECT_EQ(r.code, c.result) << c.name;
        EXPECT_EQ(r.err, "tool: standard output: No space left on device\n") << c.name;
    }
    std::fclose(full);

    const CapturedRun fine = captureRun([](std::FILE* out, std::FILE* err) {
        std::fputs("art\r\n", out);
        return finishStandardOutput(ExitCode::Ok, out, err, "tool");
    });
    EXPECT_EQ(fine.code, ExitCode::Ok);
    EXPECT_EQ(fine.out, "art\r\n");
    EXPECT_EQ(fine.err, "");
}

// With standard output closed, the first file a tool opened took its number
// and the art meant for the terminal went into that file.
TEST(GuardStandardStreams, AClosedStreamStaysUnusable)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(1);
        guardStandardStreams();
        const int next = ::open("/dev/null", O_WRONLY);
        const bool taken = ::fcntl(1, F_GETFD) != -1;
        const bool writeFails = ::write(1, "x", 1) == -1 && errno == EBADF;
        ::_exit(taken && next > 2 && writeFails ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
} // namespace vexmoro
