#include "platform/pictures/jpeg_reader.h"

#include "anigif/decode/zeroed_buffer.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace platform {
namespace {

// Why a decode stopped early, filled in before the jump out of libjpeg, and
// how far the scans have got.
struct Escape {
    std::jmp_buf target;
    PictureError error = PictureError::NotAPicture;
    char reason[JMSG_LENGTH_MAX] = {};
    int scan = 0;
    JDIMENSION row = 0;
    qint64 pixelsScanned = 0;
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

// libjpeg calls it at least once for each row of blocks of every scan, so
// it stops a file of empty scans before they add up to seconds.
void limitScans(j_common_ptr info)
{
    const jpeg_decompress_struct& d = *reinterpret_cast<j_decompress_ptr>(info);
    Escape& escape = escapeOf(info);
    if (d.input_scan_number == escape.scan && d.input_iMCU_row == escape.row)
        return;
    escape.scan = d.input_scan_number;
    escape.row = d.input_iMCU_row;
    escape.pixelsScanned += qint64{d.image_width} * DCTSIZE * d.max_v_samp_factor;
    if (d.input_scan_number > kMaxJpegScans)
        std::snprintf(escape.reason, JMSG_LENGTH_MAX, "a JPEG of more than %d scans", kMaxJpegScans);
    else if (escape.pixelsScanned > kMaxJpegScanPixels)
        std::snprintf(escape.reason, JMSG_LENGTH_MAX, "a JPEG of %d scans of %u x %u pixels is too much work",
                      d.input_scan_number, d.image_width, d.image_height);
    else
        return;
    std::longjmp(escape.target, 1);
}

// A cut file decodes as far as it goes, the rest grey, as Qt's reader does.
void ignoreMessage(j_common_ptr, int) {}

bool hasJpegSignature(const QByteArray& bytes)
{
    return bytes.size() > 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

// Adobe's inverted CMYK, the way Qt's reader turns it into RGB.
void cmykToRgb32(const JSAMPLE* cmyk, std::uint32_t width, QRgb* out)
{
    for (std::uint32_t x = 0; x < width; ++x, cmyk += 4) {
        const int k = cmyk[3];
        out[x] = qRgb(k * cmyk[0] / 255, k * cmyk[1] / 255, k * cmyk[2] / 255);
    }
}

// A picture on fresh pages, which libjpeg's rows fill once: a large one
// comes in huge pages, thousands of page faults fewer than from the heap.
// Null when there is no memory for it.
QImage newRgb32Image(JDIMENSION width, JDIMENSION height)
{
    const std::size_t stride = std::size_t{4} * width;
    std::unique_ptr<anigif::ZeroedBuffer> pixels(new (std::nothrow) anigif::ZeroedBuffer(stride * height));
    if (!pixels || pixels->empty())
        return QImage();
    QImage image(pixels->data(), int(width), int(height), qsizetype(stride), QImage::Format_RGB32,
                 [](void* buffer) { delete static_cast<anigif::ZeroedBuffer*>(buffer); }, pixels.get());
    if (!image.isNull())
        pixels.release(); // the picture frees it with its last copy
    return image;
}

// Decodes into image; false with escape filled in on any stop. Only plain C
// data and objects made before setjmp live in this frame.
bool decode(jpeg_decompress_struct& info, Escape& escape, const QByteArray& bytes, QImage& image,
            std::vector<JSAMPLE>& cmykRow)
{
    if (setjmp(escape.target))
        return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!withinPictureLimits(info.image_width, info.image_height)) {
        refuseSize(escape, info);
        return false;
    }
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        // BGRX in memory is QImage's RGB32 on a little-endian machine.
        info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info.out_color_space = JCS_CMYK;
        break;
    default:
        std::snprintf(escape.reason, JMSG_LENGTH_MAX, "a JPEG of %d colour components", info.num_components);
        return false;
    }
    jpeg_start_decompress(&info);
    image = newRgb32Image(info.output_width, info.output_height);
    if (image.isNull()) {
        escape.error = PictureError::TooLarge;
        std::snprintf(escape.reason, JMSG_LENGTH_MAX, "no memory for the picture");
        return false;
    }
    const bool cmyk = info.out_color_space == JCS_CMYK;
    if (cmyk)
        cmykRow.resize(std::size_t{4} * info.output_width);
    while (info.output_scanline < info.output_height) {
        uchar* line = image.scanLine(int(info.output_scanline));
        JSAMPROW row = cmyk ? cmykRow.data() : line;
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            cmykToRgb32(row, info.output_width, reinterpret_cast<QRgb*>(line));
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

std::optional<PictureLoad> readJpeg(const QByteArray& bytes)
{
    if (!hasJpegSignature(bytes))
        return std::nullopt;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    Escape escape;
    info.err = jpeg_std_error(&errors);
    errors.error_exit = escapeOnError;
    errors.emit_message = ignoreMessage;
    jpeg_create_decompress(&info);
    info.client_data = &escape;
    progress.progress_monitor = limitScans;
    info.progress = &progress;
    QImage image;
    std::vector<JSAMPLE> cmykRow;
    const bool decoded = decode(info, escape, bytes, image, cmykRow);
    jpeg_destroy_decompress(&info);
    if (!decoded)
        return PictureLoad{QImage(), escape.error, QString::fromLatin1(escape.reason)};
    return PictureLoad{std::move(image), PictureError::None, {}};
}

} // namespace platform
