/*
 * Turns GIF bytes into a still picture of the logical screen: openGif asks the anigif parser for
 * the first image, refuses a missing, cut, empty or oversized screen, and hands a found image to
 * decodeFirstImage. That fills the whole screen with the colour a pixel gets when no data reaches
 * it. It then runs the LZW decoder over the image's rows in their stored order, interlaced or not,
 * clipping each row to the screen. The finished picture is held whole, with the transparency flag
 * passed along.
 */
#include "core/pictures/gif_rows.h"

#include "anigif/decode/first_image.h"
#include "anigif/decode/image_rows.h"
#include "anigif/decode/lzw_codes.h"
#include "anigif/decode/lzw_decoder.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace core {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kClear = 0;

// Shared by a screen that cannot be read and by a first image the parser reports cut short.
PictureFailure cutShort()
{
    return {PictureError::NotAPicture, "a GIF cut before its first image"};
}

// The decoder's 0x00RRGGBB table as opaque 0xFFRRGGBB pixels.
std::vector<std::uint32_t> opaque(std::span<const std::int32_t> colors)
{
    std::vector<std::uint32_t> pixels(colors.size());
    std::transform(colors.begin(), colors.end(), pixels.begin(),
                   [](std::int32_t c) { return kOpaque | static_cast<std::uint32_t>(c); });
    return pixels;
}

PictureOpen decodeFirstImage(const anigif::FirstImage& first)
{
    const std::int32_t screenWidth = first.screen.width;
    const std::int32_t screenHeight = first.screen.height;
    const anigif::ImageRect& image = first.rect;
    const bool transparent = first.hasTransparency;
    const std::vector<std::uint32_t> table = opaque(first.imageColors());
    const std::span<const std::int32_t> globalTable = first.globalColors();

    // Qt's reader starts from zeros (black, or clear in a GIF with
    // transparency) and fills a screen the image does not cover with the
    // background (or clear).
    const std::uint32_t zero = transparent ? kClear : kOpaque;
    // Only an image at the origin, as large as the screen or larger, leaves no screen pixel
    // outside it; for a 2 x 4 image on a 2 x 4 screen, pixels the data misses get the zero colour,
    // not the background.
    const bool covers = image.left == 0 && image.top == 0 && image.width >= screenWidth && image.height >= screenHeight;
    // A background index past the global table, say 5 with a four-entry table or any index with an
    // empty one, gives white.
    const std::uint32_t background =
        transparent ? kClear
        : first.screen.backgroundIndex < globalTable.size()
            ? kOpaque | static_cast<std::uint32_t>(globalTable[first.screen.backgroundIndex])
            : kWhite;
    const std::uint32_t unreached = covers ? zero : background;
    std::optional<Picture> picture = Picture::zeroed(screenWidth, screenHeight);
    if (!picture)
        return PictureFailure{PictureError::TooLarge, "no memory for the picture"};
    for (std::int32_t y = 0; y < screenHeight; ++y)
        std::ranges::fill(picture->row(y), unreached);

    if (!anigif::lzwMinCodeSizeDecodes(first.minCodeSize))
        return PictureFailure{PictureError::NotAPicture, "a GIF image of an impossible code size"};
    anigif::LzwDecoder lzw(first.subBlocks, first.minCodeSize);
    const auto width = static_cast<std::size_t>(image.width);
    std::vector<std::uint8_t> indices(width);
    // Columns of each image row that land on the screen: an image at left 8, 5 wide, on a 10-wide
    // screen writes 2; one starting at or past the right edge writes none.
    const auto columns = static_cast<std::size_t>(std::clamp(screenWidth - image.left, 0, image.width));
    bool stopped = false;
    anigif::forEachImageRow(image.height, first.interlaced(), [&](std::int32_t imageRow) {
        if (stopped)
            return; // rows the data does not reach keep their fill
        // Once the data ends, only the first lastFilledFromData() indices of that row are fresh;
        // the rest keep the unreached colour.
        stopped = !lzw.fill(indices);
        const std::size_t reached = stopped ? lzw.lastFilledFromData() : width;
        const std::int32_t y = image.top + imageRow;
        if (y >= screenHeight || columns == 0)
            return;
        const std::span<std::uint32_t> row = picture->row(y).subspan(static_cast<std::size_t>(image.left), columns);
        for (std::size_t x = 0; x < std::min(reached, columns); ++x) {
            const std::uint8_t index = indices[x];
            // A transparent index wins over the table; an index past the colour table is white.
            row[x] = transparent && index == first.transIndex ? kClear : index < table.size() ? table[index] : kWhite;
        }
    });
    return std::make_unique<HeldPictureRows>(std::move(*picture), transparent);
}

} // namespace

std::optional<PictureOpen> openGif(std::span<const std::uint8_t> bytes)
{
    const std::variant<anigif::FirstImage, anigif::FirstImageFailure> found = anigif::findFirstImage(bytes);
    const auto* failed = std::get_if<anigif::FirstImageFailure>(&found);
    if (failed && *failed == anigif::FirstImageFailure::NotAGif)
        return std::nullopt;
    // The screen's size is judged before anything after it is read.
    const std::optional<anigif::GifScreen> screen = anigif::readGifScreen(bytes);
    if (!screen)
        return cutShort();
    if (!withinPictureLimits(screen->width, screen->height))
        return tooLargeFailure(screen->width, screen->height);
    if (screen->width == 0 || screen->height == 0)
        return PictureFailure{PictureError::NotAPicture, "a GIF of an empty screen"};
    if (!failed)
        return decodeFirstImage(std::get<anigif::FirstImage>(found));
    switch (*failed) {
    case anigif::FirstImageFailure::NoImage:
        return PictureFailure{PictureError::NotAPicture, "a GIF without an image"};
    case anigif::FirstImageFailure::OutOfMemory:
        return PictureFailure{PictureError::TooLarge, "no memory for the picture"};
    case anigif::FirstImageFailure::NotAGif:
    case anigif::FirstImageFailure::CutShort:
        break;
    }
    return cutShort();
}

} // namespace core
