/*
 * Hands the address to Qt's desktop services and returns their success flag.
 */
#include "platform/widgets/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool DesktopUrlOpener::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace platform
