#include "platform/settings/property_bag_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include <unistd.h>

namespace platform {
namespace {

using anigif::PropertyBag;
using anigif::PropertyValue;

PropertyBag sample()
{
    PropertyBag bag;
    bag.WriteProperty("GIF", std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 255});
    bag.WriteProperty("Delay", std::int16_t{-3});
    bag.WriteProperty("Stretch", std::int32_t{-2147483647 - 1});
    bag.WriteProperty("MouseIcon", anigif::Picture{{1, 2, 3}});
    bag.WriteProperty("Enabled", false);
    bag.WriteProperty("Empty", PropertyValue{});
    return bag;
}

// Keys keep their order and every value its type, through a real file.
TEST(PropertyBagFile, RoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.bag"));
    ASSERT_EQ(writePropertyBagFile(path, sample()), std::nullopt);
    const auto read = readPropertyBagFile(path);
    ASSERT_TRUE(std::holds_alternative<PropertyBag>(read)) << std::get<QString>(read).toStdString();
    EXPECT_EQ(std::get<PropertyBag>(read).entries(), sample().entries());
}

// A damaged file gives a reason, never a crash, and never an allocation of
// the size it claims: every cut of a good file, then crafted headers.
TEST(PropertyBagFile, DamagedFilesAreRefused)
{
    const QByteArray good = serializePropertyBag(sample());
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_TRUE(std::holds_alternative<QString>(deserializePropertyBag(good.left(n)))) << "cut at " << n;

    const auto header = [](quint32 magic, quint16 version, quint32 count) {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        out << magic << version << count;
        return b;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason; // a part of the message
    };
    QByteArray hugeValue = header(0x56584247, 1, 1);
    hugeValue += QByteArray::fromHex("00000001") + "G" + QByteArray::fromHex("04ffffffff");
    QByteArray badTag = header(0x56584247, 1, 1);
    badTag += QByteArray::fromHex("00000001") + "G" + QByteArray::fromHex("09");
    QByteArray badBool = header(0x56584247, 1, 1);
    badBool += QByteArray::fromHex("00000001") + "G" + QByteArray::fromHex("0107");
    // The same key twice: a saved bag never holds one twice, and a reader
    // would have to pick which of the two to believe.
    QByteArray twice = header(0x56584247, 1, 2);
    twice += QByteArray::fromHex("00000005") + "Delay" + QByteArray::fromHex("020032");
    twice += QByteArray::fromHex("00000005") + "Delay" + QByteArray::fromHex("020064");
    const Case cases[] = {
        {"wrong magic", header(0x12345678, 1, 0), "not a settings file"},
        {"cut after the magic", header(0x56584247, 1, 0).left(4), "ends after its magic"},
        {"cut inside the version", header(0x56584247, 1, 0).left(5), "ends after its magic"},
        {"unknown version", header(0x56584247, 2, 0), "version 2 is not known"},
        {"four billion entries", header(0x56584247, 1, 0xFFFFFFFF), "entry count"},
        {"a value of four gigabytes", hugeValue, "entry 1"},
        {"an unknown type", badTag, "entry 1"},
        {"a Boolean of 7", badBool, "entry 1"},
        {"a key twice", twice, "entry 2 repeats a key"},
        {"data after the last entry", good + "x", "after the last entry"},
    };
    for (const Case& c : cases) {
        const auto read = deserializePropertyBag(c.bytes);
        ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.name;
        EXPECT_TRUE(std::get<QString>(read).contains(QLatin1String(c.reason)))
            << c.name << ": " << std::get<QString>(read).toStdString();
    }
    EXPECT_TRUE(std::holds_alternative<PropertyBag>(deserializePropertyBag(header(0x56584247, 1, 0))));
}

// Names are the system's bytes: one that is not UTF-8 is written and read
// under itself, not under replacement characters.
TEST(PropertyBagFile, KeepsNamesThatAreNotUtf8)
{
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9.bag";
    ASSERT_EQ(writePropertyBagFile(name, sample()), std::nullopt);
    EXPECT_EQ(::access(name.constData(), F_OK), 0) << "written under its own bytes";
    const auto read = readPropertyBagFile(name);
    ASSERT_TRUE(std::holds_alternative<PropertyBag>(read)) << std::get<QString>(read).toStdString();
    EXPECT_EQ(std::get<PropertyBag>(read).entries(), sample().entries());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(QFile::encodeName(dir.path()).toStdString()),
                            std::filesystem::directory_iterator{}),
              1)
        << "one file, under one name";
}

TEST(PropertyBagFile, ReadsOnlyRegularFiles)
{
    QTemporaryDir dir;
    EXPECT_TRUE(std::holds_alternative<QString>(readPropertyBagFile(dir.path())));
    EXPECT_TRUE(std::holds_alternative<QString>(readPropertyBagFile(dir.filePath(QStringLiteral("missing")))));
}

} // namespace
} // namespace platform
