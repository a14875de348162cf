/*
 * Stores settings as an ordered vector of key and value entries and compares values through
 * numeric, which turns a Boolean and both integer widths into one 64-bit number. A write drops the
 * entry when the value equals the default given, and otherwise updates it in place or appends it.
 * A read scans from the back and falls back to its default.
 */
#include "anigif/control/property_bag.h"

#include <algorithm>

namespace anigif {
namespace {

std::optional<std::int64_t> numeric(const PropertyValue& v)
{
    // true becomes -1, so sameValue(true, std::int16_t{-1}) holds and asInt32(true, 0) gives -1.
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? -1 : 0;
    if (const auto* i = std::get_if<std::int16_t>(&v))
        return *i;
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return *i;
    return std::nullopt;
}

} // namespace

bool sameValue(const PropertyValue& a, const PropertyValue& b)
{
    const auto x = numeric(a), y = numeric(b);
    // When only one side is numeric, the empty side differs, so a number never equals a byte array
    // or picture.
    if (x || y)
        return x == y;
    return a == b;
}

std::int32_t asInt32(const PropertyValue& value, std::int32_t fallback)
{
    const auto n = numeric(value);
    return n ? static_cast<std::int32_t>(*n) : fallback;
}

void PropertyBag::WriteProperty(std::string_view key, PropertyValue value,
                                const std::optional<PropertyValue>& defaultValue)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
    // Writing the default removes an existing entry, so a later read gets the reader's default.
    if (defaultValue && sameValue(value, *defaultValue)) {
        if (it != m_entries.end())
            m_entries.erase(it);
        return;
    }
    if (it != m_entries.end())
        it->second = std::move(value);
    else
        m_entries.emplace_back(std::string(key), std::move(value));
}

PropertyValue PropertyBag::ReadProperty(std::string_view key, PropertyValue defaultValue) const
{
    // The last of repeated keys wins, as it would have overwritten the others.
    const auto it = std::find_if(m_entries.rbegin(), m_entries.rend(), [&](const Entry& e) { return e.first == key; });
    // On a miss the reader's default is handed back moved, not copied.
    return it != m_entries.rend() ? it->second : std::move(defaultValue);
}

} // namespace anigif
