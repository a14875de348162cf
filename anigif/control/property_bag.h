#pragma once
// The store a host hands the control to save and restore its settings: typed
// values under keys, in the order written. Like a real host's store it drops a
// value equal to the default given on writing, and reading an absent key
// yields the default given on reading. The platform stores a bag as a file.

#include <anigif/control_host.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace anigif {

// Nothing (an empty picture), a Boolean, a 16- or 32-bit integer, a byte
// array or a picture.
using PropertyValue =
    std::variant<std::monostate, bool, std::int16_t, std::int32_t, std::vector<std::uint8_t>, Picture>;

// Equal as a host compares them: numbers by value whatever their width, a
// Boolean as -1 or 0.
bool sameValue(const PropertyValue& a, const PropertyValue& b);

// A number, a Boolean as -1 or 0; otherwise fallback.
std::int32_t asInt32(const PropertyValue& value, std::int32_t fallback);

class PropertyBag {
public:
    using Entry = std::pair<std::string, PropertyValue>;

    // No default: always written. A key written again keeps its place.
    void WriteProperty(std::string_view key, PropertyValue value,
                       const std::optional<PropertyValue>& defaultValue = std::nullopt);
    PropertyValue ReadProperty(std::string_view key, PropertyValue defaultValue) const;

    const std::vector<Entry>& entries() const noexcept { return m_entries; }
    // Entries as a file gave them, in their order; a repeated key keeps the last value.
    void setEntries(std::vector<Entry> entries) noexcept { m_entries = std::move(entries); }

private:
    std::vector<Entry> m_entries;
};

} // namespace anigif
