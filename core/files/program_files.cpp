#include "core/files/program_files.h"

#include <climits>

#include <unistd.h>

namespace core {
namespace {

// The folder of the running program's real file, with its last slash.
std::string programFolder()
{
    std::array<char, PATH_MAX> path{};
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return {};
    const std::string exe(path.data(), static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

} // namespace

std::array<std::string, 2> programFilePlaces(const std::string& fileName)
{
    const std::string folder = programFolder();
    return {folder + fileName, folder + VEXMORO_PROGRAM_DIR_FROM_BIN "/" + fileName};
}

} // namespace core
