#pragma once
// Writes a whole file at once: the old file stays untouched until the new
// content is complete on disk, and a failure never leaves a half-written file.

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Empty on success, otherwise the reason the file could not be written.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& content);

} // namespace platform
