/*
 * Decodes the first image of a GIF into a screen-sized buffer of indices. findFirstImage yields
 * the screen, the image rectangle, its block and its colours. An image inside the screen is
 * decoded in place at its offset; one that reaches past the screen is decoded into a buffer of its
 * own size, and only its on-screen part is copied. Running out of memory gives no picture, as does
 * any other failure.
 */
#include "anigif/decode/gif_picture.h"

#include "anigif/decode/first_image.h"
#include "anigif/decode/image_decoder.h"

#include <algorithm>
#include <new>
#include <variant>

namespace anigif {
namespace {

// Decodes into a buffer of the image's own size and keeps the part on the
// screen: only for images that reach past it.
DecodeStatus decodeClipped(std::span<const std::uint8_t> block, const ImageRect& image, std::int32_t screenWidth,
                           std::int32_t screenHeight, std::vector<std::uint8_t>& screen)
{
    // The target is the buffer, offset 0, a row stride equal to the image width, then the width
    // and height.
    std::vector<std::uint8_t> own(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    const DecodeStatus status = decodeImageBlock(block, {own, 0, image.width, image.width, image.height});
    // Columns are clamped at 0 for an image left of nothing on screen. Rows can go to 0 or below,
    // and then the loop does not run. Example: a 3 x 2 screen and a 3 x 2 image at (1, 1) give
    // columns = min(3, 2) = 2 and rows = min(2, 1) = 1.
    const std::int32_t columns = std::max(0, std::min(image.width, screenWidth - image.left));
    const std::int32_t rows = std::min(image.height, screenHeight - image.top);
    for (std::int32_t y = 0; y < rows && columns > 0; ++y)
        std::copy_n(own.begin() + std::ptrdiff_t{y} * image.width, columns,
                    screen.begin() + (std::ptrdiff_t{image.top} + y) * screenWidth + image.left);
    // The status is returned unchanged, so the caller treats a clipped decode like a direct one.
    return status;
}

} // namespace

std::optional<GifPicture> PictureFromBytes(std::span<const std::uint8_t> bytes, std::size_t maxPixels) noexcept
try {
    const std::variant<FirstImage, FirstImageFailure> found = findFirstImage(bytes);
    const FirstImage* first = std::get_if<FirstImage>(&found);
    if (!first || !first->hasColorTable())
        return std::nullopt;
    const std::int32_t width = first->screen.width;
    const std::int32_t height = first->screen.height;
    // The multiplication is done in size_t so that, for example, 65535 x 65535 cannot overflow a
    // 32-bit int before the budget check.
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels == 0 || pixels > maxPixels)
        return std::nullopt;
    const ImageRect& image = first->rect;

    GifPicture picture;
    picture.m_hasTransparency = first->hasTransparency;
    picture.m_transIndex = first->transIndex;
    picture.m_width = width;
    picture.m_height = height;
    picture.m_indices.assign(pixels, 0);
    const std::span<const std::uint8_t> block = first->block;
    DecodeStatus status;
    // The image fits, so it is decoded straight into the screen at offset top * width + left, with
    // the screen width as the row stride.
    if (image.left + image.width <= width && image.top + image.height <= height) {
        status = decodeImageBlock(block, {picture.m_indices,
                                          static_cast<std::size_t>(image.top) * static_cast<std::size_t>(width)
                                              + static_cast<std::size_t>(image.left),
                                          width, image.width, image.height});
    } else {
        // The image's own buffer can be far larger than the screen (60000 x 60000 on 1 x 1), so it
        // gets its own budget check.
        if (static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) > maxPixels)
            return std::nullopt;
        status = decodeClipped(block, image, width, height, picture.m_indices);
    }
    // Only these two statuses refuse. Data that ends early still gives a picture, with undecoded
    // pixels left at the 0 assigned above.
    if (status == DecodeStatus::BadMinCodeSize || status == DecodeStatus::BadImageBlock)
        return std::nullopt;

    const std::span<const std::int32_t> colors = first->imageColors();
    picture.m_colorTable.assign(colors.begin(), colors.end());
    // The whole input is kept, not just the image block.
    picture.m_encoded.assign(bytes.begin(), bytes.end());
    return picture;
} catch (const std::bad_alloc&) {
    return std::nullopt;
}

} // namespace anigif
