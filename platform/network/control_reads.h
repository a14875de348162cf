#pragma once
// A host's background reads for its control, by name: each name reads on a
// RemoteReader of its own, and a read of a name that runs already replaces
// it. Destroying the reads ends them without a report.

#include "platform/network/remote_reader.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class ControlReads {
public:
    // failed hears the read's name and the reader's reason with the notice.
    using Failed =
        std::function<void(const std::string& name, const anigif::AsyncProperty& notice, const QString& reason)>;

    ControlReads(ReadComplete complete, Failed failed);
    ~ControlReads();
    ControlReads(const ControlReads&) = delete;
    ControlReads& operator=(const ControlReads&) = delete;

    // False, with nothing started, where the reader refuses the target.
    bool start(std::string_view target, std::string_view name);
    void cancel(std::string_view name);

private:
    ReadComplete m_complete;
    Failed m_failed;
    std::map<std::string, std::unique_ptr<RemoteReader>, std::less<>> m_readers;
};

} // namespace platform
