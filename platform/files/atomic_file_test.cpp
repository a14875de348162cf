#include "platform/files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t typeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

TEST(WriteFileAtomically, CreatesAndReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("art.txt");
    ASSERT_FALSE(writeFileAtomically(path, "a much longer first content\r\n"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_FALSE(writeFileAtomically(path, "T \r\n"));
    EXPECT_EQ(readAll(path), QByteArray("T \r\n"));
    EXPECT_EQ(QFile::permissions(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup)
        << "a replaced file keeps its permissions";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"art.txt"})
        << "no temporary file left";
}

TEST(WriteFileAtomically, FailureNamesTheReasonAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath("no/such/folder/art.txt"), QString()}) {
        const auto failure = writeFileAtomically(path, "x");
        ASSERT_TRUE(failure.has_value()) << path.toStdString();
        EXPECT_FALSE(failure->isEmpty());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// Renaming a temporary file over a device node, a FIFO or a link would
// replace what the user pointed at (run as root, `-o /dev/null` replaced the
// system's /dev/null with a file of art).
TEST(WriteFileAtomically, WritesThroughToAFifoAndKeepsALink)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    const QByteArray fifoName = QFile::encodeName(fifo);
    ASSERT_EQ(::mkfifo(fifoName.constData(), 0600), 0);
    // The reader is open first, so the write neither blocks nor fills the pipe.
    const int reader = ::open(fifoName.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(writeFileAtomically(fifo, "T \r\n"));
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 4);
    EXPECT_STREQ(got, "T \r\n");
    ::close(reader);
    ASSERT_EQ(typeOf(fifo), S_IFIFO) << "the FIFO must stay a FIFO";

    const QString target = dir.filePath("art.txt");
    const QString link = dir.filePath("link.txt");
    ASSERT_FALSE(writeFileAtomically(target, "old"));
    ASSERT_TRUE(QFile::link("art.txt", link));
    EXPECT_FALSE(writeFileAtomically(link, "new"));
    EXPECT_EQ(typeOf(link), S_IFLNK);
    EXPECT_EQ(readAll(target), QByteArray("new"));

    const QString dangling = dir.filePath("dangling.txt");
    ASSERT_TRUE(QFile::link("made-by-the-write.txt", dangling));
    EXPECT_FALSE(writeFileAtomically(dangling, "x"));
    EXPECT_EQ(typeOf(dangling), S_IFLNK);
    EXPECT_EQ(readAll(dir.filePath("made-by-the-write.txt")), QByteArray("x"));
}

TEST(WriteFileAtomically, WritesThroughToACharacterDevice)
{
    QTemporaryDir dir;
    // A private node with /dev/null's numbers, as `mknod x c 1 3` makes it.
    const QString node = dir.filePath("null");
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "making a device node needs privileges";
    EXPECT_FALSE(writeFileAtomically(node, "T \r\n"));
    EXPECT_EQ(typeOf(node), S_IFCHR);
}

TEST(WriteFileAtomically, RefusesFoldersAndSockets)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    const QString socketPath = dir.filePath("socket");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(static_cast<std::size_t>(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), static_cast<std::size_t>(socketName.size()));
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        QString path;
        const char* reason;
        mode_t type;
    };
    const Case cases[] = {
        {"a folder", dir.filePath("taken"), "folder", S_IFDIR},
        {"a socket", socketPath, "socket", S_IFSOCK},
    };
    for (const Case& c : cases) {
        const auto failure = writeFileAtomically(c.path, "x");
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_TRUE(failure->contains(QLatin1String(c.reason))) << c.name << ": " << failure->toStdString();
        EXPECT_EQ(typeOf(c.path), c.type) << c.name;
    }
    ::close(s);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// The edges of a name and of a file's permissions: a legal name of 249-255
// bytes could not be written while the temporary file's name was the whole
// name plus a suffix, and a file the user may not write was replaced.
TEST(WriteFileAtomically, LongNamesAndReadOnlyFiles)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QString file;
        QFile::Permissions permissions; // of an old file there; none: no old file
        bool written;
    };
    const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner;
    const Case cases[] = {
        {"a new name of 255 bytes", dir.filePath(QString(255, 'n')), {}, true},
        {"a new name of 249 bytes", dir.filePath(QString(249, 'm')), {}, true},
        {"replacing a name of 255 bytes", dir.filePath(QString(251, 'r') + ".txt"), readWrite, true},
        {"a file without write permission", dir.filePath("read-only.txt"), QFile::ReadOwner | QFile::ReadGroup, false},
        {"a file writable by its group only", dir.filePath("group.txt"), QFile::ReadOwner | QFile::WriteGroup,
         ::geteuid() == 0},
    };
    for (const Case& c : cases) {
        if (c.permissions) {
            ASSERT_FALSE(writeFileAtomically(c.file, "old")) << c.name;
            ASSERT_TRUE(QFile::setPermissions(c.file, c.permissions)) << c.name;
        }
        const auto failure = writeFileAtomically(c.file, "new");
        EXPECT_EQ(failure.has_value(), !c.written) << c.name << ": " << failure.value_or("").toStdString();
        if (!c.written) {
            EXPECT_EQ(failure.value_or(""), QString::fromLocal8Bit(std::strerror(EACCES))) << c.name;
        }
        QFile::setPermissions(c.file, readWrite);
        EXPECT_EQ(readAll(c.file), QByteArray(c.written ? "new" : "old")) << c.name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), std::size(cases))
        << "no temporary file left";
}

// Standard output sent to a file for the length of a test, put back after.
class StandardOutputTo {
public:
    StandardOutputTo(const QString& path, int flags)
        : m_saved(::dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | flags, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    ~StandardOutputTo()
    {
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }
    StandardOutputTo(const StandardOutputTo&) = delete;
    StandardOutputTo& operator=(const StandardOutputTo&) = delete;

private:
    int m_saved;
};

// `export P -o /dev/stdout >> log.txt` replaced log.txt, its old lines lost:
// /dev/stdout resolves to the log, a regular file, which the writer renamed a
// new file over. A name of the file standard output already is goes through
// that descriptor: appended to under >>, written at its offset under >.
TEST(WriteFileAtomically, ANameOfStandardOutputIsWrittenThroughIt)
{
    struct Case {
        const char* name;
        int flags;
        const char* outputName;
        const char* after;
    };
    const Case cases[] = {
        {"/dev/stdout, appending", O_APPEND, "/dev/stdout", "old line\nart"},
        {"/proc/self/fd/1, appending", O_APPEND, "/proc/self/fd/1", "old line\nart"},
        {"the log's own name, appending", O_APPEND, "log.txt", "old line\nart"},
        {"/dev/stdout, emptied by >", O_TRUNC, "/dev/stdout", "art"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString log = dir.filePath("log.txt");
        ASSERT_FALSE(writeFileAtomically(log, "old line\n")) << c.name;
        const QString target = c.outputName[0] == '/' ? QString(c.outputName) : dir.filePath(c.outputName);
        std::optional<QString> failure;
        {
            const StandardOutputTo redirected(log, c.flags);
            failure = writeFileAtomically(target, "art");
        }
        EXPECT_FALSE(failure) << c.name << ": " << failure.value_or("").toStdString();
        EXPECT_EQ(readAll(log), QByteArray(c.after)) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"}) << c.name;
    }
}

// Streamed writes that fail part-way leave the old file as it was.
TEST(AtomicFile, UncommittedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("art.txt");
    ASSERT_FALSE(writeFileAtomically(path, "old"));
    {
        AtomicFile file(QFile::encodeName(path));
        ASSERT_FALSE(file.open());
        EXPECT_TRUE(file.write("new", 3));
    }
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"art.txt"});
}

} // namespace
} // namespace platform
