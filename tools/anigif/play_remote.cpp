/*
 * Reads an address for the control's remote load with the platform RemoteReader. A local Qt event
 * loop runs until the reader reports either the data or a failure, and the outcome is then handed
 * to the control.
 */
#include "tools/anigif/play_remote.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "platform/network/remote_reader.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <optional>

namespace vexmoro {

std::string loadRemote(anigif::MemoryHost& host, anigif::ucAniGIF& control, const std::string& url)
{
    // QEventLoop needs a QCoreApplication, so one is made here only when none exists; argc and
    // argv are declared before app, which makes them outlive it.
    int argc = 1;
    char name[] = "anigif";
    char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    // The outcome starts as a failed read; only the data callback sets status 1 and copies the
    // bytes, so a failure passes the failed status on unchanged.
    anigif::AsyncProperty outcome{anigif::kAsyncReadFailed, std::string(anigif::ucAniGIF::kRemoteReadName), {}};
    bool completed = false;
    QString failure;
    QEventLoop loop;
    platform::RemoteReader reader;
    const bool started = reader.start(
        QString::fromStdString(url),
        [&](const QByteArray& data) {
            outcome.statusCode = 1;
            outcome.value.assign(data.begin(), data.end());
            completed = true;
            loop.quit();
        },
        [&](const QString& reason) {
            failure = reason;
            loop.quit();
        });
    // When the reader did not start, the host is told to refuse reads before the load asks for
    // one, and no loop is run.
    host.refuseReads(!started);
    control.LoadAnimatedGIF_Remote(url);
    if (!started)
        return {};
    loop.exec();
    // Completed data goes to AsyncReadComplete; a failure goes to AsyncReadProgress carrying the
    // failed status.
    if (completed)
        control.AsyncReadComplete(outcome);
    else
        control.AsyncReadProgress(outcome);
    return failure.toStdString();
}

} // namespace vexmoro
