#pragma once
// Where every program of ours writes a file. A regular file or a new name is
// replaced atomically: the content goes to a temporary file beside it, renamed
// over it once complete, so the old file stays untouched until then and a
// failure never leaves a half-written file. A character device or a FIFO
// (/dev/null, /dev/stdout, a pipe) is written straight through, never
// replaced; so is a name of the file standard output already is (/dev/stdout
// when the shell sent it to a file), through that descriptor, appending when
// it was opened for appending. Anything else (a folder, a socket, a block
// device) is refused.
// Symbolic links are followed: the file they name is written, the link stays.
// A hard link is not: the name gets a new file, the other names keep the old.
// A file the user may not write is refused, as cp refuses it (for root: one
// without any write permission bit).

#include "core/files/posix_file.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

namespace platform {

class AtomicFile {
public:
    // nativePath: the name's bytes as the system takes them, whatever their encoding.
    explicit AtomicFile(QByteArray nativePath);
    // Removes the temporary file of a write that was not committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Empty when the file is ready for writing, otherwise the reason it is not.
    // A FIFO blocks here until a reader opens it, as with any writer.
    std::optional<QString> open();
    // False once a write has failed; commit() then gives the reason.
    bool write(const void* data, std::size_t size);
    // Finishes the file: empty on success, otherwise the reason.
    std::optional<QString> commit();

private:
    core::OutputFile m_file;
};

// Writes content as the file path, through AtomicFile.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& content);
std::optional<QString> writeFileAtomically(const QByteArray& nativePath, const QByteArray& content);

} // namespace platform
