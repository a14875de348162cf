/*
 * Chooses a reader for picture bytes and makes its output opaque: openPicture offers the bytes to
 * the JPEG, PNG and GIF readers in turn, each declining with nothing when the bytes are not its
 * format, then to the caller's reader. Rows with alpha are wrapped in ComposedRows, which blends
 * each row, or the whole picture, over the background through composeOver. readPicture takes a
 * whole picture when the reader holds one and otherwise reads it row by row.
 */
#include "core/pictures/picture_decoder.h"

#include "core/pictures/gif_rows.h"
#include "core/pictures/jpeg_rows.h"
#include "core/pictures/png_rows.h"

namespace core {
namespace {

class ComposedRows final : public PictureRows {
public:
    ComposedRows(std::unique_ptr<PictureRows> inner, std::uint32_t background)
        : m_inner(std::move(inner))
        , m_background(background)
    {
        setShape(m_inner->width(), m_inner->height(), false);
    }

    std::optional<Picture> takeWhole() override
    {
        std::optional<Picture> whole = m_inner->takeWhole();
        if (whole)
            for (std::int32_t y = 0; y < whole->height; ++y)
                composeOver(whole->row(y), m_background);
        return whole;
    }

protected:
    bool decodeRow(std::span<std::uint32_t> row) override
    {
        // The inner failure is copied so that failure() on these rows gives the inner reader's
        // reason.
        if (!m_inner->readRow(row)) {
            m_failure = m_inner->failure();
            return false;
        }
        composeOver(row, m_background);
        return true;
    }

private:
    std::unique_ptr<PictureRows> m_inner;
    std::uint32_t m_background;
};

std::uint32_t blend(std::uint32_t colour, std::uint32_t background, std::uint32_t alpha) noexcept
{
    // The sum is never an odd multiple of 127.5, so adding 127 rounds to nearest.
    return (colour * alpha + background * (255 - alpha) + 127) / 255;
}

} // namespace

void composeOver(std::span<std::uint32_t> row, std::uint32_t background) noexcept
{
    const std::uint32_t br = background >> 16 & 0xFF, bg = background >> 8 & 0xFF, bb = background & 0xFF;
    for (std::uint32_t& pixel : row) {
        const std::uint32_t alpha = pixel >> 24;
        // Opaque pixels keep their exact value; alpha 0 gives the background exactly, e.g. a
        // channel of 40 over 200: (0 + 200 x 255 + 127) / 255 = 200.
        if (alpha == 0xFF)
            continue;
        pixel = 0xFF000000u | blend(pixel >> 16 & 0xFF, br, alpha) << 16 | blend(pixel >> 8 & 0xFF, bg, alpha) << 8
                | blend(pixel & 0xFF, bb, alpha);
    }
}

PictureOpen openPicture(std::span<const std::uint8_t> bytes, std::uint32_t background, OtherFormatReader other)
{
    std::optional<PictureOpen> opened = openJpeg(bytes);
    if (!opened)
        opened = openPng(bytes);
    if (!opened)
        opened = openGif(bytes);
    if (!opened) {
        if (other == nullptr)
            return PictureFailure{PictureError::NotAPicture, "not a picture format that can be read"};
        opened = other(bytes);
    }
    auto* rows = std::get_if<std::unique_ptr<PictureRows>>(&*opened);
    // Only rows with alpha are wrapped; failures and opaque rows pass through unchanged.
    if (rows != nullptr && (*rows)->hasAlpha())
        return std::make_unique<ComposedRows>(std::move(*rows), background);
    return std::move(*opened);
}

std::variant<Picture, PictureFailure> readPicture(std::span<const std::uint8_t> bytes, std::uint32_t background,
                                                  OtherFormatReader other)
{
    PictureOpen opened = openPicture(bytes, background, other);
    if (auto* failure = std::get_if<PictureFailure>(&opened))
        return std::move(*failure);
    PictureRows& rows = *std::get<std::unique_ptr<PictureRows>>(opened);
    if (std::optional<Picture> whole = rows.takeWhole())
        return std::move(*whole);
    // Readers that hold no whole picture are read row by row; the first failing row ends the read
    // with the reader's reason.
    std::optional<Picture> picture = Picture::zeroed(rows.width(), rows.height());
    if (!picture)
        return PictureFailure{PictureError::TooLarge, "no memory for the picture"};
    for (std::int32_t y = 0; y < rows.height(); ++y)
        if (!rows.readRow(picture->row(y)))
            return rows.failure();
    return std::move(*picture);
}

} // namespace core
