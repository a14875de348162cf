#include "tools/convert/art_input.h"

#include "platform/pictures/picture_decoder.h"
#include "platform/pictures/picture_limits.h"
#include "platform/pictures/qt_module_reader.h"
#include "tools/convert/art_options.h"
#include "tools/printable_text.h"

#include <algorithm>
#include <variant>

namespace vexmoro {
namespace {

std::string tooLarge()
{
    return "file larger than " + std::to_string(platform::kMaxPictureFileBytes / (1024 * 1024)) + " MiB is too large";
}

} // namespace

std::string inputName(const std::string& name)
{
    return namesStandardInput(name) ? std::string("standard input") : printable(name);
}

platform::PictureFailure fileFailure(const platform::FileFailure& f)
{
    using Kind = platform::FileFailure::Kind;
    switch (f.kind) {
    case Kind::Missing:
        return {platform::PictureError::MissingFile, f.reason};
    case Kind::Unreadable:
        return {platform::PictureError::Unreadable, f.reason};
    case Kind::Folder:
        return {platform::PictureError::Unreadable, "is a folder"};
    case Kind::NotAFile:
        // A device, a FIFO or a socket holds no picture.
        return {platform::PictureError::NotAPicture, "not a picture file"};
    case Kind::TooLarge:
        break;
    }
    return {platform::PictureError::TooLarge, tooLarge()};
}

std::optional<std::vector<std::uint8_t>> readInputBytes(const std::string& name, std::FILE* in, std::FILE* err)
{
    if (!namesStandardInput(name)) {
        std::variant<std::vector<std::uint8_t>, platform::FileFailure> read =
            platform::readWholeRegularFile(name, platform::kMaxPictureFileBytes);
        if (const auto* failed = std::get_if<platform::FileFailure>(&read)) {
            printPictureFailure(err, name, fileFailure(*failed));
            return std::nullopt;
        }
        return std::move(std::get<std::vector<std::uint8_t>>(read));
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    constexpr auto kLimit = static_cast<std::size_t>(platform::kMaxPictureFileBytes);
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        if (bytes.size() + n > kLimit) {
            printPictureFailure(err, name, {platform::PictureError::TooLarge, tooLarge()});
            return std::nullopt;
        }
        // Grown by doubling up to the limit, never past it.
        if (bytes.size() + n > bytes.capacity())
            bytes.reserve(std::min(std::max(2 * bytes.capacity(), bytes.size() + n), kLimit));
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (std::ferror(in)) {
        printPictureFailure(err, name, {platform::PictureError::Unreadable, "read error"});
        return std::nullopt;
    }
    return bytes;
}

std::unique_ptr<platform::PictureRows> openInputPicture(const std::string& name, std::span<const std::uint8_t> bytes,
                                                        std::FILE* err)
{
    platform::PictureOpen opened = platform::openPicture(bytes, platform::kWhiteBackground, platform::readWithQtModule);
    if (const auto* failed = std::get_if<platform::PictureFailure>(&opened)) {
        printPictureFailure(err, name, *failed);
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<platform::PictureRows>>(opened));
}

void printPictureFailure(std::FILE* err, const std::string& name, const platform::PictureFailure& failure)
{
    std::fprintf(err, "vexmoro-convert: cannot read %s: %s (error %d)\n", inputName(name).c_str(),
                 printable(failure.reason).c_str(), static_cast<int>(failure.error));
}

} // namespace vexmoro
