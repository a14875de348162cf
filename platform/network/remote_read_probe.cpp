// For the reader's tests: reads one address in a process of its own, so the
// test can measure that process's peak memory. Prints "finished BYTES" or
// "failed: REASON", then "peak KIB" (VmHWM of /proc/self/status).
//   remote_read_probe URL MAX_BYTES

#include "platform/network/remote_reader.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    platform::RemoteReader reader({.maxBytes = QByteArray(argv[2]).toLongLong()});
    const bool started = reader.start(
        QString::fromLocal8Bit(argv[1]),
        [](const QByteArray& data) {
            std::printf("finished %lld\n", static_cast<long long>(data.size()));
            QCoreApplication::exit(0);
        },
        [](const QString& reason) {
            std::printf("failed: %s\n", qPrintable(reason));
            QCoreApplication::exit(0);
        });
    if (!started)
        return 2;
    QCoreApplication::exec();
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            std::printf("peak %lld\n", line.mid(6).trimmed().split(' ').value(0).toLongLong());
    return 0;
}
