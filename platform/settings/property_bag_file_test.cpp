#include "platform/settings/property_bag_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    };
    QByteArray hugeValue = header(0x56584247, 1, 1);
    hugeValue += QByteArray::fromHex("00000001") + "G" + QByteArray::fromHex("04ffffffff");
    QByteArray badTag = header(0x56584247, 1, 1);
    badTag += QByteArray::fromHex("00000001") + "G" + QByteArray::fromHex("09");
    QByteArray badBool = header(0x56584247, 1, 1);
    badBool += QByteArray::fromHex("00000001") + "G" + QByteArray::fromHex("0107");
    const Case cases[] = {
        {"wrong magic", header(0x12345678, 1, 0)},
        {"unknown version", header(0x56584247, 2, 0)},
        {"four billion entries", header(0x56584247, 1, 0xFFFFFFFF)},
        {"a value of four gigabytes", hugeValue},
        {"an unknown type", badTag},
        {"a Boolean of 7", badBool},
        {"data after the last entry", good + "x"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(std::holds_alternative<QString>(deserializePropertyBag(c.bytes))) << c.name;
    EXPECT_TRUE(std::holds_alternative<PropertyBag>(deserializePropertyBag(header(0x56584247, 1, 0))));
}

TEST(PropertyBagFile, ReadsOnlyRegularFiles)
{
    QTemporaryDir dir;
    EXPECT_TRUE(std::holds_alternative<QString>(readPropertyBagFile(dir.path())));
    EXPECT_TRUE(std::holds_alternative<QString>(readPropertyBagFile(dir.filePath(QStringLiteral("missing")))));
}

} // namespace
} // namespace platform
