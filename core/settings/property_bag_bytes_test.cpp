// The settings file without Qt must keep the bytes of the files Qt's data
// streams wrote: the popup's saved control is made at build time and users'
// files are read by both sides. A file pinned byte for byte here reads, and
// the same bag writes it again.

#include "core/settings/property_bag_bytes.h"

#include <gtest/gtest.h>

#include <array>

namespace core {
namespace {

using anigif::PropertyBag;
using anigif::PropertyValue;

constexpr std::array<std::uint8_t, 94> kEveryType{
    0x56, 0x58, 0x42, 0x47,                                               // magic "VXBG", big-endian like every number
    0x00, 0x01,                                                           // version 1
    0x00, 0x00, 0x00, 0x06,                                               // 6 entries
    0x00, 0x00, 0x00, 0x07, 'S',  't', 'r', 'e',  't',  'c',  'h',        // key of 7 bytes
    0x03, 0xFF, 0xFF, 0xFF, 0xFE,                                         // 32-bit integer -2
    0x00, 0x00, 0x00, 0x05, 'D',  'e', 'l', 'a',  'y',  0x02, 0xFF, 0xFD, // 16-bit integer -3
    0x00, 0x00, 0x00, 0x07, 'E',  'n', 'a', 'b',  'l',  'e',  'd',  0x01, 0x00,       // Boolean false
    0x00, 0x00, 0x00, 0x03, 'G',  'I', 'F', 0x04, 0x00, 0x00, 0x00, 0x02, 0x47, 0xFF, // 2 bytes
    0x00, 0x00, 0x00, 0x09, 'M',  'o', 'u', 's',  'e',  'I',  'c',  'o',  'n',  0x05,
    0x00, 0x00, 0x00, 0x01, 0x01, // a picture of 1 byte
    0x00, 0x00, 0x00, 0x05, 'E',  'm', 'p', 't',  'y',
    0x00, // nothing
};

PropertyBag everyType()
{
    PropertyBag bag;
    bag.WriteProperty("Stretch", std::int32_t{-2});
    bag.WriteProperty("Delay", std::int16_t{-3});
    bag.WriteProperty("Enabled", false);
    bag.WriteProperty("GIF", std::vector<std::uint8_t>{0x47, 0xFF});
    bag.WriteProperty("MouseIcon", anigif::Picture{{1}});
    bag.WriteProperty("Empty", PropertyValue{});
    return bag;
}

TEST(PropertyBagBytes, WritesAndReadsTheFileQtsDataStreamsWrote)
{
    const std::vector<std::uint8_t> written = propertyBagBytes(everyType());
    EXPECT_EQ(written, std::vector<std::uint8_t>(kEveryType.begin(), kEveryType.end()));
    const auto read = propertyBagFromBytes(kEveryType);
    ASSERT_TRUE(std::holds_alternative<PropertyBag>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<PropertyBag>(read).entries(), everyType().entries());
}

TEST(PropertyBagBytes, SaysWhyBytesAreNotASettingsFile)
{
    const auto reason = [](std::vector<std::uint8_t> bytes) {
        const auto read = propertyBagFromBytes(bytes);
        return std::holds_alternative<std::string>(read) ? std::get<std::string>(read) : "read";
    };
    std::vector<std::uint8_t> version2(kEveryType.begin(), kEveryType.end());
    version2[5] = 2;
    std::vector<std::uint8_t> trailing(kEveryType.begin(), kEveryType.end());
    trailing.push_back(0);
    std::vector<std::uint8_t> cut(kEveryType.begin(), kEveryType.end() - 1);
    EXPECT_EQ(reason({}), "not a settings file");
    EXPECT_EQ(reason(version2), "settings file version 2 is not known");
    EXPECT_EQ(reason(trailing), "the settings file is damaged (data after the last entry)");
    EXPECT_EQ(reason(cut), "the settings file is damaged (entry 6)");
}

} // namespace
} // namespace core
