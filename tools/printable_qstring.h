#pragma once
// printable(...) for the Qt side's strings.

#include "tools/printable_text.h"

#include <QString>

namespace vexmoro {

inline QString printable(const QString& text)
{
    return QString::fromStdString(printable(text.toStdString()));
}

} // namespace vexmoro
