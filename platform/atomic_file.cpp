/*
 * Writes a whole file through QSaveFile, giving nullopt on success or the error text of the step
 * that failed: open, a short write, or commit.
 */
#include "platform/atomic_file.h"

#include <QSaveFile>

namespace platform {

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(content) != content.size()) {
        // The reason is read before cancelWriting, which sets its own error string.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace platform
