#include "platform/files/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

FileReadFailure systemFailure(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return {FileReadFailure::Kind::Missing, QStringLiteral("file not found")};
    return {FileReadFailure::Kind::Unreadable, QString::fromLocal8Bit(std::strerror(error))};
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

// The size the file claims only sizes the first read: a file that grows, or
// claims nothing at all, is still read no further than the limit.
std::variant<QByteArray, FileReadFailure> readRegularFile(const QByteArray& nativePath, qint64 maxBytes)
{
    if (nativePath.isEmpty())
        return systemFailure(ENOENT);
    struct stat st {};
    if (::stat(nativePath.constData(), &st) != 0)
        return systemFailure(errno);
    if (S_ISDIR(st.st_mode))
        return FileReadFailure{FileReadFailure::Kind::Folder, {}};
    if (!S_ISREG(st.st_mode))
        return FileReadFailure{FileReadFailure::Kind::NotAFile, {}};
    if (st.st_size > maxBytes)
        return FileReadFailure{FileReadFailure::Kind::TooLarge, {}};

    // Without blocking, so a FIFO put in the file's place after the check
    // cannot hang the open; the descriptor's own type is checked again.
    const FileDescriptor fd(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return systemFailure(errno);
    if (::fstat(fd.get(), &st) != 0)
        return systemFailure(errno);
    if (!S_ISREG(st.st_mode))
        return FileReadFailure{FileReadFailure::Kind::NotAFile, {}};

    QByteArray bytes(std::min<qint64>(std::max<qint64>(st.st_size + 1, 4096), maxBytes + 1), Qt::Uninitialized);
    qint64 used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > maxBytes)
                return FileReadFailure{FileReadFailure::Kind::TooLarge, {}};
            bytes.resize(std::min(2 * used, maxBytes + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + used, static_cast<std::size_t>(bytes.size() - used));
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemFailure(errno);
        used += n;
    }
    bytes.truncate(used);
    return bytes;
}

} // namespace platform
