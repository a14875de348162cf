#include "tools/convert/art_input.h"

#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"
#include "platform/pictures/picture_file.h"
#include "tools/convert/art_options.h"
#include "tools/gif_load_reason.h"
#include "tools/printable_text.h"
#include "tools/standard_output.h"

#include <algorithm>
#include <filesystem>
#include <variant>

namespace vexmoro {
namespace {

QString tooLarge()
{
    return QStringLiteral("file larger than %1 MiB is too large").arg(platform::kMaxPictureFileBytes / (1024 * 1024));
}

void printReadFailure(std::FILE* err, const QByteArray& name, const QString& reason, platform::PictureError error)
{
    printText(err, QStringLiteral("vexmoro-convert: cannot read %1: %2 (error %3)\n")
                       .arg(inputName(name), reason)
                       .arg(static_cast<int>(error)));
}

// The same numbers and words as the picture loader gives for a named file.
void printFileFailure(std::FILE* err, const QByteArray& name, const platform::FileReadFailure& f)
{
    using Kind = platform::FileReadFailure::Kind;
    switch (f.kind) {
    case Kind::Missing:
        return printReadFailure(err, name, f.reason, platform::PictureError::MissingFile);
    case Kind::Unreadable:
        return printReadFailure(err, name, f.reason, platform::PictureError::Unreadable);
    case Kind::Folder:
        return printReadFailure(err, name, QStringLiteral("is a folder"), platform::PictureError::Unreadable);
    case Kind::NotAFile:
        return printReadFailure(err, name, QStringLiteral("not a picture file"), platform::PictureError::NotAPicture);
    case Kind::TooLarge:
        break;
    }
    printReadFailure(err, name, tooLarge(), platform::PictureError::TooLarge);
}

} // namespace

QString inputName(const QByteArray& name)
{
    // Bytes that are not UTF-8 show as replacement characters, control characters escaped.
    return namesStandardInput(name) ? QStringLiteral("standard input") : QString::fromStdString(printable(name.toStdString()));
}

void printText(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

std::optional<QByteArray> readInputBytes(const QByteArray& name, std::FILE* in, std::FILE* err)
{
    if (!namesStandardInput(name)) {
        std::variant<QByteArray, platform::FileReadFailure> read =
            platform::readRegularFile(name, platform::kMaxPictureFileBytes);
        if (const auto* failed = std::get_if<platform::FileReadFailure>(&read)) {
            printFileFailure(err, name, *failed);
            return std::nullopt;
        }
        return std::move(std::get<QByteArray>(read));
    }
    QByteArray bytes;
    char chunk[64 * 1024];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        const qint64 needed = bytes.size() + static_cast<qint64>(n);
        if (needed > platform::kMaxPictureFileBytes) {
            printReadFailure(err, name, tooLarge(), platform::PictureError::TooLarge);
            return std::nullopt;
        }
        // Grown by doubling up to the limit, never past it: the array's own
        // growth would take twice the limit for a stream just under it.
        if (needed > bytes.capacity())
            bytes.reserve(std::min<qint64>(std::max<qint64>(2 * bytes.capacity(), needed), platform::kMaxPictureFileBytes));
        bytes.append(chunk, static_cast<qsizetype>(n));
    }
    if (std::ferror(in)) {
        printReadFailure(err, name, QStringLiteral("read error"), platform::PictureError::Unreadable);
        return std::nullopt;
    }
    return bytes;
}

std::optional<QImage> loadInputPicture(const QByteArray& name, std::FILE* in, std::FILE* err)
{
    platform::PictureLoad load;
    if (namesStandardInput(name)) {
        const std::optional<QByteArray> bytes = readInputBytes(name, in, err);
        if (!bytes)
            return std::nullopt;
        load = platform::decodePicture(*bytes);
    } else {
        load = platform::loadPictureFile(name);
    }
    if (!load.ok()) {
        printReadFailure(err, name, load.reason, load.error);
        return std::nullopt;
    }
    return load.picture;
}

namespace {

// Whether the control may read the named file itself: a regular file within
// the converter's limit. Anything else is read by the converter's own reader,
// which names the reason.
bool controlMayReadFile(const QByteArray& name)
{
    std::error_code error;
    const std::filesystem::path path(name.toStdString());
    const bool regular = std::filesystem::is_regular_file(path, error);
    const std::uintmax_t size = regular ? std::filesystem::file_size(path, error) : 0;
    return regular && !error && size <= static_cast<std::uintmax_t>(platform::kMaxPictureFileBytes);
}

} // namespace

GifInput loadGifInput(ComposedGif& gif, const QByteArray& name, const FrameShowing& showing, std::FILE* in,
                      std::FILE* err)
{
    anigif::LoadResult loaded{anigif::LoadFailure::NoBytes};
    if (!namesStandardInput(name) && controlMayReadFile(name))
        loaded = gif.loadFile(name.toStdString(), showing);
    if (loaded.failure == anigif::LoadFailure::NoBytes || loaded.failure == anigif::LoadFailure::NotAGif) {
        // Standard input, a file the control could not take by its name, or
        // one to tell a picture of another kind from a broken GIF.
        const std::optional<QByteArray> bytes = readInputBytes(name, in, err);
        if (!bytes)
            return GifInput::Unreadable;
        const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes->constData()),
                                                 static_cast<std::size_t>(bytes->size()));
        if (!ComposedGif::looksLikeGif(span))
            return GifInput::NotAGif;
        if (loaded.failure == anigif::LoadFailure::NoBytes)
            loaded = gif.load(span, showing);
    }
    if (!loaded) {
        printText(err, QStringLiteral("vexmoro-convert: cannot read %1: %2\n")
                           .arg(inputName(name), QString::fromStdString(gifLoadReason(loaded))));
        return GifInput::Unreadable;
    }
    const PictureSize extent = gif.extent();
    if (!platform::withinPictureLimits(extent.width, extent.height)) {
        printText(err, QStringLiteral("vexmoro-convert: cannot read %1: a GIF of %2 x %3 pixels is too large\n")
                           .arg(inputName(name))
                           .arg(extent.width)
                           .arg(extent.height));
        return GifInput::Unreadable;
    }
    return GifInput::Loaded;
}

bool writeOutput(const QByteArray& outputName, const std::string& content, std::FILE* out, std::FILE* err)
{
    if (outputName.isEmpty()) // the final flush is checked where every command ends
        return writeStandardOutput(content, out, err, "vexmoro-convert") == ExitCode::Ok;
    // The text as it stands, not a second copy of it.
    const QByteArray bytes = QByteArray::fromRawData(content.data(), static_cast<qsizetype>(content.size()));
    if (const auto failure = platform::writeFileAtomically(outputName, bytes)) {
        printText(err, QStringLiteral("vexmoro-convert: cannot write %1: %2\n")
                           .arg(QString::fromStdString(printable(outputName.toStdString())), *failure));
        return false;
    }
    return true;
}

} // namespace vexmoro
