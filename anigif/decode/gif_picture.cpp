#include "anigif/decode/gif_picture.h"

#include "anigif/decode/gif_reader.h"
#include "anigif/decode/image_decoder.h"

#include <algorithm>
#include <new>

namespace anigif {
namespace {

using namespace gif;

struct Rect {
    std::int32_t left, top, width, height;
};

// Decodes into a buffer of the image's own size and keeps the part on the
// screen: only for images that reach past it.
DecodeStatus decodeClipped(std::span<const std::uint8_t> block, const Rect& image, std::int32_t screenWidth,
                           std::int32_t screenHeight, std::vector<std::uint8_t>& screen)
{
    std::vector<std::uint8_t> own(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    const DecodeStatus status = decodeImageBlock(block, {own, 0, image.width, image.width, image.height});
    const std::int32_t columns = std::max(0, std::min(image.width, screenWidth - image.left));
    const std::int32_t rows = std::min(image.height, screenHeight - image.top);
    for (std::int32_t y = 0; y < rows && columns > 0; ++y)
        std::copy_n(own.begin() + std::ptrdiff_t{y} * image.width, columns,
                    screen.begin() + (std::ptrdiff_t{image.top} + y) * screenWidth + image.left);
    return status;
}

} // namespace

std::optional<GifPicture> PictureFromBytes(std::span<const std::uint8_t> bytes, std::size_t maxPixels) noexcept
try {
    GifReader reader(bytes);
    if (!isGifSignature(reader.ReadBytes(kSignatureBytes)))
        return std::nullopt;
    const std::int32_t width = reader.ReadWord();
    const std::int32_t height = reader.ReadWord();
    const std::uint8_t screenFlags = reader.ReadByte();
    reader.ReadPos += 2; // background index, aspect ratio
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels == 0 || pixels > maxPixels)
        return std::nullopt;
    ColorTables tables;
    const bool hasGlobalTable = screenFlags & kColorTableFlag;
    if (hasGlobalTable)
        reader.ReadColorTable(tables, 0, (screenFlags & kColorTableSizeMask) + 1);

    GifPicture picture;
    for (;;) {
        const std::uint8_t b = reader.ReadByte();
        if (b == 0)
            continue;
        if (b != kExtensionIntroducer)
            break;
        if (reader.ReadByte() == kGraphicControlLabel) {
            const std::int64_t sizeAt = reader.ReadPos;
            if (reader.ReadByte() >= kGraphicControlSize) {
                const std::uint8_t flags = reader.ReadByte();
                reader.ReadWord(); // delay
                picture.m_transIndex = reader.ReadByte();
                picture.m_hasTransparency = (flags & kTransparencyFlag) != 0;
            }
            reader.ReadPos = sizeAt;
        }
        reader.SkipSubBlocks();
    }
    const std::int64_t separatorAt = reader.ReadPos - 1;
    if (bytes[static_cast<std::size_t>(separatorAt - 1)] != kImageSeparator)
        return std::nullopt; // the trailer, or anything else, before an image
    const Rect image{reader.ReadWord(), reader.ReadWord(), reader.ReadWord(), reader.ReadWord()};
    const std::uint8_t imageFlags = reader.ReadByte();
    std::int32_t table = 0;
    if (imageFlags & kColorTableFlag) {
        table = 1;
        reader.ReadColorTable(tables, table, (imageFlags & kColorTableSizeMask) + 1);
    } else if (!hasGlobalTable) {
        return std::nullopt;
    }

    picture.m_width = width;
    picture.m_height = height;
    picture.m_indices.assign(pixels, 0);
    const auto block = bytes.subspan(static_cast<std::size_t>(separatorAt - 1));
    DecodeStatus status;
    if (image.left + image.width <= width && image.top + image.height <= height) {
        status = decodeImageBlock(block, {picture.m_indices, static_cast<std::size_t>(image.top) * static_cast<std::size_t>(width) +
                                                                 static_cast<std::size_t>(image.left),
                                          width, image.width, image.height});
    } else {
        if (static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) > maxPixels)
            return std::nullopt;
        status = decodeClipped(block, image, width, height, picture.m_indices);
    }
    if (status == DecodeStatus::BadMinCodeSize || status == DecodeStatus::BadImageBlock)
        return std::nullopt;

    const auto colors = tables.table(table).first(static_cast<std::size_t>(tables.entryCount(table)));
    picture.m_colorTable.assign(colors.begin(), colors.end());
    picture.m_encoded.assign(bytes.begin(), bytes.end());
    return picture;
} catch (const ReaderError&) {
    return std::nullopt;
} catch (const std::bad_alloc&) {
    return std::nullopt;
}

} // namespace anigif
