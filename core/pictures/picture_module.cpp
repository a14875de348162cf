/*
 * Loads the Qt picture module on first use and calls its reader. The function-local static makes
 * load run once, so a failed load is remembered and every later call returns the same failure
 * without retrying.
 */
#include "core/pictures/picture_module.h"

#include "core/files/program_files.h"

#include <string>

#include <dlfcn.h>

namespace core {
namespace {

using ReadWithQt = void (*)(const std::uint8_t*, std::size_t, PictureOpen*);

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
    failure.clear();
    for (const std::string& path : programFilePlaces(fileName)) {
        if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
        // Each candidate path's loader message is kept, joined by semicolons, so the failure names
        // why every place was refused.
        failure += (failure.empty() ? "" : "; ") + std::string(::dlerror());
    }
    return nullptr;
}

PictureOpen readWithQtModule(std::span<const std::uint8_t> bytes)
{
    static const Module module = load();
    if (module.read == nullptr)
        return PictureFailure{PictureError::NotAPicture, module.failure};
    // The module writes its result through this pointer.
    PictureOpen opened = PictureFailure{};
    module.read(bytes.data(), bytes.size(), &opened);
    return opened;
}

} // namespace core
