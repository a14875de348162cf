/*
 * Gives the core settings-file code Qt types: paths as a QString or as the system's bytes,
 * contents as a QByteArray, and failure reasons as a QString. Each QString path overload encodes
 * the name with QFile::encodeName and calls its byte-path twin.
 */
#include "platform/settings/property_bag_file.h"

#include <QFile>

namespace platform {

using core::loadPropertyBag;
using core::propertyBagBytes;
using core::propertyBagFromBytes;
using core::savePropertyBag;
namespace {

// A core reason is read as text in the locale's encoding; a bag is moved out unchanged.
std::variant<anigif::PropertyBag, QString> withQString(std::variant<anigif::PropertyBag, std::string> read)
{
    if (auto* bag = std::get_if<anigif::PropertyBag>(&read))
        return std::move(*bag);
    return QString::fromLocal8Bit(std::get<std::string>(read).c_str());
}

} // namespace

QByteArray serializePropertyBag(const anigif::PropertyBag& bag)
{
    const std::vector<std::uint8_t> bytes = propertyBagBytes(bag);
    // The bytes are copied into the QByteArray, since the vector is freed on return.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::variant<anigif::PropertyBag, QString> deserializePropertyBag(const QByteArray& bytes)
{
    return withQString(propertyBagFromBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()))));
}

std::optional<QString> writePropertyBagFile(const QString& path, const anigif::PropertyBag& bag)
{
    return writePropertyBagFile(QFile::encodeName(path), bag);
}

std::optional<QString> writePropertyBagFile(const QByteArray& nativePath, const anigif::PropertyBag& bag)
{
    // A reason from the core save means failure; none means success, returned as nullopt.
    if (auto failure = savePropertyBag(nativePath.toStdString(), bag))
        return QString::fromLocal8Bit(failure->c_str());
    return std::nullopt;
}

std::variant<anigif::PropertyBag, QString> readPropertyBagFile(const QString& path)
{
    return readPropertyBagFile(QFile::encodeName(path));
}

std::variant<anigif::PropertyBag, QString> readPropertyBagFile(const QByteArray& nativePath)
{
    return withQString(loadPropertyBag(nativePath.toStdString()));
}

} // namespace platform
