#pragma once
// Why Save could not write its file, as the window tells it: the common
// reasons in Chinese, any other in the system's own words.

#include <QString>

namespace vexmoro {

// reason: what the file writer gave, the system's words for an error number
// (strerror) or the writer's own refusal. The second line of the message.
QString saveFailureReason(const QString& reason);

} // namespace vexmoro
