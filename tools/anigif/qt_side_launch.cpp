/*
 * Replaces the running process with anigif-qt, trying each place that core::programFilePlaces
 * gives, in order. It returns WriteFailed only after every execv has failed, reporting each place
 * with its reason.
 */
#include "tools/anigif/qt_side_launch.h"

#include "core/files/program_files.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace vexmoro {

ExitCode execQtProgram(std::span<const std::string_view> arguments, std::FILE* out, std::FILE* err)
{
    // What was written so far goes before anything the other program writes.
    std::fflush(out);
    std::fflush(err);
    // argv[0] is "anigif"; the pointers point into words, which must stay unchanged until execv
    // runs.
    std::vector<std::string> words{"anigif"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    std::string reasons;
    // Each execv that returns has failed, so errno is read before anything else can change it.
    for (const std::string& path : core::programFilePlaces(kQtProgram)) {
        ::execv(path.c_str(), argv.data());
        reasons += (reasons.empty() ? "" : "; ") + path + ": " + std::strerror(errno);
    }
    // arguments[0] names the command in the message, so arguments must hold at least one word.
    std::fprintf(err, "anigif: %.*s needs %s, which does not start (%s)\n", static_cast<int>(arguments[0].size()),
                 arguments[0].data(), kQtProgram, reasons.c_str());
    return ExitCode::WriteFailed;
}

} // namespace vexmoro
