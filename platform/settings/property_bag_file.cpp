#include "platform/settings/property_bag_file.h"

#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"

#include <QDataStream>
#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr quint32 kMagic = 0x56584247; // "VXBG"
constexpr quint16 kVersion = 1;
constexpr quint32 kMaxEntries = 64;
constexpr int kMaxKeyBytes = 64;

// The value types as they are tagged in the file.
enum class Tag : quint8 { Nothing = 0, Boolean = 1, Int16 = 2, Int32 = 3, Bytes = 4, Picture = 5 };

void writeBytes(QDataStream& out, const std::vector<std::uint8_t>& bytes)
{
    out << static_cast<quint32>(bytes.size());
    out.writeRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

struct ValueWriter {
    QDataStream& out;
    void operator()(std::monostate) const { out << static_cast<quint8>(Tag::Nothing); }
    void operator()(bool v) const { out << static_cast<quint8>(Tag::Boolean) << static_cast<quint8>(v ? 1 : 0); }
    void operator()(std::int16_t v) const { out << static_cast<quint8>(Tag::Int16) << static_cast<qint16>(v); }
    void operator()(std::int32_t v) const { out << static_cast<quint8>(Tag::Int32) << static_cast<qint32>(v); }
    void operator()(const std::vector<std::uint8_t>& v) const
    {
        out << static_cast<quint8>(Tag::Bytes);
        writeBytes(out, v);
    }
    void operator()(const anigif::Picture& v) const
    {
        out << static_cast<quint8>(Tag::Picture);
        writeBytes(out, v.encoded);
    }
};

// Reads from a byte array it does not copy, refusing any length that runs
// past its end.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : m_bytes(bytes)
        , m_in(bytes)
    {
        m_in.setVersion(QDataStream::Qt_6_0);
    }
    template <class T>
    bool read(T& value)
    {
        m_in >> value;
        return m_in.status() == QDataStream::Ok;
    }
    bool readBytes(std::vector<std::uint8_t>& out, quint32 limit)
    {
        quint32 n = 0;
        if (!read(n) || n > limit || n > remaining())
            return false;
        out.resize(n);
        return m_in.readRawData(reinterpret_cast<char*>(out.data()), static_cast<int>(n)) == static_cast<int>(n);
    }
    qint64 remaining() const { return m_bytes.size() - m_in.device()->pos(); }

private:
    const QByteArray& m_bytes;
    QDataStream m_in;
};

std::optional<anigif::PropertyValue> readValue(Reader& in)
{
    quint8 tag = 0;
    if (!in.read(tag))
        return std::nullopt;
    switch (static_cast<Tag>(tag)) {
    case Tag::Nothing:
        return anigif::PropertyValue{};
    case Tag::Boolean: {
        quint8 v = 0;
        if (!in.read(v) || v > 1)
            return std::nullopt;
        return anigif::PropertyValue{v == 1};
    }
    case Tag::Int16: {
        qint16 v = 0;
        return in.read(v) ? std::optional<anigif::PropertyValue>(std::int16_t{v}) : std::nullopt;
    }
    case Tag::Int32: {
        qint32 v = 0;
        return in.read(v) ? std::optional<anigif::PropertyValue>(std::int32_t{v}) : std::nullopt;
    }
    case Tag::Bytes:
    case Tag::Picture: {
        std::vector<std::uint8_t> bytes;
        if (!in.readBytes(bytes, kMaxPropertyBagFileBytes))
            return std::nullopt;
        if (static_cast<Tag>(tag) == Tag::Picture)
            return anigif::PropertyValue{anigif::Picture{std::move(bytes)}};
        return anigif::PropertyValue{std::move(bytes)};
    }
    }
    return std::nullopt;
}

} // namespace

QByteArray serializePropertyBag(const anigif::PropertyBag& bag)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << static_cast<quint32>(bag.entries().size());
    for (const auto& [key, value] : bag.entries()) {
        writeBytes(out, std::vector<std::uint8_t>(key.begin(), key.end()));
        std::visit(ValueWriter{out}, value);
    }
    return bytes;
}

std::variant<anigif::PropertyBag, QString> deserializePropertyBag(const QByteArray& bytes)
{
    Reader in(bytes);
    quint32 magic = 0, count = 0;
    quint16 version = 0;
    if (!in.read(magic) || magic != kMagic)
        return QStringLiteral("not a settings file");
    if (!in.read(version))
        return QStringLiteral("the settings file is damaged (it ends after its magic number)");
    if (version != kVersion)
        return QStringLiteral("settings file version %1 is not known").arg(version);
    if (!in.read(count) || count > kMaxEntries)
        return QStringLiteral("the settings file is damaged (entry count)");
    std::vector<anigif::PropertyBag::Entry> entries;
    for (quint32 i = 0; i < count; ++i) {
        std::vector<std::uint8_t> key;
        if (!in.readBytes(key, kMaxKeyBytes) || key.empty())
            return QStringLiteral("the settings file is damaged (entry %1)").arg(i + 1);
        std::optional<anigif::PropertyValue> value = readValue(in);
        if (!value)
            return QStringLiteral("the settings file is damaged (entry %1)").arg(i + 1);
        std::string name(key.begin(), key.end());
        // A saved bag never holds a key twice; a file that does was made by something else.
        if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; }))
            return QStringLiteral("the settings file is damaged (entry %1 repeats a key)").arg(i + 1);
        entries.emplace_back(std::move(name), std::move(*value));
    }
    if (in.remaining() != 0)
        return QStringLiteral("the settings file is damaged (data after the last entry)");
    anigif::PropertyBag bag;
    bag.setEntries(std::move(entries));
    return bag;
}

std::optional<QString> writePropertyBagFile(const QString& path, const anigif::PropertyBag& bag)
{
    return writePropertyBagFile(QFile::encodeName(path), bag);
}

std::optional<QString> writePropertyBagFile(const QByteArray& nativePath, const anigif::PropertyBag& bag)
{
    return writeFileAtomically(nativePath, serializePropertyBag(bag));
}

std::variant<anigif::PropertyBag, QString> readPropertyBagFile(const QString& path)
{
    return readPropertyBagFile(QFile::encodeName(path));
}

std::variant<anigif::PropertyBag, QString> readPropertyBagFile(const QByteArray& nativePath)
{
    const auto read = readRegularFile(nativePath, kMaxPropertyBagFileBytes);
    if (const auto* failed = std::get_if<FileReadFailure>(&read)) {
        switch (failed->kind) {
        case FileReadFailure::Kind::Missing:
        case FileReadFailure::Kind::Unreadable:
            return failed->reason;
        case FileReadFailure::Kind::Folder:
        case FileReadFailure::Kind::NotAFile:
            return QStringLiteral("not a regular file");
        case FileReadFailure::Kind::TooLarge:
            break;
        }
        return QStringLiteral("too large for a settings file");
    }
    return deserializePropertyBag(std::get<QByteArray>(read));
}

} // namespace platform
