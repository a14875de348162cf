#include "platform/jpeg_reader.h"

#include "platform/picture_file.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

[[noreturn]] void escapeOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// A cut file decodes as far as it goes, the rest grey, as Qt's reader does.
void ignoreMessage(j_common_ptr, int) {}

bool hasJpegSignature(const QByteArray& bytes)
{
    return bytes.size() > 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

// Decodes into image; false on any libjpeg error. Only plain C data lives in
// this frame between setjmp and longjmp.
bool decode(jpeg_decompress_struct& info, ErrorManager& errors, const QByteArray& bytes, QImage& image)
{
    if (setjmp(errors.escape))
        return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB
        && info.jpeg_color_space != JCS_GRAYSCALE)
        return false;
    if (info.image_width > unsigned(kMaxPictureSide) || info.image_height > unsigned(kMaxPictureSide)
        || qint64(info.image_width) * info.image_height > kMaxPicturePixels)
        return false;
    // BGRX in memory is QImage's RGB32 on a little-endian machine.
    info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

std::optional<QImage> readJpeg(const QByteArray& bytes)
{
    if (!hasJpegSignature(bytes))
        return std::nullopt;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = escapeOnError;
    errors.base.emit_message = ignoreMessage;
    jpeg_create_decompress(&info);
    QImage image;
    const bool decoded = decode(info, errors, bytes, image);
    jpeg_destroy_decompress(&info);
    if (!decoded)
        return std::nullopt;
    return image;
}

} // namespace platform
