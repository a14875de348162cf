#include "core/files/posix_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

// The system's own limit on links followed in one name.
constexpr int kMaxLinkHops = 40;

std::string systemReason(int error)
{
    return std::strerror(error);
}

FileFailure readFailure(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return {FileFailure::Kind::Missing, "file not found"};
    return {FileFailure::Kind::Unreadable, systemReason(error)};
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
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

std::string refusal(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    if (S_ISBLK(mode))
        return "is a block device, which is never written";
    return "is not a file";
}

// The name a chain of links in the last component ends at; folders on the
// way are the system's affair. A dangling link gives the name it points to,
// so the new file is made there and the link stays.
std::string followLinks(std::string path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::array<char, PATH_MAX> target{};
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0)
            return path;
        const std::string next(target.data(), static_cast<std::size_t>(n));
        path = next.front() == '/' ? next : path.substr(0, path.rfind('/') + 1) + next;
    }
    return path; // a loop: opening it reports one
}

// A file the user may not write is not replaced, though the folder would
// allow it, as cp refuses it. The superuser passes every permission check,
// so for root a file with no write bit at all counts as read-only.
std::optional<std::string> refuseReadOnly(const std::string& path, const struct stat& st)
{
    if (::geteuid() == 0)
        return (st.st_mode & 0222) == 0 ? std::optional(systemReason(EACCES)) : std::nullopt;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return systemReason(errno);
    return std::nullopt;
}

// Whether st is the file standard output already writes to: a name for it
// (/dev/stdout, or its own name) must not replace it with a new file.
bool isStandardOutput(const struct stat& st)
{
    struct stat out {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == st.st_dev && out.st_ino == st.st_ino;
}

std::string base36(unsigned value)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
        value /= 36;
    } while (value != 0);
    return digits;
}

} // namespace

std::variant<RegularFileReader, FileFailure> RegularFileReader::open(const std::string& nativePath,
                                                                     std::int64_t maxBytes)
{
    if (nativePath.empty())
        return readFailure(ENOENT);
    struct stat st {};
    if (::stat(nativePath.c_str(), &st) != 0)
        return readFailure(errno);
    if (S_ISDIR(st.st_mode))
        return FileFailure{FileFailure::Kind::Folder, {}};
    if (!S_ISREG(st.st_mode))
        return FileFailure{FileFailure::Kind::NotAFile, {}};
    if (st.st_size > maxBytes)
        return FileFailure{FileFailure::Kind::TooLarge, {}};

    // Without blocking, so a FIFO put in the file's place after the check
    // cannot hang the open; the descriptor's own type is checked again.
    FileDescriptor fd(::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return readFailure(errno);
    if (::fstat(fd.get(), &st) != 0)
        return readFailure(errno);
    if (!S_ISREG(st.st_mode))
        return FileFailure{FileFailure::Kind::NotAFile, {}};
    return RegularFileReader(fd.release(), st.st_size);
}

RegularFileReader::RegularFileReader(int fd, std::int64_t claimedSize) noexcept
    : m_fd(fd)
    , m_claimedSize(claimedSize)
{
}

RegularFileReader::RegularFileReader(RegularFileReader&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_claimedSize(other.m_claimedSize)
{
}

RegularFileReader::~RegularFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::variant<std::size_t, FileFailure> RegularFileReader::read(std::span<std::uint8_t> into)
{
    std::size_t used = 0;
    while (used < into.size()) {
        const ssize_t n = ::read(m_fd, into.data() + used, into.size() - used);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return readFailure(errno);
        used += static_cast<std::size_t>(n);
    }
    return used;
}

// The size the file claims only sizes the first read: a file that grows, or
// claims nothing at all, is still read no further than the limit.
std::variant<std::vector<std::uint8_t>, FileFailure> readWholeRegularFile(const std::string& nativePath,
                                                                          std::int64_t maxBytes)
{
    std::variant<RegularFileReader, FileFailure> opened = RegularFileReader::open(nativePath, maxBytes);
    if (auto* failed = std::get_if<FileFailure>(&opened))
        return std::move(*failed);
    RegularFileReader& file = std::get<RegularFileReader>(opened);

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(
        std::min<std::int64_t>(std::max<std::int64_t>(file.claimedSize() + 1, 4096), maxBytes + 1)));
    std::size_t used = 0;
    for (;;) {
        const std::variant<std::size_t, FileFailure> read = file.read(std::span(bytes).subspan(used));
        if (const auto* failed = std::get_if<FileFailure>(&read))
            return *failed;
        used += std::get<std::size_t>(read);
        if (used < bytes.size())
            break;
        if (static_cast<std::int64_t>(used) > maxBytes)
            return FileFailure{FileFailure::Kind::TooLarge, {}};
        bytes.resize(
            static_cast<std::size_t>(std::min<std::int64_t>(2 * static_cast<std::int64_t>(used), maxBytes + 1)));
    }
    bytes.resize(used);
    return bytes;
}

OutputFile::OutputFile(std::string nativePath)
    : m_path(std::move(nativePath))
{
}

OutputFile::~OutputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

std::optional<std::string> OutputFile::open()
{
    if (m_path.empty())
        return "no file name";
    struct stat st {};
    const bool exists = ::stat(m_path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return systemReason(errno);
    if (exists && isStandardOutput(st)) {
        // Through the same open file: its offset, and appending when the
        // shell opened it with >>, so the output lands where the user sent it.
        m_fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        return m_fd < 0 ? std::optional(systemReason(errno)) : std::nullopt;
    }
    if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        return m_fd < 0 ? std::optional(systemReason(errno)) : std::nullopt;
    }
    if (exists && !S_ISREG(st.st_mode))
        return refusal(st.st_mode);

    if (exists) {
        if (const std::optional<std::string> refused = refuseReadOnly(m_path, st))
            return refused;
    }

    m_path = followLinks(m_path);
    // A short name of its own beside the target, not the target's name plus
    // a suffix: a legal name of 250 bytes leaves no room for one.
    const std::string folder = m_path.substr(0, m_path.rfind('/') + 1);
    std::random_device random;
    for (;;) {
        const std::string name = folder + ".vexmoro-" + base36(random());
        // A new file gets the usual permissions less the umask, a replaced one keeps its own.
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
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

bool OutputFile::write(const void* data, std::size_t size)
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

std::optional<std::string> OutputFile::commit()
{
    int error = m_fd < 0 && m_error == 0 ? EBADF : m_error;
    if (m_fd >= 0) {
        // The data is on the disk before its name is: a crash leaves the old file or the new one.
        if (error == 0 && !m_temporary.empty() && ::fdatasync(m_fd) != 0)
            error = errno;
        if (::close(m_fd) != 0 && error == 0)
            error = errno;
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        if (error == 0 && ::rename(m_temporary.c_str(), m_path.c_str()) != 0)
            error = errno;
        if (error != 0)
            ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    return error == 0 ? std::nullopt : std::optional(systemReason(error));
}

std::optional<std::string> writeWholeFile(const std::string& nativePath, std::span<const std::uint8_t> content)
{
    OutputFile file(nativePath);
    if (auto failure = file.open())
        return failure;
    file.write(content.data(), content.size());
    return file.commit();
}

} // namespace core
