#include "core/pictures/jpeg_rows.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace core {
namespace {

// Why a decode stopped early, filled in before the jump out of libjpeg, and
// how far the scans have got.
struct Escape {
    std::jmp_buf target;
    PictureError error = PictureError::NotAPicture;
    char reason[JMSG_LENGTH_MAX] = {};
    int scan = 0;
    std::int64_t blocksScanned = 0;
};

Escape& escapeOf(j_common_ptr info)
{
    return *static_cast<Escape*>(info->client_data);
}

void refuseSize(Escape& escape, const jpeg_decompress_struct& info)
{
    escape.error = PictureError::TooLarge;
    std::snprintf(escape.reason, JMSG_LENGTH_MAX, "picture of %u x %u pixels is too large", info.image_width,
                  info.image_height);
}

[[noreturn]] void escapeOnError(j_common_ptr info)
{
    Escape& escape = escapeOf(info);
    // libjpeg's own limit on a side (65500) is one more size limit.
    if (info->err->msg_code == JERR_IMAGE_TOO_BIG)
        refuseSize(escape, *reinterpret_cast<j_decompress_ptr>(info));
    else
        (*info->err->format_message)(info, escape.reason);
    std::longjmp(escape.target, 1);
}

// libjpeg calls it once a scan's header is read and before each row of
// blocks it decodes, so a scan is counted, whole, before any of its work is
// done: a file of empty scans is refused before they add up to seconds.
void limitScans(j_common_ptr info)
{
    const jpeg_decompress_struct& d = *reinterpret_cast<j_decompress_ptr>(info);
    Escape& escape = escapeOf(info);
    if (d.input_scan_number == escape.scan)
        return;
    escape.scan = d.input_scan_number;
    for (int c = 0; c < d.comps_in_scan && c < MAX_COMPS_IN_SCAN; ++c)
        escape.blocksScanned +=
            std::int64_t{d.cur_comp_info[c]->width_in_blocks} * d.cur_comp_info[c]->height_in_blocks;
    if (d.input_scan_number > kMaxJpegScans)
        std::snprintf(escape.reason, JMSG_LENGTH_MAX, "a JPEG of more than %d scans", kMaxJpegScans);
    else if (escape.blocksScanned > kMaxJpegScanBlocks)
        std::snprintf(escape.reason, JMSG_LENGTH_MAX, "a JPEG of %d scans of %u x %u pixels is too much work",
                      d.input_scan_number, d.image_width, d.image_height);
    else
        return;
    std::longjmp(escape.target, 1);
}

// The reason a cut PNG gives, so a cut picture reads alike whatever its format.
constexpr const char* kCutShort = "the file ends before the picture does";

// libjpeg only warns where the data runs out and makes up the rest as grey;
// a picture with made-up rows is a failure, not a success. Other warnings
// (stray bytes before a marker, which encoders do leave) are let pass.
void failWhenCutShort(j_common_ptr info, int level)
{
    const int code = info->err->msg_code;
    if (level >= 0 || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER))
        return;
    Escape& escape = escapeOf(info);
    std::snprintf(escape.reason, JMSG_LENGTH_MAX, "%s", kCutShort);
    std::longjmp(escape.target, 1);
}

// Adobe's inverted CMYK, the way Qt's reader turns it into RGB.
void cmykToRgb32(const JSAMPLE* cmyk, std::span<std::uint32_t> out)
{
    for (std::uint32_t& pixel : out) {
        const std::uint32_t k = cmyk[3];
        pixel = 0xFF000000u | (k * cmyk[0] / 255) << 16 | (k * cmyk[1] / 255) << 8 | (k * cmyk[2] / 255);
        cmyk += 4;
    }
}

class JpegRows final : public PictureRows {
public:
    // libjpeg keeps pointers to the error manager and the escape: the
    // decoder never moves once made.
    static PictureOpen open(std::span<const std::uint8_t> bytes)
    {
        std::unique_ptr<JpegRows> rows(new JpegRows());
        if (!rows->start(bytes))
            return PictureFailure{rows->m_escape.error, rows->m_escape.reason};
        rows->setShape(static_cast<std::int32_t>(rows->m_info.output_width),
                       static_cast<std::int32_t>(rows->m_info.output_height), false);
        if (rows->m_info.out_color_space == JCS_CMYK)
            rows->m_cmykRow.resize(std::size_t{4} * rows->m_info.output_width);
        return std::unique_ptr<PictureRows>(std::move(rows));
    }

    ~JpegRows() override { jpeg_destroy_decompress(&m_info); }

protected:
    bool decodeRow(std::span<std::uint32_t> row) override
    {
        if (setjmp(m_escape.target)) {
            m_failure = {m_escape.error, m_escape.reason};
            return false;
        }
        const bool cmyk = m_info.out_color_space == JCS_CMYK;
        JSAMPROW into = cmyk ? m_cmykRow.data() : reinterpret_cast<JSAMPROW>(row.data());
        jpeg_read_scanlines(&m_info, &into, 1);
        if (cmyk)
            cmykToRgb32(into, row);
        // The rows are complete: whatever follows the last scan is not read.
        return true;
    }

private:
    JpegRows()
    {
        m_info.err = jpeg_std_error(&m_errors);
        m_errors.error_exit = escapeOnError;
        m_errors.emit_message = failWhenCutShort;
        jpeg_create_decompress(&m_info);
        m_info.client_data = &m_escape;
        m_progress.progress_monitor = limitScans;
        m_info.progress = &m_progress;
    }

    // Reads the header, checks it and starts the decompression (a
    // progressive file's scans are all read here). Only plain C data lives
    // in this frame across setjmp.
    bool start(std::span<const std::uint8_t> bytes)
    {
        if (setjmp(m_escape.target))
            return false;
        jpeg_mem_src(&m_info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&m_info, TRUE);
        if (!withinPictureLimits(m_info.image_width, m_info.image_height)) {
            refuseSize(m_escape, m_info);
            return false;
        }
        switch (m_info.jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB:
            // BGRX in memory is 0xFFRRGGBB on a little-endian machine.
            m_info.out_color_space = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? JCS_EXT_BGRX : JCS_EXT_XRGB;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            m_info.out_color_space = JCS_CMYK;
            break;
        default:
            std::snprintf(m_escape.reason, JMSG_LENGTH_MAX, "a JPEG of %d colour components", m_info.num_components);
            return false;
        }
        jpeg_start_decompress(&m_info);
        return true;
    }

    jpeg_decompress_struct m_info{};
    jpeg_error_mgr m_errors{};
    jpeg_progress_mgr m_progress{};
    Escape m_escape;
    std::vector<JSAMPLE> m_cmykRow;
};

} // namespace

bool hasJpegSignature(std::span<const std::uint8_t> bytes) noexcept
{
    return bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<PictureOpen> openJpeg(std::span<const std::uint8_t> bytes)
{
    if (!hasJpegSignature(bytes))
        return std::nullopt;
    return JpegRows::open(bytes);
}

} // namespace core
