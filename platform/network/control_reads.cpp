/*
 * Keeps one RemoteReader per read name, made at the name's first start and kept after. A second
 * start of a name goes to that same reader, which fails its running read as replaced.
 */
#include "platform/network/control_reads.h"

namespace platform {

ControlReads::ControlReads(ReadComplete complete, Failed failed)
    : m_complete(std::move(complete))
    , m_failed(std::move(failed))
{
}

ControlReads::~ControlReads() = default;

bool ControlReads::start(std::string_view target, std::string_view name)
{
    auto it = m_readers.find(name);
    if (it == m_readers.end())
        it = m_readers.emplace(std::string(name), std::make_unique<RemoteReader>()).first;
    const std::string readName(name);
    return readForControl(*it->second, QString::fromUtf8(target.data(), static_cast<qsizetype>(target.size())),
                          readName, m_complete,
                          [this, readName](const anigif::AsyncProperty& notice, const QString& reason) {
                              // readName is a copy, since the name's view may be gone by the time
                              // the read fails.
                              m_failed(readName, notice, reason);
                          });
}

void ControlReads::cancel(std::string_view name)
{
    if (const auto it = m_readers.find(name); it != m_readers.end())
        it->second->cancel();
}

} // namespace platform
