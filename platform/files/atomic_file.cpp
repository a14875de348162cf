#include "platform/files/atomic_file.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The system's own limit on links followed in one name.
constexpr int kMaxLinkHops = 40;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString refusal(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("is a folder, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("is a socket, not a file");
    if (S_ISBLK(mode))
        return QStringLiteral("is a block device, which is never written");
    return QStringLiteral("is not a file");
}

// The name a chain of links in the last component ends at; folders on the
// way are the system's affair. A dangling link gives the name it points to,
// so the new file is made there and the link stays.
QByteArray followLinks(QByteArray path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::array<char, PATH_MAX> target{};
        const ssize_t n = ::readlink(path.constData(), target.data(), target.size());
        if (n <= 0)
            return path;
        const QByteArray next(target.data(), n);
        path = next.startsWith('/') ? next : path.left(path.lastIndexOf('/') + 1) + next;
    }
    return path; // a loop: opening it reports one
}

// A file the user may not write is not replaced, though the folder would
// allow it, as cp refuses it. The superuser passes every permission check,
// so for root a file with no write bit at all counts as read-only.
std::optional<QString> refuseReadOnly(const QByteArray& path, const struct stat& st)
{
    if (::geteuid() == 0)
        return (st.st_mode & 0222) == 0 ? std::optional(systemReason(EACCES)) : std::nullopt;
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        return systemReason(errno);
    return std::nullopt;
}

} // namespace

AtomicFile::AtomicFile(QByteArray nativePath)
    : m_path(std::move(nativePath))
{
}

AtomicFile::~AtomicFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

std::optional<QString> AtomicFile::open()
{
    if (m_path.isEmpty())
        return QStringLiteral("no file name");
    struct stat st {};
    const bool exists = ::stat(m_path.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        return systemReason(errno);
    if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        m_fd = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        return m_fd < 0 ? std::optional(systemReason(errno)) : std::nullopt;
    }
    if (exists && !S_ISREG(st.st_mode))
        return refusal(st.st_mode);

    if (exists) {
        if (const std::optional<QString> refused = refuseReadOnly(m_path, st))
            return refused;
    }

    m_path = followLinks(m_path);
    // A short name of its own beside the target, not the target's name plus
    // a suffix: a legal name of 250 bytes leaves no room for one.
    const QByteArray folder = m_path.left(m_path.lastIndexOf('/') + 1);
    std::random_device random;
    for (;;) {
        const QByteArray name = folder + ".vexmoro-" + QByteArray::number(random(), 36);
        // A new file gets the usual permissions less the umask, a replaced one keeps its own.
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (m_fd >= 0) {
            m_temporary = name;
            if (exists)
                ::fchmod(m_fd, st.st_mode & 07777);
            return std::nullopt;
        }
        if (errno != EEXIST)
            return systemReason(errno);
    }
}

bool AtomicFile::write(const void* data, std::size_t size)
{
    if (m_fd < 0 && m_error == 0)
        m_error = EBADF;
    const auto* bytes = static_cast<const char*>(data);
    while (m_error == 0 && size > 0) {
        const ssize_t n = ::write(m_fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n < 0 ? errno : EIO;
            break;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return m_error == 0;
}

std::optional<QString> AtomicFile::commit()
{
    int error = m_fd < 0 && m_error == 0 ? EBADF : m_error;
    if (m_fd >= 0) {
        // The data is on the disk before its name is: a crash leaves the old file or the new one.
        if (error == 0 && !m_temporary.isEmpty() && ::fdatasync(m_fd) != 0)
            error = errno;
        if (::close(m_fd) != 0 && error == 0)
            error = errno;
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        if (error == 0 && ::rename(m_temporary.constData(), m_path.constData()) != 0)
            error = errno;
        if (error != 0)
            ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
    return error == 0 ? std::nullopt : std::optional(systemReason(error));
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& content)
{
    return writeFileAtomically(QFile::encodeName(path), content);
}

std::optional<QString> writeFileAtomically(const QByteArray& nativePath, const QByteArray& content)
{
    AtomicFile file(nativePath);
    if (auto failure = file.open())
        return failure;
    file.write(content.constData(), static_cast<std::size_t>(content.size()));
    return file.commit();
}

} // namespace platform
