#pragma once
// Reads a whole file that the user named, safely: only a regular file, opened
// without blocking (a FIFO put in its place cannot hang the program), and
// never more than a limit, whatever size the file claims (/dev/zero claims 0).

#include <QByteArray>
#include <QString>

#include <variant>

namespace platform {

struct FileReadFailure {
    enum class Kind { Missing, Unreadable, Folder, NotAFile, TooLarge };
    Kind kind;
    QString reason; // the system's words for Missing and Unreadable
};

// nativePath: the name's bytes as the system takes them.
std::variant<QByteArray, FileReadFailure> readRegularFile(const QByteArray& nativePath, qint64 maxBytes);

} // namespace platform
