#include "main/save_reason.h"

#include <cerrno>
#include <cstring>

namespace vexmoro {
namespace {

struct SystemReason {
    int error;
    const char* chinese;
};

// What a user meets when saving onto a disk: a folder gone or mistyped, a
// file where a folder should be, no permission, a full or read-only disk.
constexpr SystemReason kSystemReasons[] = {
    {ENOENT, "文件夹不存在"},
    {ENOTDIR, "路径中有一项不是文件夹"},
    {EACCES, "没有写入权限"},
    {EPERM, "没有写入权限"},
    {ENOSPC, "磁盘已满"},
    {EDQUOT, "磁盘配额已用完"},
    {EROFS, "只读文件系统"},
    {EFBIG, "文件太大"},
    {EISDIR, "这是文件夹,不是文件"},
    {ENAMETOOLONG, "文件名太长"},
};

// The writer's own refusals, before the system is asked.
struct Refusal {
    const char* words;
    const char* chinese;
};

constexpr Refusal kRefusals[] = {
    {"is a folder, not a file", "这是文件夹,不是文件"},
    {"no file name", "没有文件名"},
};

} // namespace

QString saveFailureReason(const QString& reason)
{
    QString shown = reason;
    // The writer words an error number as strerror does, in the user's language.
    for (const SystemReason& r : kSystemReasons)
        if (reason == QString::fromLocal8Bit(std::strerror(r.error)))
            shown = QString::fromUtf8(r.chinese);
    for (const Refusal& r : kRefusals)
        if (reason == QLatin1String(r.words))
            shown = QString::fromUtf8(r.chinese);
    return shown.isEmpty() ? QStringLiteral("文件无法写入") : QStringLiteral("文件无法写入(%1)").arg(shown);
}

} // namespace vexmoro
