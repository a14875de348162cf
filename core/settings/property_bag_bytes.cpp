/*
 * Turns a PropertyBag into bytes and back: a magic number, a version and an entry count, then for
 * each entry a length-prefixed key and a tagged value, every number big-endian. Writer appends to
 * a growing vector, and ValueWriter picks the tag and layout for each value kind. Reader walks the
 * bytes with a cursor and checks every count and length against what is left before copying.
 * readValue turns one tag into a value, and propertyBagFromBytes adds the checks on the header,
 * the keys, repeated keys and trailing data. The load and save functions wrap these around
 * whole-file reads and writes.
 */
#include "core/settings/property_bag_bytes.h"

#include "core/files/posix_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace core {
namespace {

constexpr std::uint32_t kMagic = 0x56584247; // "VXBG"
constexpr std::uint16_t kVersion = 1;
constexpr std::uint32_t kMaxEntries = 64;
constexpr std::uint32_t kMaxKeyBytes = 64;

// The value types as they are tagged in the file.
enum class Tag : std::uint8_t { Nothing = 0, Boolean = 1, Int16 = 2, Int32 = 3, Bytes = 4, Picture = 5 };

class Writer {
public:
    // n bytes of v, most significant first.
    template <class T> void number(T v)
    {
        // Shifting the unsigned form keeps negative values well defined: int16 -3 becomes 0xFFFD
        // and is written as FF FD.
        const auto u = static_cast<std::make_unsigned_t<T>>(v);
        // The first shift is 8 × (size − 1), so 24 for a 32-bit number, 8 for a 16-bit one and 0
        // for a single byte.
        for (int shift = 8 * (static_cast<int>(sizeof(T)) - 1); shift >= 0; shift -= 8)
            m_out.push_back(static_cast<std::uint8_t>(u >> shift));
    }
    void tag(Tag t) { number(static_cast<std::uint8_t>(t)); }
    void bytes(std::span<const std::uint8_t> b)
    {
        // The length goes first as four bytes, which is what Reader::bytes expects to read back.
        number(static_cast<std::uint32_t>(b.size()));
        m_out.insert(m_out.end(), b.begin(), b.end());
    }
    std::vector<std::uint8_t> take() { return std::move(m_out); }

private:
    std::vector<std::uint8_t> m_out;
};

struct ValueWriter {
    Writer& out;
    void operator()(std::monostate) const { out.tag(Tag::Nothing); }
    void operator()(bool v) const
    {
        out.tag(Tag::Boolean);
        out.number(static_cast<std::uint8_t>(v ? 1 : 0));
    }
    void operator()(std::int16_t v) const
    {
        out.tag(Tag::Int16);
        out.number(v);
    }
    void operator()(std::int32_t v) const
    {
        out.tag(Tag::Int32);
        out.number(v);
    }
    void operator()(const std::vector<std::uint8_t>& v) const
    {
        out.tag(Tag::Bytes);
        out.bytes(v);
    }
    void operator()(const anigif::Picture& v) const
    {
        out.tag(Tag::Picture);
        // A picture is stored as its encoded bytes in the same layout as Bytes, and only the tag
        // tells the two apart.
        out.bytes(v.encoded);
    }
};

// Reads from bytes it does not copy, refusing any length that runs past their end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    template <class T> bool number(T& value)
    {
        // A short read consumes nothing and leaves value unchanged.
        if (remaining() < sizeof(T))
            return false;
        std::make_unsigned_t<T> u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u = static_cast<std::make_unsigned_t<T>>(u << 8 | m_bytes[m_at++]);
        value = static_cast<T>(u);
        return true;
    }
    bool bytes(std::vector<std::uint8_t>& out, std::uint64_t limit)
    {
        std::uint32_t n = 0;
        // Both checks come before assign, so a claimed length can never allocate more than the
        // bytes that are really left.
        if (!number(n) || n > limit || n > remaining())
            return false;
        out.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at + n));
        m_at += n;
        return true;
    }
    std::size_t remaining() const { return m_bytes.size() - m_at; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

std::optional<anigif::PropertyValue> readValue(Reader& in)
{
    std::uint8_t tag = 0;
    if (!in.number(tag))
        return std::nullopt;
    // An unknown tag matches no case and falls through to the nullopt below.
    switch (static_cast<Tag>(tag)) {
    case Tag::Nothing:
        return anigif::PropertyValue{};
    case Tag::Boolean: {
        std::uint8_t v = 0;
        // Any byte other than 0 or 1 is refused, so each Boolean has exactly one encoding.
        if (!in.number(v) || v > 1)
            return std::nullopt;
        return anigif::PropertyValue{v == 1};
    }
    case Tag::Int16: {
        std::int16_t v = 0;
        return in.number(v) ? std::optional<anigif::PropertyValue>(v) : std::nullopt;
    }
    case Tag::Int32: {
        std::int32_t v = 0;
        return in.number(v) ? std::optional<anigif::PropertyValue>(v) : std::nullopt;
    }
    case Tag::Bytes:
    case Tag::Picture: {
        std::vector<std::uint8_t> bytes;
        // The real bound is what remains in the input, which is checked first inside
        // Reader::bytes.
        if (!in.bytes(bytes, kMaxPropertyBagFileBytes))
            return std::nullopt;
        if (static_cast<Tag>(tag) == Tag::Picture)
            return anigif::PropertyValue{anigif::Picture{std::move(bytes)}};
        return anigif::PropertyValue{std::move(bytes)};
    }
    }
    return std::nullopt;
}

// Entries are counted from 1: a file cut before the sixth entry's tag byte gives "entry 6".
std::string damaged(std::uint32_t entry, std::string_view what = {})
{
    return "the settings file is damaged (entry " + std::to_string(entry) + std::string(what) + ")";
}

} // namespace

std::vector<std::uint8_t> propertyBagBytes(const anigif::PropertyBag& bag)
{
    Writer out;
    out.number(kMagic);
    out.number(kVersion);
    // The reader refuses a count above kMaxEntries, so bags larger than that write files this code
    // cannot read back.
    out.number(static_cast<std::uint32_t>(bag.entries().size()));
    for (const auto& [key, value] : bag.entries()) {
        out.bytes({reinterpret_cast<const std::uint8_t*>(key.data()), key.size()});
        std::visit(ValueWriter{out}, value);
    }
    return out.take();
}

std::variant<anigif::PropertyBag, std::string> propertyBagFromBytes(std::span<const std::uint8_t> bytes)
{
    Reader in(bytes);
    std::uint32_t magic = 0, count = 0;
    std::uint16_t version = 0;
    if (!in.number(magic) || magic != kMagic)
        return std::string("not a settings file");
    if (!in.number(version))
        return std::string("the settings file is damaged (it ends after its magic number)");
    if (version != kVersion)
        return "settings file version " + std::to_string(version) + " is not known";
    // With at most 64 entries, the repeated-key scan below stays small.
    if (!in.number(count) || count > kMaxEntries)
        return std::string("the settings file is damaged (entry count)");
    std::vector<anigif::PropertyBag::Entry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::vector<std::uint8_t> key;
        // Keys are limited to kMaxKeyBytes and must not be empty.
        if (!in.bytes(key, kMaxKeyBytes) || key.empty())
            return damaged(i + 1);
        std::optional<anigif::PropertyValue> value = readValue(in);
        if (!value)
            return damaged(i + 1);
        std::string name(key.begin(), key.end());
        // A saved bag never holds a key twice; a file that does was made by something else.
        if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; }))
            return damaged(i + 1, " repeats a key");
        entries.emplace_back(std::move(name), std::move(*value));
    }
    // Bytes left after the counted entries mean the file is not exactly what the writer produces,
    // so it is refused.
    if (in.remaining() != 0)
        return std::string("the settings file is damaged (data after the last entry)");
    anigif::PropertyBag bag;
    bag.setEntries(std::move(entries));
    return bag;
}

std::optional<std::string> savePropertyBag(const std::string& nativePath, const anigif::PropertyBag& bag)
{
    return writeWholeFile(nativePath, propertyBagBytes(bag));
}

std::variant<anigif::PropertyBag, std::string> loadPropertyBag(const std::string& nativePath)
{
    // The size cap is applied by the file read itself, so an oversized file is never loaded into
    // memory.
    auto read = readWholeRegularFile(nativePath, kMaxPropertyBagFileBytes);
    if (const auto* failed = std::get_if<FileFailure>(&read)) {
        switch (failed->kind) {
        case FileFailure::Kind::Missing:
        case FileFailure::Kind::Unreadable:
            return failed->reason;
        case FileFailure::Kind::Folder:
        case FileFailure::Kind::NotAFile:
            return std::string("not a regular file");
        // TooLarge leaves the switch and shares the message below it.
        case FileFailure::Kind::TooLarge:
            break;
        }
        return std::string("too large for a settings file");
    }
    return propertyBagFromBytes(std::get<std::vector<std::uint8_t>>(read));
}

} // namespace core
