/*
 * Serves a picture's rows top first through readRow, which checks the row count and the row's
 * width before asking a subclass's decodeRow for the pixels, and stops for good after the first
 * refusal. HeldPictureRows copies each row out of a Picture it holds, unless takeWhole has moved
 * that Picture out before any row was read. Picture::zeroed allocates the pixel buffer and reports
 * when there was no memory for it.
 */
#include "core/pictures/picture_rows.h"

#include <algorithm>

namespace core {

std::optional<Picture> Picture::zeroed(std::int32_t width, std::int32_t height)
{
    Picture picture{
        width, height,
        anigif::ZeroedBuffer(std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
    // An empty buffer is expected for a zero width or height, so it means the allocation failed
    // only when both sides are positive.
    if (picture.pixels.empty() && width > 0 && height > 0)
        return std::nullopt;
    return picture;
}

std::span<std::uint32_t> Picture::row(std::int32_t y) noexcept
{
    auto* first = reinterpret_cast<std::uint32_t*>(pixels.data());
    return {first + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), static_cast<std::size_t>(width)};
}

bool PictureRows::readRow(std::span<std::uint32_t> row)
{
    // Once stopped, every later call returns false here and keeps whatever failure was recorded
    // first.
    if (m_stopped || m_rowsRead >= m_height || row.size() != static_cast<std::size_t>(m_width)) {
        // A failure set by decodeRow is kept rather than overwritten with this one.
        if (!m_stopped)
            m_failure = {PictureError::NotAPicture, "no more rows"};
        m_stopped = true;
        return false;
    }
    if (!decodeRow(row)) {
        m_stopped = true;
        return false;
    }
    ++m_rowsRead;
    return true;
}

HeldPictureRows::HeldPictureRows(Picture picture, bool hasAlpha) noexcept
    : PictureRows(picture.width, picture.height, hasAlpha)
    , m_picture(std::move(picture))
{
}

std::optional<Picture> HeldPictureRows::takeWhole()
{
    // Only before the first row, so the caller gets every row either whole or one by one, never
    // split between the two.
    if (rowsRead() != 0 || !m_picture)
        return std::nullopt;
    std::optional<Picture> whole = std::move(m_picture);
    // A moved-from optional still holds a value, so the reset is what makes a later decodeRow see
    // that the picture is gone.
    m_picture.reset();
    return whole;
}

bool HeldPictureRows::decodeRow(std::span<std::uint32_t> row)
{
    if (!m_picture) {
        m_failure = {PictureError::NotAPicture, "the picture was taken whole"};
        return false;
    }
    // rowsRead is the index of the row wanted, because readRow counts a row only after decodeRow
    // succeeds.
    const std::span<std::uint32_t> from = m_picture->row(rowsRead());
    std::copy(from.begin(), from.end(), row.begin());
    return true;
}

PictureFailure tooLargeFailure(std::int64_t width, std::int64_t height)
{
    return {PictureError::TooLarge,
            "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large"};
}

} // namespace core
