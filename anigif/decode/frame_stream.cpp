/*
 * Builds a small standalone GIF for one frame at a time, in a reusable work buffer.
 * PrepareWorkStream sizes the buffer once from the largest frame block and writes a fixed head:
 * the original's signature and screen descriptor, forced to carry a 256-entry global table whose
 * entry i is the colour 0, 0, i. BuildFrameStream then writes the frame's graphic control, when
 * one comes before its image block, and the image block moved to the origin. It also sets the
 * screen size to the frame's, replaces any local table with the same table, closes data the stream
 * cut short, and ends with a trailer.
 */
#include "anigif/decode/frame_stream.h"

#include "anigif/decode/gif_format.h"

#include <algorithm>
#include <array>

namespace anigif {
namespace {

// The 6-byte signature plus the 7-byte logical screen descriptor.
constexpr std::size_t kScreenBytes = 13; // signature, screen descriptor
// Introducer, label, block size, four field bytes and the terminator.
constexpr std::size_t kGraphicControlBytes = 8;

constexpr std::array<std::uint8_t, 768> kIdentityTable = [] {
    std::array<std::uint8_t, 768> table{};
    for (std::size_t i = 0; i < 256; ++i)
        table[3 * i + 2] = static_cast<std::uint8_t>(i);
    return table;
}();

// Shortens the sub-block the stream was cut in to the bytes that exist and
// ends the data with a terminator. data runs from the first length byte to
// the cut; returns the bytes the data then takes (at most data.size() + 1).
std::size_t closeCutData(std::span<std::uint8_t> data, std::uint8_t* terminator) noexcept
{
    // Walks the sub-blocks by their length bytes. Example: data {5, a, b} fails 0 + 1 + 5 <= 3, so
    // the length becomes 2, a terminator follows and 4 is returned. For {3, x, y, z, 7}, the last
    // length becomes 0 and 5 is returned.
    std::size_t at = 0;
    while (at < data.size() && data[at] != 0) {
        const std::size_t n = data[at];
        if (at + 1 + n > data.size()) {
            data[at] = static_cast<std::uint8_t>(data.size() - at - 1);
            if (data[at] == 0)
                return data.size(); // the shortened block is the terminator
            break;
        }
        at += 1 + n;
    }
    *terminator = 0;
    return data.size() + 1;
}

} // namespace

WorkStream PrepareWorkStream(const StreamBuffer& stream, std::int32_t largestLength)
{
    // SkipSubBlocks can carry a Length at most 257 past the stream's end.
    const auto most = static_cast<std::int64_t>(stream.size()) + 257;
    // Example: with a 1000-byte stream, a largest length of 5000 clamps to 1257, and a negative
    // one to 0.
    const std::int64_t length = std::clamp<std::int64_t>(largestLength, 0, most);
    WorkStream work(static_cast<std::size_t>(length + kWorkStreamExtra), 0);
    // A stream shorter than 13 bytes copies only what it has; the rest of the head stays zero.
    const auto head = stream.bytes().first(std::min(kScreenBytes, stream.size()));
    std::copy(head.begin(), head.end(), work.begin());
    // Byte 10 is the screen's packed field; setting every size bit gives 2^(7+1) = 256 entries,
    // whatever the original said.
    work[10] |= gif::kColorTableFlag | gif::kColorTableSizeMask; // global table present, 256 entries
    std::copy(kIdentityTable.begin(), kIdentityTable.end(), work.begin() + kScreenBytes);
    return work;
}

std::int32_t largestBlockLength(const ParsedGif& gif) noexcept
{
    std::int32_t largest = 0;
    // Frames are numbered from 1 to frameCount.
    for (std::int32_t k = 1; k <= gif.frameCount(); ++k)
        largest = std::max(largest, gif.block(k).length);
    return largest;
}

std::span<const std::uint8_t> frameImageBlock(const StreamBuffer& stream, const ParsedGif& gif, std::int32_t k) noexcept
{
    if (k < 1 || k > gif.frameCount() || static_cast<std::size_t>(k) > gif.frameBlocks.size())
        return {};
    const BlockSpan& block = gif.block(k);
    if (block.start < 1 || static_cast<std::size_t>(block.start) > stream.size() || block.length < 1)
        return {};
    // block.start counts from 1; the length is clipped to the stream's end, so a frame cut by the
    // stream yields a shorter span.
    const auto from = stream.bytes().subspan(static_cast<std::size_t>(block.start) - 1);
    return from.first(std::min(from.size(), static_cast<std::size_t>(block.length)));
}

std::int32_t BuildFrameStream(WorkStream& work, const StreamBuffer& stream, const ParsedGif& gif,
                              std::int32_t k) noexcept
{
    const auto block = frameImageBlock(stream, gif, k);
    // At least the 10-byte image descriptor must exist, and a buffer shorter than kWorkStreamExtra
    // cannot hold the head.
    if (block.size() < 10 || work.size() < static_cast<std::size_t>(kWorkStreamExtra))
        return 0;
    const FrameEntry& frame = gif.frame(k);
    const BlockSpan& span = gif.block(k);
    const auto length = static_cast<std::size_t>(span.length);
    std::size_t p = kWorkStreamHead;

    // An offset that differs from the block start marks a graphic control at that offset (counted
    // from 1); its 8 bytes are copied ahead of the image.
    if (frame.offset != span.start) {
        const auto at = static_cast<std::size_t>(frame.offset) - 1;
        if (frame.offset < 1 || at + kGraphicControlBytes > stream.size())
            return 0;
        std::copy_n(stream.bytes().begin() + static_cast<std::ptrdiff_t>(at), kGraphicControlBytes, work.begin() + p);
        // Byte 3 of the control is its packed field.
        work[p + 3] &= static_cast<std::uint8_t>(
            ~gif::kTransparencyFlag); // transparency is the control's business, not the decoder's
        p += kGraphicControlBytes;
    }
    // Room is needed for the full block length plus the trailer byte, which also covers the
    // terminator closeCutData may write.
    if (p + length + 1 > work.size())
        return 0;

    std::uint8_t* const image = work.data() + p;
    std::copy(block.begin(), block.end(), image);
    // Byte 0 is the separator; bytes 5 to 8 (width, height) overwrite the screen's size at bytes 6
    // to 9.
    std::fill_n(image + 1, 4, 0);                // left and top
    std::copy_n(image + 5, 4, work.begin() + 6); // the screen takes the frame's size
    std::size_t dataAt = 10;
    if (image[9] & gif::kColorTableFlag) {
        // Example: size bits 2 give PowersOfTwo[3] = 8 entries, i.e. 24 bytes; the copy is clipped
        // to the bytes the block really has, and dataAt then lands on the code size byte.
        const auto n = static_cast<std::size_t>(PowersOfTwo[(image[9] & gif::kColorTableSizeMask) + 1]);
        std::copy_n(kIdentityTable.begin(), std::min(3 * n, block.size() - 10), image + 10);
        dataAt += 3 * n;
    }
    std::size_t end = length;
    if (block.size() < length) {
        // If the cut falls inside the descriptor, the table or at the code size, the data is left
        // as it is and ends where the block ends.
        end = dataAt < block.size()
                  ? dataAt + 1
                        + closeCutData(std::span(image + dataAt + 1, block.size() - dataAt - 1), image + block.size())
                  : block.size();
    }
    image[end] = gif::kTrailer;
    // The frame GIF's total length: the head, any control, the image and the trailer.
    return static_cast<std::int32_t>(p + end + 1);
}

} // namespace anigif
