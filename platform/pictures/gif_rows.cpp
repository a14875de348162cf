/*
 * Decodes only the first image of a GIF into a picture the size of its logical screen, with every
 * pixel either opaque 0xFFRRGGBB or clear. openGif checks the signature and runs decodeFirstImage,
 * whose Cursor throws CutShort whenever the bytes end early; openGif turns that into a NotAPicture
 * failure. decodeFirstImage reads the screen header and colour tables and skips extensions,
 * keeping the transparency from Graphic Control blocks. It paints the whole screen with a fill
 * colour, then LZW-decodes rows in data order, clips them to the screen and stops at the first row
 * the data cannot finish.
 */
#include "platform/pictures/gif_rows.h"

#include "anigif/decode/lzw_decoder.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform {
namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kClear = 0;

// Thrown by Cursor and caught only in openGif.
struct CutShort {};

// Reads forward through the bytes; running past their end throws CutShort.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) noexcept : m_bytes(bytes) {}
    std::uint8_t byte()
    {
        if (m_at >= m_bytes.size())
            throw CutShort{};
        return m_bytes[m_at++];
    }
    std::uint16_t word()
    {
        // The low byte is read in its own statement, so the two reads happen in a fixed order.
        const std::uint8_t low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }
    void skip(std::size_t n)
    {
        // Written as a subtraction so that a huge n cannot overflow m_at + n; m_at never passes
        // the size, so the subtraction cannot wrap.
        if (n > m_bytes.size() - m_at)
            throw CutShort{};
        m_at += n;
    }
    void skipSubBlocks()
    {
        // Each sub-block is a length byte followed by that many bytes, and a zero length ends the
        // chain.
        for (std::uint8_t n; (n = byte()) != 0;)
            skip(n);
    }
    // A colour table of 2^(sizeCode + 1) entries as opaque 0xFFRRGGBB.
    std::vector<std::uint32_t> colourTable(int sizeCode)
    {
        // For example, a size code of 3 gives 2 << 3 = 16 entries, read as 48 bytes.
        std::vector<std::uint32_t> table(std::size_t{2} << sizeCode);
        for (std::uint32_t& colour : table) {
            const std::uint32_t r = byte(), g = byte(), b = byte();
            colour = kOpaque | r << 16 | g << 8 | b;
        }
        return table;
    }
    std::span<const std::uint8_t> rest() const noexcept { return m_bytes.subspan(m_at); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

bool isGif(std::span<const std::uint8_t> bytes) noexcept
{
    if (bytes.size() < 6)
        return false;
    // The letters match in either case, so "gif89a" is accepted; the digits must match exactly.
    const auto upper = [](std::uint8_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    return upper(bytes[0]) == 'G' && upper(bytes[1]) == 'I' && upper(bytes[2]) == 'F' && bytes[3] == '8'
           && (bytes[4] == '7' || bytes[4] == '9') && upper(bytes[5]) == 'A';
}

struct ImageRect {
    std::int32_t left, top, width, height;
};

// Rows in the order the data holds them: GIF interlacing stores every 8th
// row from 0, every 8th from 4, every 4th from 2, then every 2nd from 1.
std::vector<std::int32_t> rowOrder(std::int32_t height, bool interlaced)
{
    std::vector<std::int32_t> order;
    order.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (std::int32_t y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    constexpr std::array<std::int32_t, 4> kStart = {0, 4, 2, 1};
    constexpr std::array<std::int32_t, 4> kStep = {8, 8, 4, 2};
    for (std::size_t pass = 0; pass < 4; ++pass)
        for (std::int32_t y = kStart[pass]; y < height; y += kStep[pass])
            order.push_back(y);
    return order;
}

// How many indices of the rows' data come from it, counted afresh once the
// data has stopped inside row `stoppedIn` (in data order).
std::size_t indicesReached(std::span<const std::uint8_t> subBlocks, int minCodeSize, std::size_t width,
                           std::size_t stoppedIn)
{
    anigif::LzwDecoder lzw(subBlocks, minCodeSize);
    std::vector<std::uint8_t> scratch(width);
    for (std::size_t row = 0; row < stoppedIn; ++row)
        lzw.fill(scratch);
    std::size_t reached = 0;
    while (reached < width && lzw.fill(std::span(scratch).first(1)))
        ++reached;
    return reached;
}

PictureOpen decodeFirstImage(std::span<const std::uint8_t> bytes)
{
    Cursor in(bytes);
    in.skip(6);
    // Little-endian 16-bit values, so each side is 0 to 65535 and later sums such as top plus a
    // row stay well inside 32 bits.
    const std::int32_t screenWidth = in.word();
    const std::int32_t screenHeight = in.word();
    const std::uint8_t screenFlags = in.byte();
    const std::uint8_t backgroundIndex = in.byte();
    in.byte(); // aspect ratio
    // Checked before anything is allocated from these sizes.
    if (!withinPictureLimits(screenWidth, screenHeight))
        return tooLargeFailure(screenWidth, screenHeight);
    if (screenWidth == 0 || screenHeight == 0)
        return PictureFailure{PictureError::NotAPicture, "a GIF of an empty screen"};
    std::vector<std::uint32_t> globalTable;
    if (screenFlags & 0x80)
        globalTable = in.colourTable(screenFlags & 7);

    bool transparent = false;
    std::uint8_t transparentIndex = 0;
    for (;;) {
        const std::uint8_t introducer = in.byte();
        if (introducer == kImageSeparator)
            break;
        if (introducer == 0)
            continue; // stray block terminators between blocks
        if (introducer != kExtensionIntroducer)
            return PictureFailure{PictureError::NotAPicture, "a GIF without an image"};
        if (in.byte() == kGraphicControlLabel) {
            // The block is only peeked at: byte 0 is its length, bit 0 of byte 1 is the
            // transparency flag and byte 4 is the transparent index. skipSubBlocks then steps over
            // it. A later valid block overwrites an earlier one's values.
            const std::span<const std::uint8_t> block = in.rest();
            if (!block.empty() && block[0] >= 4 && block.size() >= 5) {
                transparent = block[1] & 1;
                transparentIndex = block[4];
            }
        }
        in.skipSubBlocks();
    }
    const ImageRect image{in.word(), in.word(), in.word(), in.word()};
    const std::uint8_t imageFlags = in.byte();
    // A local table replaces the global one for this image only; the background colour below still
    // comes from the global table.
    const std::vector<std::uint32_t> table = imageFlags & 0x80 ? in.colourTable(imageFlags & 7) : globalTable;
    const int minCodeSize = in.byte();
    const std::span<const std::uint8_t> subBlocks = in.rest();

    // Qt's reader starts from zeros (black, or clear in a GIF with
    // transparency) and fills a screen the image does not cover with the
    // background (or clear).
    const std::uint32_t zero = transparent ? kClear : kOpaque;
    const bool covers = image.left == 0 && image.top == 0 && image.width >= screenWidth && image.height >= screenHeight;
    // Without a global table, or with the background index past its end, the background is white.
    const std::uint32_t background = transparent                             ? kClear
                                     : backgroundIndex < globalTable.size() ? globalTable[backgroundIndex]
                                                                            : kWhite;
    std::optional<Picture> picture = Picture::zeroed(screenWidth, screenHeight);
    if (!picture)
        return PictureFailure{PictureError::TooLarge, "no memory for the picture"};
    for (std::int32_t y = 0; y < screenHeight; ++y)
        std::ranges::fill(picture->row(y), covers ? zero : background);

    if (minCodeSize < 1 || minCodeSize > 11)
        return PictureFailure{PictureError::NotAPicture, "a GIF image of an impossible code size"};
    anigif::LzwDecoder lzw(subBlocks, minCodeSize);
    const auto width = static_cast<std::size_t>(image.width);
    std::vector<std::uint8_t> indices(width);
    const std::vector<std::int32_t> order = rowOrder(image.height, imageFlags & 0x40);
    // For example, a screen 10 wide and an image at left 6 that is 8 wide give 4 columns; the last
    // 4 decoded indices of each row are dropped.
    const std::int32_t columns = std::clamp(screenWidth - image.left, 0, image.width);
    for (std::size_t n = 0; n < order.size(); ++n) {
        std::size_t reached = width;
        // Rows that fall off the screen are still decoded, so that the LZW stream stays aligned
        // with the next row.
        if (!lzw.fill(indices))
            reached = indicesReached(subBlocks, minCodeSize, width, n);
        const std::int32_t y = image.top + order[n];
        if (y < screenHeight && columns > 0) {
            const std::span<std::uint32_t> row = picture->row(y).subspan(static_cast<std::size_t>(image.left));
            for (std::size_t x = 0; x < std::min(reached, static_cast<std::size_t>(columns)); ++x) {
                const std::uint8_t index = indices[x];
                // A transparent index becomes clear even when it also names a table colour; an
                // index past the table's end becomes white.
                row[x] = transparent && index == transparentIndex ? kClear
                         : index < table.size()                    ? table[index]
                                                                   : kWhite;
            }
            // The part of the cut row past the decoded indices gets the same fill colour as the
            // untouched screen.
            for (std::size_t x = reached; x < static_cast<std::size_t>(columns); ++x)
                row[x] = covers ? zero : background;
        }
        // After the first unfinished row nothing more is decoded; the remaining rows keep the fill
        // colour painted earlier.
        if (reached < width)
            break;
    }
    return std::make_unique<HeldPictureRows>(std::move(*picture), transparent);
}

} // namespace

std::optional<PictureOpen> openGif(std::span<const std::uint8_t> bytes)
{
    // nullopt means the bytes are not a GIF at all, as distinct from a GIF that fails to decode.
    if (!isGif(bytes))
        return std::nullopt;
    try {
        return decodeFirstImage(bytes);
    } catch (const CutShort&) {
        return PictureFailure{PictureError::NotAPicture, "a GIF cut before its first image"};
    }
}

} // namespace platform
