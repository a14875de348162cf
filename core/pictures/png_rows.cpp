#include "core/pictures/png_rows.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace core {
namespace {

// Compressed data is handed to libpng in pieces this large, so the rows one
// piece inflates to stay few.
constexpr std::size_t kPiece = 4096;

class PngRows final : public PictureRows {
public:
    static PictureOpen open(std::span<const std::uint8_t> bytes)
    {
        std::unique_ptr<PngRows> rows(new PngRows(bytes));
        if (!rows->m_png || !rows->m_info)
            return PictureFailure{PictureError::TooLarge, "no memory for the PNG reader"};
        if (!rows->feedUntil([&] { return rows->m_started; }))
            return std::move(rows->m_failure);
        if (rows->m_interlaced) {
            // Adam7 puts pixels of every row in every pass: the whole picture first.
            if (!rows->feedUntil([&] { return rows->m_complete; }))
                return std::move(rows->m_failure);
        }
        return std::unique_ptr<PictureRows>(std::move(rows));
    }

    ~PngRows() override { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    std::optional<Picture> takeWhole() override
    {
        if (!m_interlaced || rowsRead() != 0 || !m_whole)
            return std::nullopt;
        std::optional<Picture> whole = std::move(m_whole);
        m_whole.reset();
        return whole;
    }

protected:
    bool decodeRow(std::span<std::uint32_t> row) override
    {
        if (m_interlaced) {
            if (!m_whole)
                return fail("the picture was taken whole");
            const std::span<std::uint32_t> from = m_whole->row(rowsRead());
            std::copy(from.begin(), from.end(), row.begin());
            return true;
        }
        if (m_nextQueued == m_queuedRows) {
            m_queued.clear();
            m_queuedRows = m_nextQueued = 0;
            if (!feedUntil([&] { return m_queuedRows > 0; }))
                return false;
        }
        const auto* from = m_queued.data() + static_cast<std::size_t>(m_nextQueued++) * row.size();
        std::copy(from, from + row.size(), row.begin());
        return true;
    }

private:
    explicit PngRows(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (!m_png)
            return;
        m_info = png_create_info_struct(m_png);
        // Our own limits decide the size (error 7, not libpng's refusal).
        png_set_user_limits(m_png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_set_chunk_malloc_max(m_png, kMaxPngChunkBytes);
        png_set_progressive_read_fn(m_png, this, onInfo, onRow, nullptr);
    }

    bool fail(std::string reason, PictureError error = PictureError::NotAPicture)
    {
        m_failure = {error, std::move(reason)};
        return false;
    }

    // Hands libpng data until done() holds. False with m_failure set when
    // libpng stops with an error or the data ends first.
    template <class Done> bool feedUntil(Done done)
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false; // m_failure set by onError
        while (!done()) {
            const std::span<const std::uint8_t> piece = nextPiece();
            if (m_failureSet)
                return false;
            if (piece.empty())
                return fail("the file ends before the picture does");
            png_process_data(m_png, m_info, const_cast<png_bytep>(piece.data()), piece.size());
        }
        return true;
    }

    // The next piece of what libpng is given: the signature, then the
    // chunks the pixels depend on. Every other chunk is stepped over here,
    // unread, whatever size it claims (libpng's reader buffers a skipped
    // chunk piece by piece, and a large one took minutes).
    std::span<const std::uint8_t> nextPiece()
    {
        const std::size_t size = m_bytes.size();
        if (m_at < 8) {
            m_at = std::min<std::size_t>(8, size);
            return m_bytes.first(m_at);
        }
        while (m_chunkLeft == 0 && m_at + 8 <= size) {
            const std::uint8_t* at = m_bytes.data() + m_at;
            const std::uint32_t length =
                std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
            if (length > PNG_UINT_31_MAX) {
                m_failure = {PictureError::NotAPicture, "a PNG chunk of an impossible length"};
                m_failureSet = true;
                return {};
            }
            const std::uint64_t whole = std::uint64_t{length} + 12;
            // Critical chunks (a capital first letter) and tRNS make the pixels.
            const bool needed = (at[4] & 0x20) == 0 || std::memcmp(at + 4, "tRNS", 4) == 0;
            if (needed) {
                m_chunkLeft = whole;
                break;
            }
            if (whole > size - m_at)
                return {}; // the file ends inside a chunk nothing needs
            m_at += static_cast<std::size_t>(whole);
        }
        if (m_chunkLeft == 0)
            m_chunkLeft = size - m_at; // a cut chunk header: libpng says what it makes of it
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>({kPiece, m_chunkLeft, size - m_at}));
        const std::span<const std::uint8_t> out = m_bytes.subspan(m_at, piece);
        m_at += piece;
        m_chunkLeft -= piece;
        return out;
    }

    static PngRows& self(png_structp png) { return *static_cast<PngRows*>(png_get_progressive_ptr(png)); }

    [[noreturn]] static void onError(png_structp png, png_const_charp message)
    {
        PngRows& rows = *static_cast<PngRows*>(png_get_error_ptr(png));
        if (!rows.m_failureSet)
            rows.m_failure = {PictureError::NotAPicture, message};
        png_longjmp(png, 1);
    }

    // libpng's warnings (a damaged ancillary chunk, data past the image) do
    // not stop the picture and must not reach the user's terminal.
    static void onWarning(png_structp, png_const_charp) {}

    [[noreturn]] void refuse(PictureFailure failure)
    {
        m_failure = std::move(failure);
        m_failureSet = true;
        png_error(m_png, "refused");
    }

    static void onInfo(png_structp png, png_infop info)
    {
        PngRows& rows = self(png);
        png_uint_32 width = 0, height = 0;
        int depth = 0, colourType = 0, interlace = 0;
        png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
        if (!withinPictureLimits(width, height))
            rows.refuse(tooLargeFailure(width, height));
        const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
        // Every kind becomes 8-bit blue, green, red, alpha: palettes, low
        // depths and tRNS expanded, 16 bits rounded to 8, grey spread to RGB.
        png_set_expand(png);
        png_set_scale_16(png);
        if (!(colourType & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(png);
        png_set_bgr(png);
        if (!alpha)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        rows.m_interlaced = png_set_interlace_handling(png) > 1;
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != std::size_t{4} * width)
            rows.refuse({PictureError::NotAPicture, "a PNG of an unexpected row layout"});
        rows.setShape(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), alpha);
        if (rows.m_interlaced) {
            rows.m_whole = Picture::zeroed(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
            if (!rows.m_whole)
                rows.refuse({PictureError::TooLarge, "no memory for the picture"});
        }
        rows.m_started = true;
    }

    static void onRow(png_structp png, png_bytep row, png_uint_32 y, int pass)
    {
        PngRows& rows = self(png);
        const auto width = static_cast<std::size_t>(rows.width());
        if (rows.m_interlaced) {
            if (y < static_cast<png_uint_32>(rows.height()))
                png_progressive_combine_row(png, reinterpret_cast<png_bytep>(rows.m_whole->row(std::int32_t(y)).data()),
                                            row);
            if (pass == lastPass(rows.width(), rows.height()) && y + 1 == static_cast<png_uint_32>(rows.height()))
                rows.m_complete = true;
            return;
        }
        if (row == nullptr || rows.m_received >= rows.height())
            return;
        ++rows.m_received;
        const std::size_t at = rows.m_queued.size();
        rows.m_queued.resize(at + width);
        std::memcpy(rows.m_queued.data() + at, row, 4 * width);
        ++rows.m_queuedRows;
    }

    // The last Adam7 pass that holds any pixel of a picture this size.
    static int lastPass(std::int32_t width, std::int32_t height)
    {
        for (int pass = 6; pass > 0; --pass)
            if (PNG_PASS_COLS(png_uint_32(width), pass) > 0 && PNG_PASS_ROWS(png_uint_32(height), pass) > 0)
                return pass;
        return 0;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    std::uint64_t m_chunkLeft = 0; // bytes of the chunk being handed over
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_failureSet = false;
    bool m_started = false;
    bool m_interlaced = false;
    bool m_complete = false;
    std::optional<Picture> m_whole;
    // Rows inflated from the last piece and not yet read.
    std::vector<std::uint32_t> m_queued;
    std::int32_t m_queuedRows = 0;
    std::int32_t m_nextQueued = 0;
    std::int32_t m_received = 0;
};

} // namespace

bool hasPngSignature(std::span<const std::uint8_t> bytes) noexcept
{
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::optional<PictureOpen> openPng(std::span<const std::uint8_t> bytes)
{
    if (!hasPngSignature(bytes))
        return std::nullopt;
    return PngRows::open(bytes);
}

} // namespace core
