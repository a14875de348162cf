/*
 * Reads an address for a control synchronously. It creates a core application if none exists and
 * starts the reader. It then sets the host's refuseReads and starts the control's remote load.
 * Finally it runs a local event loop until a reader callback records the outcome, and hands that
 * outcome to the control.
 */
#include "tools/anigif_qt/play_remote.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "platform/network/remote_reader.h"
#include "tools/anigif/command_application.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <optional>

namespace vexmoro {

std::string loadRemote(anigif::MemoryHost& host, anigif::ucAniGIF& control, const std::string& url)
{
    std::optional<CommandApplication<QCoreApplication>> app;
    if (!QCoreApplication::instance())
        app.emplace();
    std::optional<anigif::AsyncProperty> outcome;
    QString failure;
    QEventLoop loop;
    platform::RemoteReader reader;
    const auto arrived = [&](const anigif::AsyncProperty& notice) {
        outcome = notice;
        loop.quit();
    };
    const bool started =
        platform::readForControl(reader, QString::fromStdString(url), std::string(anigif::ucAniGIF::kRemoteReadName),
                                 arrived, [&](const anigif::AsyncProperty& notice, const QString& reason) {
                                     failure = reason;
                                     arrived(notice);
                                 });
    // refuseReads takes whether the read started, before the load begins. A read that never
    // started returns an empty reason without waiting.
    host.refuseReads(!started);
    control.LoadAnimatedGIF_Remote(url);
    if (!started)
        return {};
    loop.exec();
    // Only a complete status goes to AsyncReadComplete. Any other status, or no outcome at all,
    // goes to AsyncReadProgress, with a failed status under the control's read name when nothing
    // arrived.
    if (outcome && outcome->statusCode == anigif::kAsyncReadComplete)
        control.AsyncReadComplete(*outcome);
    else
        control.AsyncReadProgress(outcome.value_or(
            anigif::AsyncProperty{anigif::kAsyncReadFailed, std::string(anigif::ucAniGIF::kRemoteReadName), {}}));
    return failure.toStdString();
}

} // namespace vexmoro
