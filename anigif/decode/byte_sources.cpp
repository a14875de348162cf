/*
 * Moves a load's bytes into the caller's StreamBuffer from one of three sources: a named file read
 * whole, a one- or two-dimensional byte array, or the tail of another byte span. The file and
 * array paths report through SourceResult whether the stream now holds the new bytes, kept its old
 * ones, or was released. Both catch allocation failures here, so none of the functions throws. The
 * file path sizes the stream from the size the reader claims, then demands a read of exactly that
 * many bytes.
 */
#include "anigif/decode/byte_sources.h"

#include "core/files/posix_file.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <variant>

namespace anigif {

// A file's failures before its bytes are asked for leave the stream as it
// was; once they are, a failure releases it.
SourceResult TakeFileBytes(std::string_view utf8Name, StreamBuffer& stream)
{
    // Any std::bad_alloc in this block ends in a released stream and not an exception, including
    // one thrown while copying the name into a std::string.
    try {
        std::variant<core::RegularFileReader, core::FileFailure> opened =
            core::RegularFileReader::open(std::string(utf8Name), static_cast<std::int64_t>(kMaxStreamBytes));
        // Only a too-large file releases the stream here; every other open failure leaves the
        // stream's earlier bytes in place.
        if (const auto* failed = std::get_if<core::FileFailure>(&opened)) {
            if (failed->kind != core::FileFailure::Kind::TooLarge)
                return SourceResult::NoneTaken;
            stream.release();
            return SourceResult::Released;
        }
        core::RegularFileReader& file = std::get<core::RegularFileReader>(opened);
        // A claimed size of 0 is never read, so an empty file or a device such as /dev/zero leaves
        // the stream as it was.
        if (file.claimedSize() == 0)
            return SourceResult::NoneTaken;
        // The stream is sized first so the reader writes straight into its bytes; if the resize
        // fails, the stream is released.
        if (!stream.resize(static_cast<std::size_t>(file.claimedSize()))) {
            stream.release();
            return SourceResult::Released;
        }
        const std::variant<std::size_t, core::FileFailure> read = file.read(stream.bytes());
        // A read error, or a byte count that differs from the claimed size, releases the stream.
        if (!std::holds_alternative<std::size_t>(read) || std::get<std::size_t>(read) != stream.size()) {
            stream.release();
            return SourceResult::Released;
        }
        return SourceResult::Taken;
    } catch (const std::bad_alloc&) {
        stream.release();
        return SourceResult::Released;
    }
}

SourceResult TakeArrayBytes(const ByteArrayView& array, StreamBuffer& stream)
{
    // With no dimensions or more than two, NoneTaken leaves the stream alone.
    if (array.counts.empty() || array.counts.size() > 2)
        return SourceResult::NoneTaken;
    std::size_t count = array.counts[0];
    if (array.counts.size() == 2) {
        const std::size_t second = array.counts[1];
        // Checks that count * second fits in size_t before multiplying. A second count of 0 skips
        // the check and makes count 0, which is refused below.
        if (second != 0 && count > std::numeric_limits<std::size_t>::max() / second)
            return SourceResult::Refused;
        count *= second;
    }
    // Example: counts {10, 20} give 200, which is taken when data holds at least 200 bytes; {301}
    // against 300 bytes is refused.
    if (count == 0 || count > array.data.size())
        return SourceResult::Refused;
    try {
        // Only the first count bytes are taken, in memory order; a false from assign and a failed
        // allocation both map to Refused.
        return stream.assign(array.data.first(count)) ? SourceResult::Taken : SourceResult::Refused;
    } catch (const std::bad_alloc&) {
        return SourceResult::Refused;
    }
}

void FillStreamBuffer(std::span<const std::uint8_t> source, std::size_t first, StreamBuffer& stream) noexcept
{
    // A first index at or past the end copies nothing, so every stream byte is kept.
    if (first >= source.size())
        return;
    const auto from = source.subspan(first);
    // Example: a 5-byte source, first 3 and a 4-byte stream copy two bytes; the stream's last two
    // bytes are left untouched.
    const std::size_t n = std::min(from.size(), stream.size());
    std::copy_n(from.begin(), n, stream.bytes().begin());
}

} // namespace anigif
