#pragma once
// A control's saved settings as a file, for the Qt side: property_bag_bytes.h
// with Qt's names and strings. Reading trusts nothing in the file.

#include "anigif/control/property_bag.h"
#include "core/settings/property_bag_bytes.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace platform {

QByteArray serializePropertyBag(const anigif::PropertyBag& bag);
// The bag, or the reason the bytes are not a settings file of ours.
std::variant<anigif::PropertyBag, QString> deserializePropertyBag(const QByteArray& bytes);

// Empty on success, otherwise the reason. nativePath: the name's bytes as the
// system takes them, whatever their encoding.
std::optional<QString> writePropertyBagFile(const QString& path, const anigif::PropertyBag& bag);
std::optional<QString> writePropertyBagFile(const QByteArray& nativePath, const anigif::PropertyBag& bag);
std::variant<anigif::PropertyBag, QString> readPropertyBagFile(const QString& path);
std::variant<anigif::PropertyBag, QString> readPropertyBagFile(const QByteArray& nativePath);

} // namespace platform
