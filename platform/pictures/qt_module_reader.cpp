#include "platform/pictures/qt_module_reader.h"

#include <array>
#include <climits>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace platform {
namespace {

using ReadWithQt = void (*)(const std::uint8_t*, std::size_t, PictureOpen*);

// The folder of the running program: the module is found relative to it,
// beside it in the build tree, and in the program folder when installed.
std::string programFolder()
{
    std::array<char, PATH_MAX> path{};
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return {};
    const std::string exe(path.data(), static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

struct Module {
    ReadWithQt read = nullptr;
    std::string failure;
};

Module load()
{
    const std::string folder = programFolder();
    std::string reasons;
    for (const std::string& dir : {folder, folder + VEXMORO_MODULE_DIR_FROM_BIN "/"}) {
        // Never unloaded: the pictures it makes are freed by its own code.
        void* handle = ::dlopen((dir + kQtPictureModule).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            reasons += (reasons.empty() ? "" : "; ") + std::string(::dlerror());
            continue;
        }
        if (auto read = reinterpret_cast<ReadWithQt>(::dlsym(handle, "vexmoroReadWithQt")))
            return {read, {}};
        reasons += (reasons.empty() ? "" : "; ") + std::string(::dlerror());
    }
    return {nullptr, "the reader of other formats cannot be loaded: " + reasons};
}

} // namespace

PictureOpen readWithQtModule(std::span<const std::uint8_t> bytes)
{
    static const Module module = load();
    if (module.read == nullptr)
        return PictureFailure{PictureError::NotAPicture, module.failure};
    PictureOpen opened = PictureFailure{};
    module.read(bytes.data(), bytes.size(), &opened);
    return opened;
}

} // namespace platform
