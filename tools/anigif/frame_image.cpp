/*
 * Writes a render surface to an image file in one of three forms: PNG through libpng, binary PPM
 * with each pixel's blue-green-red bytes turned into red-green-blue, or binary PGM of the raw
 * 8-bit values. Each public function goes through writeImage, which opens an OutputFile, runs the
 * given encoder on it and calls commit only if the encoder returned true. Rows go out one at a
 * time straight from the surface; the PPM path reuses a single line buffer for the reordering.
 */
#include "tools/anigif/frame_image.h"

#include "core/files/posix_file.h"

#include <csetjmp>
#include <vector>

#include <png.h>

namespace vexmoro {
namespace {

using core::OutputFile;

// libpng's write callback; the io pointer is the OutputFile that writePng registered.
void writeToFile(png_structp png, png_bytep data, png_size_t size)
{
    static_cast<OutputFile*>(png_get_io_ptr(png))->write(data, size);
}

// libpng calls this to flush; the file is finished by commit in writeImage instead.
void flushNothing(png_structp) {}

// A libpng error handler must not return: this one jumps back to the setjmp in encodePng, which
// then returns false.
[[noreturn]] void escapeOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings print nothing.
void ignoreWarning(png_structp, png_const_charp) {}

// False on any libpng error. Only plain C data lives in this frame between
// setjmp and longjmp.
bool encodePng(png_structp png, png_infop info, const anigif::Surface& surface)
{
    // setjmp returns nonzero only when escapeOnError jumps back here.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width()), static_cast<png_uint_32>(surface.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png); // a 24-bit surface row holds blue, green, red
    for (std::int32_t y = 0; y < surface.height(); ++y)
        png_write_row(png, surface.row(y));
    png_write_end(png, nullptr);
    return true;
}

bool writePng(const anigif::Surface& surface, OutputFile& file)
{
    // escapeOnError and ignoreWarning take the place of libpng's default error and warning
    // handlers.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, escapeOnError, ignoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool written = false;
    // If the info struct could not be made, nothing is encoded and written stays false.
    if (info) {
        png_set_write_fn(png, &file, writeToFile, flushNothing);
        written = encodePng(png, info, surface);
    }
    // Frees both structs on every path, whether encoding failed or the info struct was never made.
    png_destroy_write_struct(&png, &info);
    return written;
}

// A binary PNM of the surface: its header, then each row from the top as
// writeRow(row) puts it in the file; false from writeRow stops the rows.
template <class WriteRow> void writePnm(const anigif::Surface& surface, OutputFile& file, char magic, WriteRow writeRow)
{
    // Magic '6' and a 3 x 2 surface give "P6\n3 2\n255\n".
    const std::string header = std::string("P") + magic + "\n" + std::to_string(surface.width()) + ' '
                               + std::to_string(surface.height()) + "\n255\n";
    file.write(header.data(), header.size());
    // Stops at the first row that writeRow refuses.
    for (std::int32_t y = 0; y < surface.height(); ++y)
        if (!writeRow(surface.row(y)))
            return;
}

template <class Encode> std::optional<std::string> writeImage(const std::string& fileName, Encode encode)
{
    OutputFile file(fileName);
    if (auto failure = file.open())
        return failure;
    // Any false from encode gives this message; both PNM lambdas return true.
    if (!encode(file))
        return "the PNG encoder failed";
    // An empty result from commit means the file was written.
    return file.commit();
}

} // namespace

std::optional<std::string> writeFrameImage(const anigif::Surface& surface, const std::string& fileName,
                                           ImageFormat format)
{
    if (format == ImageFormat::Png)
        return writeImage(fileName, [&](OutputFile& file) { return writePng(surface, file); });
    return writeImage(fileName, [&](OutputFile& file) {
        // Three bytes per pixel, one buffer for every row.
        std::vector<std::uint8_t> line(3 * static_cast<std::size_t>(surface.width()));
        writePnm(surface, file, '6', [&](const std::uint8_t* row) {
            // Blue, green, red in the surface; red first in the file.
            for (std::size_t i = 0; i < line.size(); i += 3) {
                line[i] = row[i + 2];
                line[i + 1] = row[i + 1];
                line[i + 2] = row[i];
            }
            return file.write(line.data(), line.size());
        });
        return true;
    });
}

std::optional<std::string> writeIndexImage(const anigif::Surface& surface, const std::string& fileName)
{
    return writeImage(fileName, [&](OutputFile& file) {
        writePnm(surface, file, '5',
                 [&](const std::uint8_t* row) { return file.write(row, static_cast<std::size_t>(surface.width())); });
        return true;
    });
}

} // namespace vexmoro
