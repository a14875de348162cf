/*
 * Finds and opens the program's Qt picture module at run time and calls its entry point to decode
 * bytes. openProgramModule tries the program's own folder, then the module folder relative to it.
 * readWithQtModule loads the module on its first call and keeps either the entry point or the
 * reason it could not be loaded.
 */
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
    // readlink does not end the name with a NUL, so one byte is left free and n is the length. On
    // failure the folder is empty.
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return {};
    const std::string exe(path.data(), static_cast<std::size_t>(n));
    // The trailing slash is kept: "/opt/x/bin/conv" gives "/opt/x/bin/".
    return exe.substr(0, exe.rfind('/') + 1);
}

struct Module {
    ReadWithQt read = nullptr;
    std::string failure;
};

Module load()
{
    std::string failure;
    void* handle = openProgramModule(kQtPictureModule, failure);
    if (handle == nullptr)
        return {nullptr, "the reader of other formats cannot be loaded: " + failure};
    if (auto read = reinterpret_cast<ReadWithQt>(::dlsym(handle, "vexmoroReadWithQt")))
        return {read, {}};
    return {nullptr, "the reader of other formats cannot be loaded: " + std::string(::dlerror())};
}

} // namespace

void* openProgramModule(const std::string& fileName, std::string& failure)
{
    const std::string folder = programFolder();
    failure.clear();
    for (const std::string& dir : {folder, folder + VEXMORO_MODULE_DIR_FROM_BIN "/"}) {
        // RTLD_NOW makes a missing symbol fail here rather than later. Each failed try adds its
        // dlerror text, joined by "; ".
        if (void* handle = ::dlopen((dir + fileName).c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
        failure += (failure.empty() ? "" : "; ") + std::string(::dlerror());
    }
    return nullptr;
}

PictureOpen readWithQtModule(std::span<const std::uint8_t> bytes)
{
    // Initialised once, so a module that failed is not tried again, and every later call gets the
    // same reason.
    static const Module module = load();
    if (module.read == nullptr)
        return PictureFailure{PictureError::NotAPicture, module.failure};
    PictureOpen opened = PictureFailure{};
    module.read(bytes.data(), bytes.size(), &opened);
    return opened;
}

} // namespace platform
