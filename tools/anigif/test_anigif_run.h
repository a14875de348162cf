#pragma once
// For the anigif tests: runs the tool through its command table on the given
// words, in this process (the Qt side too), capturing the exit code,
// standard output and standard error.

#include "tools/anigif/anigif_tool.h"
#include "tools/anigif_qt/qt_side.h"
#include "tools/captured_run.h"

#include <string>
#include <string_view>
#include <vector>

namespace vexmoro::test {

inline CapturedRun run(const std::vector<std::string>& words)
{
    const std::vector<std::string_view> args(words.begin(), words.end());
    return captureRun([&](std::FILE* out, std::FILE* err) { return runAnigif(args, out, err, runQtSide); });
}

} // namespace vexmoro::test
