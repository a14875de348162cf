#include "platform/widgets/program_icon.h"

#include <QIcon>
#include <QString>

namespace platform {

QIcon programIcon()
{
    QIcon icon;
    // The small sizes are drawn pixel by pixel; a desktop picks the nearest
    // one instead of scaling a large one down into a blur.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/vexmoro/icons/%1x%1.png").arg(size));
    return icon;
}

} // namespace platform
