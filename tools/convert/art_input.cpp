#include "tools/convert/art_input.h"

#include "platform/files/regular_file.h"
#include "platform/pictures/picture_decoder.h"
#include "platform/pictures/picture_limits.h"
#include "platform/pictures/qt_picture_reader.h"
#include "tools/convert/art_options.h"
#include "tools/printable_text.h"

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
        if (bytes.size() + static_cast<qint64>(n) > platform::kMaxPictureFileBytes) {
            printReadFailure(err, name, tooLarge(), platform::PictureError::TooLarge);
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<qsizetype>(n));
    }
    if (std::ferror(in)) {
        printReadFailure(err, name, QStringLiteral("read error"), platform::PictureError::Unreadable);
        return std::nullopt;
    }
    return bytes;
}

std::unique_ptr<platform::PictureRows> openInputPicture(const QByteArray& name, std::span<const std::uint8_t> bytes,
                                                        std::FILE* err)
{
    platform::PictureOpen opened = platform::openPicture(bytes, platform::kWhiteBackground, platform::readWithQt);
    if (const auto* failed = std::get_if<platform::PictureFailure>(&opened)) {
        printPictureFailure(err, name, *failed);
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<platform::PictureRows>>(opened));
}

void printPictureFailure(std::FILE* err, const QByteArray& name, const platform::PictureFailure& failure)
{
    printReadFailure(err, name, QString::fromStdString(failure.reason), failure.error);
}

} // namespace vexmoro
