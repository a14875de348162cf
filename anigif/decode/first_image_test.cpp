/*
 * Builds small GIFs with the test GifWriter and checks what findFirstImage reports for them: the
 * transparency fields taken from graphic controls, the screen, tables and data positions of the
 * first image, and the failure kind for damaged or image-less input. Every file starts from the
 * same 4 x 2 screen with a 4-entry global table, so the byte offsets used to cut files short line
 * up across cases.
 */
#include "anigif/decode/first_image.h"

#include "anigif/test_support/test_gif_writer.h"

#include <gtest/gtest.h>

namespace anigif {
namespace {

using test::Bytes;
using test::GifWriter;

// A 4 x 2 screen with a 4-colour global table; an image at (1, 0) of 2 x 2.
GifWriter screen()
{
    GifWriter w;
    // Flags 0x81 set the global table bit with size bits 1, giving 2^(1+1) = 4 entries; the
    // mixed-case signature checks that letter case is not significant.
    w.header(4, 2, 0x81, "gif89A").table(4);
    return w;
}

Bytes withImage(GifWriter w)
{
    return w.image(1, 0, 2, 2).trailer().bytes();
}

// Without it, a graphic control of block size 3 would lend its bytes (and
// the next block's) to the transparency fields.
TEST(FindFirstImage, GraphicControlTooShortToHoldItsFieldsIsNotRead)
{
    struct Case {
        const char* name;
        Bytes gif;
        bool transparent;
        std::uint8_t index;
    };
    // In the raw controls, the bytes after the size are the packed field (0x01 sets transparency),
    // two delay bytes, the index, then the terminator; the size 3 control has no index byte. In
    // the last case the later control's values win.
    const Case cases[] = {
        {"block size 4", withImage(screen().raw({0x21, 0xF9, 4, 0x01, 0, 0, 3, 0})), true, 3},
        {"block size 3", withImage(screen().raw({0x21, 0xF9, 3, 0x01, 0, 0, 0})), false, 0},
        {"the later of two controls", withImage(screen().graphicControl(0, 0, 2).graphicControl(0, 0)), false, 0},
    };
    for (const Case& c : cases) {
        const auto found = findFirstImage(c.gif);
        ASSERT_TRUE(std::holds_alternative<FirstImage>(found)) << c.name;
        const FirstImage& image = std::get<FirstImage>(found);
        EXPECT_EQ(image.hasTransparency, c.transparent) << c.name;
        EXPECT_EQ(image.transIndex, c.index) << c.name;
    }
}

TEST(FindFirstImage, GivesTheScreenTheTablesAndWhereTheDataStarts)
{
    // Two stray zero bytes and a comment extension before the image check that both are skipped.
    const Bytes gif = withImage(screen().raw({0, 0}).comment("x"));
    const auto found = findFirstImage(gif);
    ASSERT_TRUE(std::holds_alternative<FirstImage>(found));
    const FirstImage& image = std::get<FirstImage>(found);
    EXPECT_EQ(image.screen.width, 4);
    EXPECT_EQ(image.screen.height, 2);
    EXPECT_EQ(image.rect.left, 1);
    EXPECT_EQ(image.rect.width, 2);
    EXPECT_EQ(image.imageColors().size(), 4u);
    EXPECT_EQ(image.imageColors()[3], 0x03FC07);
    EXPECT_EQ(image.block.front(), gif::kImageSeparator);
    // With no local table, the 10-byte descriptor plus the code size byte separate the block start
    // from the sub-blocks.
    EXPECT_EQ(image.block.size() - image.subBlocks.size(), 11u); // descriptor and the code size byte
    EXPECT_EQ(image.minCodeSize, 2);
}

TEST(FindFirstImage, SaysWhyThereIsNoImage)
{
    const Bytes whole = withImage(screen());
    struct Case {
        const char* name;
        Bytes gif;
        FirstImageFailure why;
    };
    // The 13-byte head is cut at 9; 20 falls inside the 12-byte table that ends at 25; 35 ends
    // just after the 10-byte image descriptor. A "GIF88a" signature is not accepted, and a trailer
    // is not an image separator.
    const Case cases[] = {
        {"no signature", Bytes{'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0}, FirstImageFailure::NotAGif},
        {"cut in the screen descriptor", Bytes(whole.begin(), whole.begin() + 9), FirstImageFailure::CutShort},
        {"cut in the global table", Bytes(whole.begin(), whole.begin() + 20), FirstImageFailure::CutShort},
        {"cut before the code size", Bytes(whole.begin(), whole.begin() + 35), FirstImageFailure::CutShort},
        {"trailer before an image", screen().trailer().bytes(), FirstImageFailure::NoImage},
    };
    for (const Case& c : cases) {
        const auto found = findFirstImage(c.gif);
        ASSERT_TRUE(std::holds_alternative<FirstImageFailure>(found)) << c.name;
        EXPECT_EQ(std::get<FirstImageFailure>(found), c.why) << c.name;
    }
}

} // namespace
} // namespace anigif
