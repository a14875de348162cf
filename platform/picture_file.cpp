#include "platform/picture_file.h"

#include "platform/jpeg_reader.h"
#include "platform/qt_picture_reader.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

PictureLoad failure(PictureError error, const QString& reason)
{
    return {QImage(), error, reason};
}

PictureLoad systemFailure(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return failure(PictureError::MissingFile, QStringLiteral("file not found"));
    return failure(PictureError::Unreadable, QString::fromLocal8Bit(std::strerror(error)));
}

// A device, a FIFO or a socket holds no picture: reading one could block for
// ever (a FIFO without a writer) or never end (/dev/zero).
PictureLoad notAFile()
{
    return failure(PictureError::NotAPicture, QStringLiteral("not a picture file"));
}

PictureLoad tooLargeFile()
{
    return failure(PictureError::TooLarge,
                   QStringLiteral("file larger than %1 MiB is too large").arg(kMaxPictureFileBytes / (1024 * 1024)));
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

// The whole content of a regular file of at most kMaxPictureFileBytes. The
// size the file claims only sizes the first read: a file that grows, or
// claims nothing at all, is still read no further than the limit.
std::variant<QByteArray, PictureLoad> readRegularFile(const QByteArray& nativePath)
{
    if (nativePath.isEmpty())
        return systemFailure(ENOENT);
    struct stat st {};
    if (::stat(nativePath.constData(), &st) != 0)
        return systemFailure(errno);
    if (S_ISDIR(st.st_mode))
        return failure(PictureError::Unreadable, QStringLiteral("is a folder"));
    if (!S_ISREG(st.st_mode))
        return notAFile();
    if (st.st_size > kMaxPictureFileBytes)
        return tooLargeFile();

    // Without blocking, so a FIFO put in the file's place after the check
    // cannot hang the open; the descriptor's own type is checked again.
    const FileDescriptor fd(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return systemFailure(errno);
    if (::fstat(fd.get(), &st) != 0)
        return systemFailure(errno);
    if (!S_ISREG(st.st_mode))
        return notAFile();

    QByteArray bytes(std::clamp<qint64>(st.st_size + 1, 4096, kMaxPictureFileBytes + 1), Qt::Uninitialized);
    qint64 used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > kMaxPictureFileBytes)
                return tooLargeFile();
            bytes.resize(std::min(2 * used, kMaxPictureFileBytes + 1));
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

} // namespace

PictureLoad loadPictureFile(const QString& path)
{
    return loadPictureFile(QFile::encodeName(path));
}

PictureLoad loadPictureFile(const QByteArray& nativePath)
{
    std::variant<QByteArray, PictureLoad> read = readRegularFile(nativePath);
    if (PictureLoad* failed = std::get_if<PictureLoad>(&read))
        return std::move(*failed);
    return decodePicture(std::get<QByteArray>(read));
}

PictureLoad decodePicture(const QByteArray& bytes)
{
    if (std::optional<PictureLoad> jpeg = readJpeg(bytes))
        return std::move(*jpeg);
    return readWithQt(bytes);
}

} // namespace platform
