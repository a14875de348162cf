/*
 * Walks a GIF's opening blocks with a GifReader up to the first image descriptor, without decoding
 * any pixels. It covers the signature check, the logical screen descriptor, the optional global
 * colour table and any extensions in between. A graphic control met on the way sets the
 * transparency fields, and a later one with block size at least 4 overwrites them. Other
 * extensions are skipped sub-block by sub-block. A ReaderError becomes nullopt or CutShort and an
 * allocation failure becomes OutOfMemory, so neither public function throws.
 */
#include "anigif/decode/first_image.h"

#include "anigif/decode/gif_reader.h"

#include <new>

namespace anigif {
namespace {

using namespace gif;

// Reads the descriptor fields in file order; the aspect ratio byte is read and dropped only to
// keep the position in step.
GifScreen readScreen(GifReader& reader)
{
    GifScreen screen;
    screen.width = reader.ReadWord();
    screen.height = reader.ReadWord();
    screen.flags = reader.ReadByte();
    screen.backgroundIndex = reader.ReadByte();
    reader.ReadByte(); // pixel aspect ratio
    return screen;
}

// A graphic control whose block size is below 4 does not hold the fields, so
// it is stepped over unread.
void readGraphicControl(GifReader& reader, FirstImage& image)
{
    // Remembers where the block size byte sits and returns there afterwards, so the caller's
    // SkipSubBlocks steps over the whole extension from its size byte, however much was read.
    const std::int64_t sizeAt = reader.ReadPos;
    if (reader.ReadByte() >= kGraphicControlSize) {
        const std::uint8_t flags = reader.ReadByte();
        reader.ReadWord(); // delay
        image.transIndex = reader.ReadByte();
        image.hasTransparency = (flags & kTransparencyFlag) != 0;
    }
    reader.ReadPos = sizeAt;
}

} // namespace

std::optional<GifScreen> readGifScreen(std::span<const std::uint8_t> bytes) noexcept
{
    // The signature is checked before any reader exists, so bytes that are not a GIF never reach
    // it.
    if (bytes.size() < kSignatureBytes || !isGifSignature(bytes.first(kSignatureBytes)))
        return std::nullopt;
    try {
        GifReader reader(bytes);
        // The reader starts at the signature, so the descriptor begins kSignatureBytes further on.
        reader.ReadPos += kSignatureBytes;
        return readScreen(reader);
    } catch (const ReaderError&) {
        return std::nullopt;
    }
}

std::variant<FirstImage, FirstImageFailure> findFirstImage(std::span<const std::uint8_t> bytes) noexcept
{
    if (bytes.size() < kSignatureBytes || !isGifSignature(bytes.first(kSignatureBytes)))
        return FirstImageFailure::NotAGif;
    try {
        FirstImage image;
        GifReader reader(bytes);
        reader.ReadPos += kSignatureBytes;
        image.screen = readScreen(reader);
        // Passes the packed size bits plus one; table 0 receives the global colours.
        if (image.screen.flags & kColorTableFlag)
            reader.ReadColorTable(image.tables, 0, (image.screen.flags & kColorTableSizeMask) + 1);
        for (;;) {
            // Between blocks only an image separator, a stray 0 or an extension introducer is
            // accepted; anything else, the trailer included, means no image came first.
            const std::uint8_t b = reader.ReadByte();
            if (b == kImageSeparator)
                break;
            if (b == 0)
                continue;
            if (b != kExtensionIntroducer)
                return FirstImageFailure::NoImage;
            // The label byte is consumed whatever it is, so SkipSubBlocks starts at the
            // extension's first sub-block.
            if (reader.ReadByte() == kGraphicControlLabel)
                readGraphicControl(reader, image);
            reader.SkipSubBlocks();
        }
        // ReadPos counts from 1 and names the next byte, so after reading the separator, ReadPos -
        // 2 is the separator's zero-based index.
        image.block = bytes.subspan(static_cast<std::size_t>(reader.ReadPos - 2));
        // A braced list evaluates left to right, so left, top, width and height are read in file
        // order.
        image.rect = {reader.ReadWord(), reader.ReadWord(), reader.ReadWord(), reader.ReadWord()};
        image.flags = reader.ReadByte();
        if (image.flags & kColorTableFlag)
            reader.ReadColorTable(image.tables, 1, (image.flags & kColorTableSizeMask) + 1);
        image.minCodeSize = reader.ReadByte();
        // By the same counting, ReadPos - 1 is the zero-based index of the byte after the code
        // size, which is the first sub-block's length byte.
        image.subBlocks = bytes.subspan(static_cast<std::size_t>(reader.ReadPos - 1));
        return image;
    } catch (const ReaderError&) {
        return FirstImageFailure::CutShort;
    } catch (const std::bad_alloc&) {
        return FirstImageFailure::OutOfMemory;
    }
}

} // namespace anigif
