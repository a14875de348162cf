/*
 * Tests writeFileAtomically from outside: a second write replaces the first whole and leaves no
 * temporary file, and a failed write returns a non-empty reason and creates no file.
 */
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform {
namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty, so it never matches expected non-empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WriteFileAtomically, CreatesAndReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("art.txt");
    // The longer first content would leave a visible tail if the second write did not replace the
    // whole file.
    ASSERT_FALSE(writeFileAtomically(path, "a much longer first content\r\n"));
    ASSERT_FALSE(writeFileAtomically(path, "T \r\n"));
    EXPECT_EQ(readAll(path), QByteArray("T \r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"art.txt"}) << "no temporary file left";
}

TEST(WriteFileAtomically, FailureNamesTheReasonAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    const auto missingFolder = writeFileAtomically(dir.filePath("no/such/folder/art.txt"), "x");
    ASSERT_TRUE(missingFolder.has_value());
    EXPECT_FALSE(missingFolder->isEmpty());

    // A folder in the file's place must survive the failed write.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    // A folder cannot be opened as a file, so the write must fail and the folder remain.
    EXPECT_TRUE(writeFileAtomically(dir.filePath("taken"), "x").has_value());
    EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());
    // Listing files only shows that no temporary file was left beside the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

} // namespace
} // namespace platform
