#include "platform/pictures/picture_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using core::kMaxPictureFileBytes;
using core::PictureError;
namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(LoadPictureFile, ReadsAPictureAsRgb32)
{
    QTemporaryDir dir;
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(QColor(10, 20, 30));
    const QString path = dir.filePath(QStringLiteral("图片.png"));
    ASSERT_TRUE(image.save(path));

    const PictureLoad load = loadPictureFile(path);
    ASSERT_TRUE(load.ok()) << load.reason.toStdString();
    EXPECT_EQ(load.picture.size(), QSize(3, 2));
    EXPECT_EQ(load.picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(load.picture.pixel(2, 1), qRgb(10, 20, 30));
}

// A name is bytes to the system; decoding them as text lost the ones that are
// not UTF-8, and an existing file was reported missing.
TEST(LoadPictureFile, OpensANameThatIsNotUtf8)
{
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.path()) + "/pic-\xFF\xFE.png";
    const QByteArray png = encoded(QImage(2, 2, QImage::Format_RGB32), "PNG");
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, png.constData(), static_cast<std::size_t>(png.size())), png.size());
    ::close(fd);

    const PictureLoad load = loadPictureFile(name);
    EXPECT_TRUE(load.ok()) << load.reason.toStdString();
    EXPECT_EQ(load.picture.size(), QSize(2, 2));
}

// Each kind of failure has its own number, so the user's message tells them
// apart. What is not a regular file is refused before it is read: a FIFO hung
// the open for ever and /dev/zero grew the program to 2 GB.
TEST(LoadPictureFile, NumbersEachKindOfFailure)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("notes.jpg"), "just some text, not a picture\r\n");
    writeBytes(dir.filePath("empty.jpg"), "");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.png")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("loop-b.png", dir.filePath("loop-a.png")));
    ASSERT_TRUE(QFile::link("loop-a.png", dir.filePath("loop-b.png")));
    QFile sparse(dir.filePath("sparse.png"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(kMaxPictureFileBytes + 1));
    sparse.close();

    struct Case {
        const char* name;
        QString path;
        PictureError error;
        const char* reason;
    };
    const Case cases[] = {
        {"missing file", dir.filePath("absent.jpg"), PictureError::MissingFile, ""},
        {"empty path", QString(), PictureError::MissingFile, ""},
        {"a folder", dir.path(), PictureError::Unreadable, "folder"},
        {"a link loop", dir.filePath("loop-a.png"), PictureError::Unreadable, "symbolic links"},
        {"a FIFO", dir.filePath("fifo.png"), PictureError::NotAPicture, "not a picture file"},
        {"a character device", QStringLiteral("/dev/zero"), PictureError::NotAPicture, "not a picture file"},
        {"a file past the size limit", dir.filePath("sparse.png"), PictureError::TooLarge, "too large"},
        {"a text file", dir.filePath("notes.jpg"), PictureError::NotAPicture, ""},
        {"an empty file", dir.filePath("empty.jpg"), PictureError::NotAPicture, ""},
        {"a header larger than allowed", QStringLiteral(VEXMORO_TESTDATA_DIR "/huge-header.png"),
         PictureError::TooLarge, "40000 x 40000"},
    };
    for (const Case& c : cases) {
        const PictureLoad load = loadPictureFile(c.path);
        EXPECT_EQ(load.error, c.error) << c.name << ": " << load.reason.toStdString();
        EXPECT_TRUE(load.picture.isNull()) << c.name;
        EXPECT_FALSE(load.reason.isEmpty()) << c.name;
        EXPECT_TRUE(load.reason.contains(QLatin1String(c.reason))) << c.name << ": " << load.reason.toStdString();
    }
}

// A file that claims no size (as those of /proc do) is still read whole.
TEST(LoadPictureFile, ReadsAFileThatClaimsNoSize)
{
    const PictureLoad load = loadPictureFile(QStringLiteral("/proc/self/status"));
    EXPECT_EQ(load.error, PictureError::NotAPicture) << load.reason.toStdString();
}

// Qt's reader refused pictures past 128 MB of decoded pixels (about 33.5 M
// of them) as "not a picture", though up to 64 Mi pixels are allowed.
TEST(DecodePicture, TakesEveryPictureUpToThePixelLimit)
{
    QImage mono(8192, 4097, QImage::Format_Mono); // 4 MiB as one bit a pixel
    mono.fill(1);
    const PictureLoad load = decodePicture(encoded(mono, "PNG"));
    ASSERT_TRUE(load.ok()) << load.reason.toStdString();
    EXPECT_EQ(load.picture.size(), mono.size());
}

// A GIF's logical screen is the picture Qt's reader makes, though it reports
// the first frame's size; past the limits it must be refused from the header
// (16384 x 8193 passed our check and was then refused by Qt as "not a picture").
TEST(DecodePicture, ChecksTheScreenOfAGif)
{
    const QByteArray gif("GIF89a\x00\x40\x01\x20\x80\x00\x00" // screen 16384 x 8193, a 2-colour table
                         "\x00\x00\x00\xFF\xFF\xFF"
                         "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00" // a 1 x 1 image at (0, 0)
                         "\x02\x02\x4C\x01\x00\x3B",
                         35);
    const PictureLoad load = decodePicture(gif);
    EXPECT_EQ(load.error, PictureError::TooLarge) << load.reason.toStdString();
    EXPECT_TRUE(load.reason.contains(QLatin1String("16384 x 8193"))) << load.reason.toStdString();
}

// Qt's readers speak through its log (its refusal of an allocation, libpng's
// warnings); those lines must not reach the user's terminal beside our own.
TEST(DecodePicture, KeepsQtsLogLinesOffTheTerminal)
{
    static QStringList printed;
    printed.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) { printed << line; });
    QByteArray png = encoded(QImage(4, 4, QImage::Format_RGB32), "PNG");
    // After the 8-byte signature and the 25-byte IHDR chunk: a comment whose checksum is wrong.
    png.insert(33, QByteArray("\0\0\0\x0AtEXtComment\0hi\0\0\0\0", 22));
    const PictureLoad load = decodePicture(png);
    qInstallMessageHandler(previous);

    EXPECT_TRUE(load.ok()) << load.reason.toStdString();
    EXPECT_TRUE(printed.isEmpty()) << printed.join('\n').toStdString();
}

TEST(LoadPictureFile, CutPictureFailsOrLoadsWithoutCrashing)
{
    QTemporaryDir dir;
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::gray);
    const QString whole = dir.filePath("whole.jpg");
    ASSERT_TRUE(image.save(whole));
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    writeBytes(dir.filePath("cut.jpg"), f.readAll().left(200));

    const PictureLoad load = loadPictureFile(dir.filePath("cut.jpg"));
    EXPECT_EQ(load.ok(), !load.picture.isNull());
}

} // namespace
} // namespace platform
