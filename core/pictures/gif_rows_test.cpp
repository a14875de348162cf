#include "core/pictures/gif_rows.h"

#include "anigif/test_support/test_gif_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace core {
namespace {

using anigif::test::Bytes;
using anigif::test::GifWriter;
using Pixels = std::vector<std::uint32_t>;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Entry i of GifWriter::table() as an opaque pixel.
constexpr std::uint32_t entry(std::uint32_t i)
{
    return kBlack | i << 16 | (255 - i) << 8 | 7;
}

Pixels pixelsOf(const Bytes& gif)
{
    std::optional<PictureOpen> open = openGif(gif);
    if (!open || !std::holds_alternative<std::unique_ptr<PictureRows>>(*open))
        return {};
    PictureRows& rows = *std::get<std::unique_ptr<PictureRows>>(*open);
    Pixels pixels(static_cast<std::size_t>(rows.width()) * static_cast<std::size_t>(rows.height()));
    for (std::int32_t y = 0; y < rows.height(); ++y)
        rows.readRow(std::span(pixels).subspan(static_cast<std::size_t>(y * rows.width()),
                                               static_cast<std::size_t>(rows.width())));
    return pixels;
}

// The control refuses an image without any colour table; a picture shows
// it, every index white, as the window always showed it.
TEST(GifRows, AnImageWithoutAnyColourTableIsWhite)
{
    const Bytes plain = GifWriter().header(2, 1).image(0, 0, 2, 1, 1).trailer().bytes();
    const Bytes transparent = GifWriter().header(2, 1).graphicControl(0, 0, 1).image(0, 0, 2, 1, 1).trailer().bytes();
    EXPECT_EQ(pixelsOf(plain), (Pixels{kWhite, kWhite}));
    EXPECT_EQ(pixelsOf(transparent), (Pixels{0, 0}));
}

// The control's frame keeps index 0 where the data stops; a picture is black
// there, and interlaced rows the data did reach still land in their places.
TEST(GifRows, PixelsTheDataDoesNotReachAreBlackNotIndexZero)
{
    struct Case {
        const char* name;
        std::uint8_t flags;
        Pixels expected;
    };
    const Case cases[] = {
        {"in order", 0, {entry(0), entry(1), entry(2), entry(3), entry(0), kBlack, kBlack, kBlack}},
        // Data order: rows 0, 2, 1, 3.
        {"interlaced",
         anigif::gif::kInterlaceFlag,
         {entry(0), entry(1), entry(0), kBlack, entry(2), entry(3), kBlack, kBlack}},
    };
    const Bytes indices{0, 1, 2, 3, 0}; // five of the eight, then the end code
    for (const Case& c : cases) {
        GifWriter w;
        w.header(2, 4, 0x81)
            .table(4)
            .descriptor(0, 0, 2, 4, c.flags)
            .raw(anigif::test::imageData(indices, 2))
            .trailer();
        EXPECT_EQ(pixelsOf(w.bytes()), c.expected) << c.name;
    }
}

} // namespace
} // namespace core
