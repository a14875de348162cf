/*
 * Builds the two texts shown in the About and Help boxes, filling the contact constants into fixed
 * wording.
 */
#include "main/help_texts.h"

#include <QStringList>

namespace vexmoro {

QString aboutText()
{
    // The first placeholder takes the QQ number, the second the email.
    return QStringLiteral("作者:Taskelin  QQ:%1  Email:%2").arg(QLatin1String(kAuthorQq), QLatin1String(kAuthorEmail));
}

QString helpText()
{
    // The leading null string makes the joined text start with a line break.
    const QStringList lines = {
        QString(),
        QStringLiteral("        VexmoroV2.0"),
        QStringLiteral("可以将图片转化成字符拼凑成的图片，"),
        QStringLiteral("对图片颜色的层次分辩更清楚，"),
        QStringLiteral("使形成的字符图片的拟图性更好，"),
        QStringLiteral("转化图片速度快，稳定性更高。"),
        QStringLiteral("可以将转化后的图片以TXT的格式保存，"),
        QStringLiteral("保存时会自动讲字符图片分辨率保存"),
        QStringLiteral("保存成清晰超高的文本文件，"),
        QStringLiteral("也可以直接复制软件生成的最佳图案。"),
        QStringLiteral("可以轻轻松松转化，生成神奇美丽的字符图片。"),
        QStringLiteral("如果发现BUG或有更好的改进建议，"),
        QStringLiteral("请发送Email到") + QLatin1String(kAuthorEmail),
        QStringLiteral("软件不断更新中，详情请见："),
        QStringLiteral("   \u201C %1 \u201D").arg(QLatin1String(kAuthorWebPage)),
        QStringLiteral("具体使用功能在跟随鼠标时提示。"),
    };
    // CR LF goes only between entries, so the sixteen entries give fifteen breaks.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace vexmoro
