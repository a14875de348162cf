#include "core/pictures/picture_decoder.h"
#include "core/pictures/picture_module.h"
#include "core/pictures/png_rows.h"
#include "platform/pictures/picture_file.h"
#include "platform/pictures/qt_picture_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <zlib.h>

namespace platform {

using core::kMaxPngChunkBytes;
using core::kWhiteBackground;
using core::Picture;
using core::PictureError;
using core::PictureFailure;
using core::readPicture;
using core::readWithQtModule;
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::span<const std::uint8_t> span(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// What Qt's own reader makes of the bytes: the picture loader before it had
// readers of its own.
QImage qtReads(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    return reader.read();
}

// Empty when both are the same pixels; otherwise where they first differ.
// (QImage's own comparison counts the colour space a PNG names too.)
std::string pixelDifference(const QImage& ours, const QImage& theirs)
{
    if (ours.size() != theirs.size())
        return "sizes differ";
    const QImage a = ours.convertToFormat(QImage::Format_RGB32), b = theirs.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("at %1,%2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16)
                    .toStdString();
    return {};
}

QStringList kinds()
{
    return QDir(QStringLiteral(VEXMORO_TESTDATA_DIR "/kinds")).entryList(QDir::Files, QDir::Name);
}

QString kindPath(const QString& name)
{
    return QStringLiteral(VEXMORO_TESTDATA_DIR "/kinds/") + name;
}

// No opaque picture may change by a byte now that JPEG, PNG and GIF have
// readers of their own: every kind (8 and 16 bits, palette, grey, interlaced,
// progressive, CMYK, EXIF orientation kept as stored, BMP, ICO, XPM, ...)
// comes out as Qt's readers gave it.
TEST(PictureDecoder, OpaquePicturesOfEveryKindAreAsQtReadThem)
{
    ASSERT_GE(kinds().size(), 25);
    for (const QString& kind : kinds()) {
        const QByteArray bytes = fileBytes(kindPath(kind));
        const PictureLoad ours = decodePicture(bytes);
        ASSERT_TRUE(ours.ok()) << kind.toStdString() << ": " << ours.reason.toStdString();
        const QImage theirs = qtReads(bytes);
        ASSERT_FALSE(theirs.isNull()) << kind.toStdString();
        EXPECT_EQ(pixelDifference(ours.picture, theirs), "") << kind.toStdString();
    }
}

// The converter reads other formats through the module, the window through
// Qt linked in: one picture either way.
TEST(PictureDecoder, TheModuleReadsAsTheLinkedReaderDoes)
{
    for (const QString& kind : kinds()) {
        const QByteArray bytes = fileBytes(kindPath(kind));
        auto linked = readPicture(span(bytes), kWhiteBackground, readWithQt);
        auto loaded = readPicture(span(bytes), kWhiteBackground, readWithQtModule);
        ASSERT_TRUE(std::holds_alternative<Picture>(linked)) << kind.toStdString();
        ASSERT_TRUE(std::holds_alternative<Picture>(loaded))
            << kind.toStdString() << ": " << std::get<PictureFailure>(loaded).reason;
        const Picture& a = std::get<Picture>(linked);
        const Picture& b = std::get<Picture>(loaded);
        ASSERT_EQ(a.pixels.size(), b.pixels.size()) << kind.toStdString();
        EXPECT_EQ(std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size()), 0) << kind.toStdString();
    }
}

// The same picture composed over a background by another road: Qt's reading
// of the bytes, unpremultiplied, blended in floating point and rounded.
QImage composedIndependently(const QByteArray& bytes, QRgb background)
{
    const QImage argb = qtReads(bytes).convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            const double a = qAlpha(p) / 255.0;
            const auto mix = [&](int c, int b) { return int(std::lround(c * a + b * (1 - a))); };
            out.setPixel(x, y,
                         qRgb(mix(qRed(p), qRed(background)), mix(qGreen(p), qGreen(background)),
                              mix(qBlue(p), qBlue(background))));
        }
    return out;
}

QImage alphaPicture(QImage::Format format, int alphaOf(int x, int y))
{
    QImage image(17, 9, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 15, 255 - y * 25, (x * y * 7) % 256, alphaOf(x, y)));
    return image.convertToFormat(format);
}

// A transparent picture turned black in the art: it is composed over the
// picture box's background as it loads (white in the converter), partly
// transparent pixels blended, and an opaque one left alone.
TEST(PictureDecoder, ComposesTransparentPicturesOverTheBackground)
{
    const auto clear = [](int, int) { return 0; };
    const auto half = [](int, int) { return 128; };
    const auto gradient = [](int x, int y) { return (x * 16 + y * 3) % 256; };
    const auto opaque = [](int, int) { return 255; };
    // A 4 x 3 screen, its 2 x 1 image at (1, 1) with index 0 transparent: the
    // uncovered screen and index 0 are clear, index 1 green.
    const QByteArray transparentGif("GIF89a\x04\x00\x03\x00\x81\x02\x00"
                                    "\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF"
                                    "\x21\xF9\x04\x01\x00\x00\x00\x00"
                                    "\x2C\x01\x00\x01\x00\x02\x00\x01\x00\x00"
                                    "\x02\x02\x44\x0A\x00\x3B",
                                    46);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"fully clear", encoded(alphaPicture(QImage::Format_ARGB32, clear), "PNG")},
        {"half", encoded(alphaPicture(QImage::Format_ARGB32, half), "PNG")},
        {"gradient", encoded(alphaPicture(QImage::Format_ARGB32, gradient), "PNG")},
        {"gradient, 16 bits", encoded(alphaPicture(QImage::Format_RGBA64, gradient), "PNG")},
        {"palette with transparent entries",
         encoded(alphaPicture(QImage::Format_ARGB32, gradient).convertToFormat(QImage::Format_Indexed8), "PNG")},
        {"grey with alpha", fileBytes(QStringLiteral(VEXMORO_TESTDATA_DIR "/alpha-grey.png"))},
        {"GIF with a transparent index", transparentGif},
        {"opaque with an alpha channel", encoded(alphaPicture(QImage::Format_ARGB32, opaque), "PNG")},
        {"XPM with a clear colour", encoded(alphaPicture(QImage::Format_ARGB32, gradient)
                                                .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdAlphaDither),
                                            "XPM")},
    };
    for (const QRgb background : {qRgb(255, 255, 255), qRgb(212, 208, 200)}) {
        for (const Case& c : cases) {
            ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
            const PictureLoad load = decodePicture(c.bytes, background);
            ASSERT_TRUE(load.ok()) << c.name << ": " << load.reason.toStdString();
            EXPECT_EQ(pixelDifference(load.picture, composedIndependently(c.bytes, background)), "")
                << c.name << " over " << std::hex << background;
        }
    }
    const PictureLoad unchanged = decodePicture(cases[7].bytes, qRgb(1, 2, 3));
    EXPECT_EQ(pixelDifference(unchanged.picture, qtReads(cases[7].bytes)), "");
}

// A GIF is read by our own decoder now; at every edge where Qt's reader had
// an answer of its own (see testdata/gifs/make-gifs.py) the picture is what
// Qt gave, composed over the background. (Two more edges, a background
// index with only a local table and no colour table at all, gave
// uninitialised colours in Qt and have none to match.)
TEST(PictureDecoder, GifsAreAsQtReadTheirFirstImage)
{
    const QDir gifs(QStringLiteral(VEXMORO_TESTDATA_DIR "/gifs"));
    const QStringList names = gifs.entryList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 11);
    for (const QString& name : names) {
        const QByteArray bytes = fileBytes(gifs.filePath(name));
        const PictureLoad load = decodePicture(bytes);
        ASSERT_TRUE(load.ok()) << name.toStdString() << ": " << load.reason.toStdString();
        EXPECT_EQ(pixelDifference(load.picture, composedIndependently(bytes, kPictureBackground)), "")
            << name.toStdString();
    }
}

std::uint32_t crc(const QByteArray& typeAndData)
{
    return static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), static_cast<uInt>(typeAndData.size())));
}

QByteArray bigEndian(std::uint32_t v)
{
    return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
}

// A chunk; length, when given, is what the chunk claims instead of its size.
QByteArray chunk(const char* type, const QByteArray& data, std::optional<std::uint32_t> length = std::nullopt)
{
    const QByteArray body = QByteArray(type, 4) + data;
    return bigEndian(length.value_or(std::uint32_t(data.size()))) + body + bigEndian(crc(body));
}

QByteArray deflated(const QByteArray& raw, int flush, z_stream& z)
{
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = static_cast<uInt>(raw.size());
    char buffer[65536];
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        deflate(&z, flush);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
    } while (z.avail_out == 0);
    return out;
}

const QByteArray kSignature("\x89PNG\r\n\x1A\n", 8);

QByteArray header(std::uint32_t width, std::uint32_t height, bool interlaced = false)
{
    return chunk("IHDR",
                 bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00", 4) + char(interlaced ? 1 : 0));
}

// A 16 x 16 RGB picture whose image data goes on inflating to `mebibytes`
// more of zeros after its rows: a megabyte of zeros deflates to about a
// kilobyte, and after a full flush the same bytes may follow again.
QByteArray inflationBomb(int mebibytes, bool interlaced)
{
    QByteArray raw;
    // 16 rows of 48 bytes, or the seven Adam7 passes of a 16 x 16 picture.
    const int rows[] = {2, 2, 2, 4, 4, 8, 8}, columns[] = {2, 2, 4, 4, 8, 8, 16};
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass)
        for (int y = 0; y < (interlaced ? rows[pass] : 16); ++y)
            raw += QByteArray(1, '\0') + QByteArray(3 * (interlaced ? columns[pass] : 16), '\x60');
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray data = deflated(raw, Z_FULL_FLUSH, z);
    const QByteArray zeros = deflated(QByteArray(1 << 20, '\0'), Z_FULL_FLUSH, z);
    for (int i = 0; i < mebibytes; ++i)
        data += zeros;
    data += deflated(QByteArray(), Z_FINISH, z);
    deflateEnd(&z);
    QByteArray png = kSignature + header(16, 16, interlaced);
    for (qsizetype at = 0; at < data.size(); at += 1 << 20)
        png += chunk("IDAT", data.mid(at, 1 << 20));
    return png + chunk("IEND", {});
}

QByteArray smallImageData(int width, int height)
{
    QByteArray raw;
    for (int y = 0; y < height; ++y)
        raw += QByteArray(1, '\0') + QByteArray(3 * width, '\x40');
    z_stream z{};
    deflateInit(&z, 9);
    const QByteArray data = deflated(raw, Z_FINISH, z);
    deflateEnd(&z);
    return chunk("IDAT", data);
}

QByteArray ancillaryBomb(const char* type, const QByteArray& prefix)
{
    z_stream z{};
    deflateInit(&z, 9);
    const QByteArray data = prefix + deflated(QByteArray(16 << 20, '\0'), Z_FINISH, z);
    deflateEnd(&z);
    return kSignature + header(9, 7) + chunk(type, data) + smallImageData(9, 7) + chunk("IEND", {});
}

// Each of these took seconds to minutes and up to 1.7 GB: a few bytes that
// claim a huge chunk, image data that inflates to gigabytes after the rows,
// text and colour profiles that inflate to megabytes. A picture whose rows
// are complete loads; nothing is inflated or allocated past what the picture
// needs.
TEST(PictureDecoder, PngBombsEndAtOnce)
{
    const QByteArray rgb8 = fileBytes(kindPath(QStringLiteral("rgb8.png")));
    struct Case {
        const char* name;
        QByteArray bytes;
        PictureError error;
    };
    const Case cases[] = {
        {"text chunk claiming 1.7 GB",
         kSignature + header(9, 7) + chunk("tEXt", "Comment", 0x6553F100) + smallImageData(9, 7) + chunk("IEND", {}),
         PictureError::NotAPicture},
        {"a text chunk past libpng's cap, stepped over",
         kSignature + header(9, 7) + chunk("tEXt", QByteArray(kMaxPngChunkBytes + 1, 'x')) + smallImageData(9, 7)
             + chunk("IEND", {}),
         PictureError::None},
        {"a length past 2^31",
         kSignature + header(9, 7) + chunk("tEXt", "Comment", 0x80000000u) + smallImageData(9, 7) + chunk("IEND", {}),
         PictureError::NotAPicture},
        {"image data inflating 1 GiB past the rows", inflationBomb(1024, false), PictureError::None},
        {"interlaced, 1 GiB past the rows", inflationBomb(1024, true), PictureError::None},
        {"compressed text of 16 MiB", ancillaryBomb("zTXt", QByteArray("Comment\0\0", 9)), PictureError::None},
        {"colour profile of 16 MiB", ancillaryBomb("iCCP", QByteArray("icc\0\0", 5)), PictureError::None},
        {"header of 40000 x 40000", fileBytes(QStringLiteral(VEXMORO_TESTDATA_DIR "/huge-header.png")),
         PictureError::TooLarge},
        {"width past libpng's own limit", kSignature + header(2000000, 1) + smallImageData(1, 1),
         PictureError::TooLarge},
        {"rows cut short", rgb8.left(rgb8.size() / 2), PictureError::NotAPicture},
    };
    for (const Case& c : cases) {
        const PictureLoad load = decodePicture(c.bytes);
        EXPECT_EQ(load.error, c.error) << c.name << ": " << load.reason.toStdString();
        if (load.ok()) {
            EXPECT_LE(load.picture.width(), 16) << c.name;
        }
    }
}

QByteArray bmpHeader(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
                     std::uint32_t dataSize, int colours)
{
    const auto le32 = [](std::uint32_t v) {
        return QByteArray(1, char(v)) + char(v >> 8) + char(v >> 16) + char(v >> 24);
    };
    const auto le16 = [](std::uint16_t v) { return QByteArray(1, char(v)) + char(v >> 8); };
    const std::uint32_t offset = 14 + 40 + 4 * colours;
    return "BM" + le32(offset + dataSize) + le32(0) + le32(offset) // file header
           + le32(40) + le32(std::uint32_t(width)) + le32(std::uint32_t(height)) + le16(1) + le16(bits)
           + le32(compression) + le32(dataSize) + le32(2835) + le32(2835) + le32(colours) + le32(0);
}

// Qt's BMP reader leaves the pixels a cut file or RLE's skips do not reach as
// they were, and the art changed with the heap's earlier contents: they must
// be the zeros of a fresh image (black).
TEST(PictureDecoder, PixelsABmpDoesNotWriteAreBlack)
{
    QByteArray palette;
    for (int i = 0; i < 4; ++i)
        palette += QByteArray("\x00\x00\x00\x00", 4).replace(0, 3, QByteArray(3, char(i == 0 ? 0 : 0xC0)));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        // 24 bits, 20 x 20, the bottom row only (rows are stored bottom up).
        {"cut after one row", bmpHeader(20, 20, 24, 0, 20 * 60, 0) + QByteArray(60, '\xC0')},
        // RLE8: a run of 4 pixels of index 1, a delta of (10, 10), end of picture.
        {"RLE delta skipping pixels",
         bmpHeader(20, 20, 8, 1, 8, 4) + palette + QByteArray("\x04\x01\x00\x02\x0A\x0A\x00\x01", 8)},
        // RLE8: end of line after 2 pixels, end of picture after the second line.
        {"RLE lines ended early",
         bmpHeader(20, 20, 8, 1, 8, 4) + palette + QByteArray("\x02\x01\x00\x00\x02\x01\x00\x01", 8)},
    };
    for (const Case& c : cases) {
        const PictureLoad load = decodePicture(c.bytes);
        if (!load.ok())
            continue; // refusing is as good as defining them
        int written = 0;
        for (int y = 0; y < load.picture.height(); ++y)
            for (int x = 0; x < load.picture.width(); ++x) {
                const QRgb p = load.picture.pixel(x, y);
                EXPECT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(0xC0, 0xC0, 0xC0))
                    << c.name << " at " << x << "," << y << ": " << std::hex << p;
                written += p != qRgb(0, 0, 0);
            }
        EXPECT_GT(written, 0) << c.name;
    }
}

// Formats read through Qt: a header that claims a huge picture is refused
// from the header, and a cut file ends at once, refused or defined.
TEST(PictureDecoder, OtherFormatsWithHugeSizesOrCutDataEndAtOnce)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool mayLoad;
    };
    const Case cases[] = {
        {"BMP of 30000 x 30000", bmpHeader(30000, 30000, 24, 0, 0, 0), false},
        {"BMP of 100000 x 2", bmpHeader(100000, 2, 24, 0, 0, 0), false},
        {"BMP cut in its header", bmpHeader(20, 20, 24, 0, 1200, 0).left(30), false},
        {"PPM of 40000 x 40000", QByteArray("P6\n40000 40000\n255\n") + QByteArray(30, '\x10'), false},
        {"PGM cut short", QByteArray("P5\n20 20\n255\n") + QByteArray(30, '\x10'), true},
        {"XPM of 30000 x 30000",
         QByteArray("/* XPM */\nstatic char *x[] = {\n\"30000 30000 1 1\",\n\"a c #FF0000\",\n\"aaaa\"};\n"), false},
        {"XBM of 40000 x 40000",
         QByteArray("#define x_width 40000\n#define x_height 40000\nstatic char x_bits[] = {0x00};\n"), false},
        {"ICO claiming 256 x 256 with no data",
         QByteArray("\x00\x00\x01\x00\x01\x00\x00\x00\x00\x00\x01\x00\x20\x00"
                    "\xFF\xFF\xFF\x0F\x16\x00\x00\x00",
                    22),
         false},
    };
    for (const Case& c : cases) {
        const PictureLoad load = decodePicture(c.bytes);
        if (load.ok()) {
            EXPECT_TRUE(c.mayLoad) << c.name;
            EXPECT_LE(qint64(load.picture.width()) * load.picture.height(), 400) << c.name;
        } else {
            EXPECT_TRUE(load.error == PictureError::TooLarge || load.error == PictureError::NotAPicture)
                << c.name << ": " << load.errorNumber();
        }
    }
}

} // namespace
} // namespace platform
