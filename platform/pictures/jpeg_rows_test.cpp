#include "core/pictures/jpeg_rows.h"
#include "platform/pictures/picture_file.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace platform {

using core::hasJpegSignature;
using core::kMaxJpegScans;
using core::PictureError;
namespace {

// The picture loader's answer for bytes that start as a JPEG, which only the
// JPEG reader gives; nothing for any other bytes.
std::optional<PictureLoad> readJpeg(const QByteArray& bytes)
{
    if (!hasJpegSignature(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size()))))
        return std::nullopt;
    return decodePicture(bytes);
}

QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QImage colourfulPicture()
{
    QImage image(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) % 256));
    return image;
}

// A four-component JPEG made by libjpeg itself, since Qt writes none.
QByteArray fourComponentJpeg(J_COLOR_SPACE stored)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = 37;
    info.image_height = 23;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, stored);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(4 * info.image_width);
    for (unsigned y = 0; y < info.image_height; ++y) {
        for (unsigned x = 0; x < info.image_width; ++x) {
            row[4 * x] = JSAMPLE(x * 7);
            row[4 * x + 1] = JSAMPLE(y * 11);
            row[4 * x + 2] = JSAMPLE(x * y);
            row[4 * x + 3] = JSAMPLE(255 - x * 3);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    return bytes;
}

// A JPEG of one grey component whose Huffman tables have one code, "0",
// meaning a DC difference of 0 and the end of a block: the data is a zero bit
// per block and coefficient band, so every scan passes over every block for
// a few bytes. One scan is a baseline file (two bits a block); more make it
// progressive, the first for the DC values and the rest AC scans ending every
// block at once. withData false leaves the data out, so libjpeg reads past
// the end of each scan.
QByteArray zeroBitJpeg(int width, int height, int scans = 1, bool withData = true)
{
    const bool progressive = scans > 1;
    const auto word = [](int v) { return QByteArray(1, char(v >> 8)) + char(v); }; // big-endian
    const qsizetype blocks = qsizetype((width + 7) / 8) * ((height + 7) / 8);
    const auto data = [&](int bitsPerBlock) {
        return withData ? QByteArray((blocks * bitsPerBlock + 7) / 8, '\0') : QByteArray();
    };
    QByteArray b("\xFF\xD8", 2);                                              // SOI
    b += QByteArray("\xFF\xDB\x00\x43\x00", 5);                               // DQT, length 67, table 0 of 8 bits
    b += QByteArray(64, '\x01');                                              //   every quantiser 1
    b += progressive ? QByteArray("\xFF\xC2", 2) : QByteArray("\xFF\xC0", 2); // SOF2 or SOF0
    b += QByteArray("\x00\x0B\x08", 3);                                       //   length 11, 8-bit samples
    b += word(height) + word(width);
    b += QByteArray("\x01\x01\x11\x00", 4);                  //   one component: id 1, 1 x 1, table 0
    for (const char tableClass : {'\x00', '\x10'}) {         // DHT: DC table 0, then AC table 0
        b += QByteArray("\xFF\xC4\x00\x14", 4) + tableClass; //   length 20
        b += QByteArray("\x01", 1) + QByteArray(15, '\0');   //   one code of length 1 ...
        b += QByteArray(1, '\0');                            //   ... standing for symbol 0
    }
    const QByteArray sos("\xFF\xDA\x00\x08\x01\x01\x00", 7); // SOS, length 8, component 1, tables 0
    if (progressive)
        b += sos + QByteArray("\x00\x00\x00", 3) + data(1); //   the DC coefficients only
    else
        b += sos + QByteArray("\x00\x3F\x00", 3) + data(2); //   DC and end of block
    for (int s = 1; s < scans; ++s)
        b += sos + QByteArray("\x01\x3F\x00", 3) + data(1); //   coefficients 1 to 63: end of block
    return b + QByteArray("\xFF\xD9", 2);                   // EOI
}

// Every JPEG must come out exactly as Qt's reader gives it, or the art of a
// JPEG would depend on which reader had it (a swapped red and blue, or CMYK
// left uninverted, shows here).
TEST(ReadJpeg, GivesTheSamePixelsAsQtsReader)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"YCbCr", encoded(colourfulPicture(), "JPEG")},
        {"grey", encoded(colourfulPicture().convertToFormat(QImage::Format_Grayscale8), "JPEG")},
        {"progressive", encoded(colourfulPicture(), "JPEG", true)},
        {"CMYK", fourComponentJpeg(JCS_CMYK)},
        {"YCCK", fourComponentJpeg(JCS_YCCK)},
    };
    for (const Case& c : cases) {
        const std::optional<PictureLoad> ours = readJpeg(c.bytes);
        ASSERT_TRUE(ours.has_value()) << c.name;
        ASSERT_TRUE(ours->ok()) << c.name << ": " << ours->reason.toStdString();
        const QImage viaQt = QImage::fromData(c.bytes).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(viaQt.isNull()) << c.name;
        EXPECT_EQ(ours->picture, viaQt) << c.name;
    }
}

// A JPEG goes nowhere else: handing a refused one to Qt's reader would undo
// the limits below.
TEST(ReadJpeg, AnswersForEveryJpegAndOnlyForJpegs)
{
    const QByteArray jpeg = encoded(colourfulPicture(), "JPEG");
    struct Case {
        const char* name;
        QByteArray bytes;
        bool isJpeg;
    };
    const Case cases[] = {
        {"a PNG", encoded(colourfulPicture(), "PNG"), false},
        {"empty", QByteArray(), false},
        {"text", QByteArray("not a picture"), false},
        {"only the signature", QByteArray("\xFF\xD8\xFF", 3), false},
        {"header cut short", jpeg.left(40), true},
        {"no frame before the data", QByteArray("\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 12), true},
    };
    for (const Case& c : cases) {
        const std::optional<PictureLoad> load = readJpeg(c.bytes);
        EXPECT_EQ(load.has_value(), c.isJpeg) << c.name;
        if (load) {
            EXPECT_EQ(load->error, PictureError::NotAPicture) << c.name;
            EXPECT_FALSE(load->reason.isEmpty()) << c.name;
        }
    }
}

// libjpeg makes up the rows a cut file lacks as grey and only warns: taken
// as a success, half a photograph converted to art with exit 0. A cut JPEG
// fails with the words a cut PNG gives; a whole one with its data in place
// still loads.
TEST(ReadJpeg, CutDataFailsAsACutPngDoes)
{
    const QByteArray baseline = encoded(colourfulPicture(), "JPEG");
    const QByteArray progressive = encoded(colourfulPicture(), "JPEG", true);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"baseline cut in its data", baseline.left(baseline.size() * 2 / 3), false},
        {"baseline without its end marker", baseline.chopped(2), false},
        {"progressive cut in its scans", progressive.left(progressive.size() * 2 / 3), false},
        {"scans without their data", zeroBitJpeg(64, 64, 3, false), false},
        {"baseline whole", baseline, true},
        {"zero bits in every block", zeroBitJpeg(64, 64, 3), true},
    };
    const PictureLoad cutPng = decodePicture(encoded(colourfulPicture(), "PNG").chopped(40));
    ASSERT_FALSE(cutPng.ok());
    for (const Case& c : cases) {
        const std::optional<PictureLoad> load = readJpeg(c.bytes);
        ASSERT_TRUE(load.has_value()) << c.name;
        EXPECT_EQ(load->ok(), c.loads) << c.name << ": " << load->reason.toStdString();
        if (!c.loads) {
            EXPECT_EQ(load->error, cutPng.error) << c.name;
            EXPECT_EQ(load->reason, cutPng.reason) << c.name;
        }
    }
}

// A few hundred bytes of headers can ask for seconds of work and hundreds of
// megabytes: a size past the limits is refused from the header, before
// anything is allocated (Qt's reader answered 65535 x 65535 with "not a
// picture"), and the scans of a progressive file are counted.
TEST(ReadJpeg, BoundsTheWorkAHeaderAsksFor)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        PictureError error;
        const char* reason;
    };
    const Case cases[] = {
        {"65535 x 65535", zeroBitJpeg(65535, 65535), PictureError::TooLarge, "65535 x 65535"},
        {"one pixel past the pixel limit", zeroBitJpeg(8193, 8192), PictureError::TooLarge, "too large"},
        {"a side past the limit", zeroBitJpeg(32768, 16), PictureError::TooLarge, "too large"},
        {"one scan too many", zeroBitJpeg(64, 64, kMaxJpegScans + 1), PictureError::NotAPicture, "scans"},
        {"three thousand empty scans", zeroBitJpeg(64, 64, 3000), PictureError::NotAPicture, "scans"},
        {"as many scans as allowed", zeroBitJpeg(64, 64, kMaxJpegScans), PictureError::None, ""},
        {"fewer scans, but over a large picture", zeroBitJpeg(8192, 4096, 70), PictureError::NotAPicture, "work"},
    };
    for (const Case& c : cases) {
        const std::optional<PictureLoad> load = readJpeg(c.bytes);
        ASSERT_TRUE(load.has_value()) << c.name;
        EXPECT_EQ(load->error, c.error) << c.name << ": " << load->reason.toStdString();
        EXPECT_TRUE(load->reason.contains(QLatin1String(c.reason))) << c.name << ": " << load->reason.toStdString();
    }
}

} // namespace
} // namespace platform
