#pragma once
// For the tools' tests: runs a tool's entry point with its standard output
// and standard error going to temporary files, and gives back all three.

#include "tools/exit_code.h"

#include <cstdio>
#include <memory>
#include <string>

namespace vexmoro {

struct CapturedRun {
    ExitCode code;
    std::string out;
    std::string err;
};

inline std::string drainFile(std::FILE* f)
{
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;)
        s += static_cast<char>(c);
    return s;
}

// run(out, err) is the tool's entry point with its arguments bound.
template <class Run> CapturedRun captureRun(Run&& run)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), std::fclose);
    const ExitCode code = run(out.get(), err.get());
    return {code, drainFile(out.get()), drainFile(err.get())};
}

} // namespace vexmoro
