/*
 * Reads the converter's input picture. readInputBytes fetches the bytes of a named file or of
 * standard input within the loader's file limit, and openInputPicture decodes them. loadGifInput
 * puts a GIF into a ComposedGif and reads the bytes itself only when the control cannot take the
 * file by name or a non-GIF has to be told apart. Every failure is printed on err, so callers only
 * see an empty result or GifInput::Unreadable.
 */
#include "tools/convert/art_input.h"

#include "core/files/posix_file.h"
#include "core/pictures/picture_decoder.h"
#include "core/pictures/picture_file_failure.h"
#include "core/pictures/picture_limits.h"
#include "core/pictures/picture_module.h"
#include "tools/convert/art_options.h"
#include "tools/gif_load_reason.h"
#include "tools/printable_text.h"

#include <algorithm>
#include <filesystem>
#include <variant>

namespace vexmoro {
std::string inputName(const std::string& name)
{
    return namesStandardInput(name) ? std::string("standard input") : printable(name);
}

std::optional<std::vector<std::uint8_t>> readInputBytes(const std::string& name, std::FILE* in, std::FILE* err)
{
    if (!namesStandardInput(name)) {
        std::variant<std::vector<std::uint8_t>, core::FileFailure> read =
            core::readWholeRegularFile(name, core::kMaxPictureFileBytes);
        if (const auto* failed = std::get_if<core::FileFailure>(&read)) {
            printPictureFailure(err, name, core::pictureFileFailure(*failed));
            return std::nullopt;
        }
        return std::move(std::get<std::vector<std::uint8_t>>(read));
    }
    std::vector<std::uint8_t> bytes;
    // Standard input is read in 64 KiB pieces because its size is not known in advance; an empty
    // input gives an empty vector, not a failure.
    std::uint8_t chunk[64 * 1024];
    constexpr auto kLimit = static_cast<std::size_t>(core::kMaxPictureFileBytes);
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        // Checked before appending, so more than the limit is never held.
        if (bytes.size() + n > kLimit) {
            printPictureFailure(err, name, core::pictureFileTooLarge());
            return std::nullopt;
        }
        // Grown by doubling up to the limit, never past it.
        if (bytes.size() + n > bytes.capacity())
            bytes.reserve(std::min(std::max(2 * bytes.capacity(), bytes.size() + n), kLimit));
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // fread returns 0 both at the end of input and on an error; only the error is a failure.
    if (std::ferror(in)) {
        printPictureFailure(err, name, {core::PictureError::Unreadable, "read error"});
        return std::nullopt;
    }
    return bytes;
}

std::unique_ptr<core::PictureRows> openInputPicture(const std::string& name, std::span<const std::uint8_t> bytes,
                                                    std::FILE* err)
{
    core::PictureOpen opened = core::openPicture(bytes, core::kWhiteBackground, core::readWithQtModule);
    if (const auto* failed = std::get_if<core::PictureFailure>(&opened)) {
        printPictureFailure(err, name, *failed);
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<core::PictureRows>>(opened));
}

namespace {

// Whether the control may read the named file itself: a regular file within
// the converter's limit. Anything else is read by the converter's own reader,
// which names the reason.
bool controlMayReadFile(const std::string& name)
{
    // The error_code overloads keep a missing or unreachable file from throwing, and any error
    // makes the answer false.
    std::error_code error;
    const std::filesystem::path path(name);
    const bool regular = std::filesystem::is_regular_file(path, error);
    const std::uintmax_t size = regular ? std::filesystem::file_size(path, error) : 0;
    return regular && !error && size <= static_cast<std::uintmax_t>(core::kMaxPictureFileBytes);
}

} // namespace

GifInput loadGifInput(ComposedGif& gif, const std::string& name, const FrameShowing& showing, std::FILE* in,
                      std::FILE* err, std::optional<std::vector<std::uint8_t>>* otherPicture)
{
    // NoBytes stands for "not loaded yet", so standard input and files refused by
    // controlMayReadFile take the byte path below.
    anigif::LoadResult loaded{anigif::LoadFailure::NoBytes};
    if (!namesStandardInput(name) && controlMayReadFile(name))
        loaded = gif.loadFile(name, showing);
    if (loaded.failure == anigif::LoadFailure::NoBytes || loaded.failure == anigif::LoadFailure::NotAGif) {
        // Standard input, a file the control could not take by its name, or
        // one to tell a picture of another kind from a broken GIF.
        std::optional<std::vector<std::uint8_t>> bytes = readInputBytes(name, in, err);
        if (!bytes)
            return GifInput::Unreadable;
        // Bytes that are not a GIF get no message here, because the caller may open them as
        // another kind of picture.
        if (!ComposedGif::looksLikeGif(*bytes)) {
            if (otherPicture)
                *otherPicture = std::move(bytes);
            return GifInput::NotAGif;
        }
        // After NotAGif from loadFile these bytes still look like a GIF, so the file is taken as a
        // broken GIF and the control's own failure is reported below without a second load.
        if (loaded.failure == anigif::LoadFailure::NoBytes)
            loaded = gif.load(*bytes, showing);
    }
    if (!loaded) {
        std::fprintf(err, "vexmoro-convert: cannot read %s: %s\n", inputName(name).c_str(),
                     gifLoadReason(loaded).c_str());
        return GifInput::Unreadable;
    }
    const PictureSize extent = gif.extent();
    // The picture loader's size limits apply to a GIF as well, even though the control loaded it.
    if (!core::withinPictureLimits(extent.width, extent.height)) {
        std::fprintf(err, "vexmoro-convert: cannot read %s: a GIF of %d x %d pixels is too large\n",
                     inputName(name).c_str(), extent.width, extent.height);
        return GifInput::Unreadable;
    }
    return GifInput::Loaded;
}

void printPictureFailure(std::FILE* err, const std::string& name, const core::PictureFailure& failure)
{
    std::fprintf(err, "vexmoro-convert: cannot read %s: %s (error %d)\n", inputName(name).c_str(),
                 printable(failure.reason).c_str(), static_cast<int>(failure.error));
}

} // namespace vexmoro
