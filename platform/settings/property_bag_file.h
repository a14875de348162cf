#pragma once
// A control's saved settings as a file: the bag's entries in the order
// written, with their types, behind a magic number and a version. Reading
// trusts nothing in the file: every count and length is checked against what
// is really there before anything is allocated.

#include "anigif/control/property_bag.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace platform {

// Files larger than this are not settings files.
inline constexpr qint64 kMaxPropertyBagFileBytes = 256 * 1024 * 1024;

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
