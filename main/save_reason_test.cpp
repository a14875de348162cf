/*
 * Checks that saveFailureReason gives the known error texts in Chinese, passes any other reason
 * through in parentheses, matches only whole texts and shows the bare prefix for an empty reason.
 */
#include "main/save_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace vexmoro {
namespace {

// Words an error number exactly as the function compares it, so the cases hold in whatever
// language the system speaks.
QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The system words its reasons in English unless the user's language is
// Chinese; the window is Chinese whatever that language.
TEST(SaveFailureReason, CommonReasonsInChineseTheRestInTheSystemsWords)
{
    // Each case names itself, so a failure says which reason went wrong.
    struct Case {
        const char* name;
        QString reason;
        QString shown;
    };
    // A text that only begins like a known reason, here with a trailing mark, is passed through
    // unchanged rather than translated.
    const Case cases[] = {
        {"no such folder", systemWords(ENOENT), QStringLiteral("文件无法写入(文件夹不存在)")},
        {"not a folder", systemWords(ENOTDIR), QStringLiteral("文件无法写入(路径中有一项不是文件夹)")},
        {"no permission", systemWords(EACCES), QStringLiteral("文件无法写入(没有写入权限)")},
        {"operation not permitted", systemWords(EPERM), QStringLiteral("文件无法写入(没有写入权限)")},
        {"disk full", systemWords(ENOSPC), QStringLiteral("文件无法写入(磁盘已满)")},
        {"quota used up", systemWords(EDQUOT), QStringLiteral("文件无法写入(磁盘配额已用完)")},
        {"read-only file system", systemWords(EROFS), QStringLiteral("文件无法写入(只读文件系统)")},
        {"file too large", systemWords(EFBIG), QStringLiteral("文件无法写入(文件太大)")},
        {"a folder, from the system", systemWords(EISDIR), QStringLiteral("文件无法写入(这是文件夹,不是文件)")},
        {"a folder, refused by the writer", QStringLiteral("is a folder, not a file"),
         QStringLiteral("文件无法写入(这是文件夹,不是文件)")},
        {"name too long", systemWords(ENAMETOOLONG), QStringLiteral("文件无法写入(文件名太长)")},
        {"another system reason", systemWords(EIO), QStringLiteral("文件无法写入(%1)").arg(systemWords(EIO))},
        {"a reason the table does not know", QStringLiteral("is a socket, not a file"),
         QStringLiteral("文件无法写入(is a socket, not a file)")},
        {"a reason only in part like a known one", systemWords(ENOENT) + QStringLiteral("!"),
         QStringLiteral("文件无法写入(%1!)").arg(systemWords(ENOENT))},
        {"no reason", QString(), QStringLiteral("文件无法写入")},
    };
    // Compared as std::string so gtest can print both sides of a failure.
    for (const Case& c : cases)
        EXPECT_EQ(saveFailureReason(c.reason).toStdString(), c.shown.toStdString()) << c.name;
}

} // namespace
} // namespace vexmoro
