/*
 * Adapts the core reader of whole regular files to Qt: the path goes in as bytes, the outcome
 * comes back as a QByteArray or a FileReadFailure.
 */
#include "platform/files/regular_file.h"

#include "core/files/posix_file.h"

namespace platform {

using core::FileFailure;
using core::readWholeRegularFile;

std::variant<QByteArray, FileReadFailure> readRegularFile(const QByteArray& nativePath, qint64 maxBytes)
{
    std::variant<std::vector<std::uint8_t>, FileFailure> read =
        readWholeRegularFile(nativePath.toStdString(), maxBytes);
    // The kind is cast by number, so the two enums must list their kinds in the same order.
    if (const auto* failed = std::get_if<FileFailure>(&read))
        return FileReadFailure{static_cast<FileReadFailure::Kind>(failed->kind),
                               QString::fromLocal8Bit(failed->reason.c_str())};
    const std::vector<std::uint8_t>& bytes = std::get<std::vector<std::uint8_t>>(read);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace platform
