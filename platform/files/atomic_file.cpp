/*
 * Adapts core::OutputFile and core::writeWholeFile to Qt types. Paths are taken as the system's
 * name bytes, and each reason the core reports as std::string becomes a QString, with nullopt
 * still meaning success. The QString overload of writeFileAtomically encodes the name with
 * QFile::encodeName and forwards to the byte overload.
 */
#include "platform/files/atomic_file.h"

#include <QFile>

namespace platform {

using core::writeWholeFile;
namespace {

std::optional<QString> toQString(const std::optional<std::string>& reason)
{
    // An absent reason stays absent; a present one is decoded with the local 8-bit encoding.
    return reason ? std::optional(QString::fromLocal8Bit(reason->c_str())) : std::nullopt;
}

} // namespace

AtomicFile::AtomicFile(QByteArray nativePath)
    : m_file(nativePath.toStdString())
{
}

AtomicFile::~AtomicFile() = default;

std::optional<QString> AtomicFile::open()
{
    return toQString(m_file.open());
}

bool AtomicFile::write(const void* data, std::size_t size)
{
    // Passes the core's result on; after a failure, the reason waits for commit.
    return m_file.write(data, size);
}

std::optional<QString> AtomicFile::commit()
{
    return toQString(m_file.commit());
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& content)
{
    return writeFileAtomically(QFile::encodeName(path), content);
}

std::optional<QString> writeFileAtomically(const QByteArray& nativePath, const QByteArray& content)
{
    return toQString(
        writeWholeFile(nativePath.toStdString(), std::span(reinterpret_cast<const std::uint8_t*>(content.constData()),
                                                           static_cast<std::size_t>(content.size()))));
}

} // namespace platform
