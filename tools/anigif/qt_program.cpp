/*
 * Replaces the running process with anigif-qt, passing "anigif" followed by the same arguments. It
 * tries the program's own folder first, then a folder relative to it. It returns only when neither
 * execv starts, after writing each path's reason to err.
 */
#include "tools/anigif/qt_program.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace vexmoro {
namespace {

// The folder of the running program's real file, with its last slash.
std::string programFolder()
{
    std::array<char, PATH_MAX> path{};
    // readlink writes no terminator, so one byte is kept spare. Any failure gives an empty folder,
    // which leaves the bare program name for execv to resolve against the current directory.
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return {};
    const std::string exe(path.data(), static_cast<std::size_t>(n));
    // The last slash is kept, so "/opt/x/bin/anigif" gives "/opt/x/bin/", ready to have the
    // program name appended.
    return exe.substr(0, exe.rfind('/') + 1);
}

} // namespace

ExitCode execQtProgram(std::span<const std::string_view> arguments, std::FILE* out, std::FILE* err)
{
    // What was written so far goes before anything the other program writes.
    std::fflush(out);
    std::fflush(err);
    // The child sees "anigif" as argv[0]; the char pointers point into words, which must stay
    // alive and unchanged until execv.
    std::vector<std::string> words{"anigif"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    const std::string folder = programFolder();
    std::string reasons;
    for (const std::string& dir : {folder, folder + VEXMORO_QT_PROGRAM_FROM_BIN "/"}) {
        const std::string path = dir + kQtProgram;
        ::execv(path.c_str(), argv.data());
        reasons += (reasons.empty() ? "" : "; ") + path + ": " + std::strerror(errno);
    }
    // arguments[0] is printed as the command's name, so arguments must not be empty.
    std::fprintf(err, "anigif: %.*s needs %s, which does not start (%s)\n", static_cast<int>(arguments[0].size()),
                 arguments[0].data(), kQtProgram, reasons.c_str());
    return ExitCode::WriteFailed;
}

} // namespace vexmoro
