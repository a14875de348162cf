#include "anigif/decode/image_decoder.h"

#include "anigif/decode/gif_format.h"
#include "anigif/decode/image_rows.h"
#include "anigif/decode/lzw_decoder.h"
#include "anigif/decode/lzw_frame_decoder.h"

#include <cstring>
#include <memory>
#include <new>

namespace anigif {
namespace {

constexpr std::size_t kDescriptorBytes = 10;                   // separator, left, top, width, height, flags
constexpr std::size_t kLargestScratch = std::size_t{64} << 20; // a frame of 8192 x 8192

bool targetFits(const IndexTarget& t) noexcept
{
    if (t.width < 0 || t.height < 0)
        return false;
    if (t.width == 0 || t.height == 0)
        return true;
    const auto size = static_cast<std::int64_t>(t.pixels.size());
    const auto first = static_cast<std::int64_t>(t.topLeft);
    // Bounded first so the product below cannot overflow.
    if (first > size || t.stride > size || t.stride < -size)
        return false;
    const std::int64_t last = first + std::int64_t{t.height - 1} * t.stride;
    return first + t.width <= size && last >= 0 && last + t.width <= size;
}

std::uint8_t* rowAt(const IndexTarget& t, std::int32_t y) noexcept
{
    return t.pixels.data() + static_cast<std::ptrdiff_t>(t.topLeft) + std::ptrdiff_t{y} * t.stride;
}

DecodeStatus statusOf(LzwStatus lzw) noexcept
{
    switch (lzw) {
    case LzwStatus::Running:
        return DecodeStatus::Complete;
    case LzwStatus::EndCode:
    case LzwStatus::DataEnded:
        return DecodeStatus::DataEnded;
    case LzwStatus::BadCode:
        return DecodeStatus::BadLzwCode;
    case LzwStatus::BadMinCodeSize:
        break;
    }
    return DecodeStatus::BadMinCodeSize;
}

DecodeStatus decodeRows(std::span<const std::uint8_t> subBlocks, int minCodeSize, bool interlaced,
                        const IndexTarget& target) noexcept
{
    const auto width = static_cast<std::size_t>(target.width);
    LzwDecoder lzw(subBlocks, minCodeSize);
    bool complete = true;
    forEachImageRow(target.height, interlaced,
                    [&](std::int32_t y) { complete = lzw.fill(std::span(rowAt(target, y), width)) && complete; });
    return complete ? DecodeStatus::Complete : statusOf(lzw.status());
}

struct ImageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// {0, 0} when the block is too short to hold a descriptor.
ImageSize imageBlockSize(std::span<const std::uint8_t> block) noexcept
{
    if (block.size() < kDescriptorBytes)
        return {};
    return {block[5] | block[6] << 8, block[7] | block[8] << 8};
}

// Today's frames are decoded whole: straight into a target whose rows follow
// each other, otherwise into a frame of scratch whose rows are then put in
// place (the strip's rows, interlaced rows). Row by row when the scratch
// would be larger than kLargestScratch (it comes on top of the strip, which
// may already take most of the load's budget) or cannot be had.
DecodeStatus decodeImageData(std::span<const std::uint8_t> subBlocks, int minCodeSize, bool interlaced,
                             const IndexTarget& target) noexcept
{
    if (!targetFits(target))
        return DecodeStatus::BadImageBlock;
    const auto width = static_cast<std::size_t>(target.width);
    const std::size_t count = width * static_cast<std::size_t>(target.height);
    if (count == 0)
        return DecodeStatus::Complete;
    if (!interlaced && target.stride == target.width)
        return statusOf(decodeLzwFrame(subBlocks, minCodeSize, std::span(rowAt(target, 0), count)));

    if (count > kLargestScratch)
        return decodeRows(subBlocks, minCodeSize, interlaced, target);
    std::unique_ptr<std::uint8_t[]> scratch;
    try {
        scratch = std::make_unique_for_overwrite<std::uint8_t[]>(count);
    } catch (const std::bad_alloc&) {
        return decodeRows(subBlocks, minCodeSize, interlaced, target);
    }
    const LzwStatus status = decodeLzwFrame(subBlocks, minCodeSize, std::span(scratch.get(), count));
    const std::uint8_t* row = scratch.get();
    forEachImageRow(target.height, interlaced, [&](std::int32_t y) {
        std::memcpy(rowAt(target, y), row, width);
        row += width;
    });
    return statusOf(status);
}

} // namespace

DecodeStatus decodeImageBlock(std::span<const std::uint8_t> block, const IndexTarget& target) noexcept
{
    const ImageSize size = imageBlockSize(block);
    if (block.empty() || block[0] != gif::kImageSeparator || size.width != target.width || size.height != target.height)
        return DecodeStatus::BadImageBlock;
    const std::uint8_t flags = block[9];
    std::size_t at = kDescriptorBytes;
    if (flags & gif::kColorTableFlag)
        at += 3 * (std::size_t{2} << (flags & gif::kColorTableSizeMask));
    if (at >= block.size())
        return DecodeStatus::BadImageBlock;
    return decodeImageData(block.subspan(at + 1), block[at], (flags & gif::kInterlaceFlag) != 0, target);
}

} // namespace anigif
