/*
 * Tests loadPictureFile on real files in a temporary folder. A saved PNG must come back as
 * Format_RGB32 with its size and colour kept. Each kind of bad input must give its own error
 * number, a null picture and a non-empty reason. A JPEG cut to its first 200 bytes may fail or
 * load, as long as ok() agrees with whether a picture came back.
 */
#include "platform/picture_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform {
namespace {

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open leaves the calling
// test running without the file.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(LoadPictureFile, ReadsAPictureAsRgb32)
{
    QTemporaryDir dir;
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(QColor(10, 20, 30));
    // A non-ASCII name checks that the path survives its conversion to the native byte path.
    const QString path = dir.filePath(QStringLiteral("图片.png"));
    ASSERT_TRUE(image.save(path));

    const PictureLoad load = loadPictureFile(path);
    ASSERT_TRUE(load.ok()) << load.reason.toStdString();
    EXPECT_EQ(load.picture.size(), QSize(3, 2));
    EXPECT_EQ(load.picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(load.picture.pixel(2, 1), qRgb(10, 20, 30));
}

// Each kind of failure has its own number, so the user's message tells them apart.
TEST(LoadPictureFile, NumbersEachKindOfFailure)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("notes.jpg"), "just some text, not a picture\r\n");
    writeBytes(dir.filePath("empty.jpg"), "");

    struct Case { const char* name; QString path; PictureError error; };
    const Case cases[] = {
        {"missing file", dir.filePath("absent.jpg"), PictureError::MissingFile},
        {"empty path", QString(), PictureError::MissingFile},
        {"a folder", dir.path(), PictureError::Unreadable},
        {"a text file", dir.filePath("notes.jpg"), PictureError::NotAPicture},
        {"an empty file", dir.filePath("empty.jpg"), PictureError::NotAPicture},
        {"a header larger than allowed", QStringLiteral(VEXMORO_TESTDATA_DIR "/huge-header.png"), PictureError::TooLarge},
    };
    for (const Case& c : cases) {
        const PictureLoad load = loadPictureFile(c.path);
        EXPECT_EQ(load.error, c.error) << c.name;
        EXPECT_TRUE(load.picture.isNull()) << c.name;
        EXPECT_FALSE(load.reason.isEmpty()) << c.name;
    }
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
    // Either outcome passes: the picture must be non-null exactly when ok() is true.
    EXPECT_EQ(load.ok(), !load.picture.isNull());
}

} // namespace
} // namespace platform
