/*
 * Checks PictureBox through its surface pixels: sizing to a picture, the empty picture, Cls wiping
 * outlines and outline clipping. Each box is a child of a parent widget that is never shown, and
 * outlines are compared as text maps.
 */
#include "main/picture_box.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace vexmoro {
namespace {

constexpr QRgb kBlue = 0xFF0000FFu;

QImage filled(int w, int h, QRgb colour)
{
    // RGB32 is the format the box stores, so setPicture keeps the image as given.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The surface drawn as rows of '.' and 'B' (blue).
std::string blueMap(const QImage& surface)
{
    std::string map;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x)
            map += surface.pixel(x, y) == kBlue ? 'B' : '.';
        map += '\n';
    }
    return map;
}

TEST(PictureBox, SizesItselfToThePictureInsideAOnePixelBorder)
{
    QWidget parent;
    PictureBox box(&parent);
    const QImage picture = filled(100, 50, qRgb(10, 20, 30));
    box.setPicture(picture);
    EXPECT_EQ(box.size(), QSize(102, 52));
    EXPECT_EQ(box.scaleWidth(), 100);
    EXPECT_EQ(box.scaleHeight(), 50);
    // The sizes match, so the surface is the picture itself.
    EXPECT_EQ(box.surface(), picture);
}

// The empty picture keeps the box's size; the surface is the background.
TEST(PictureBox, EmptyPictureLeavesTheSizeAndShowsTheBackground)
{
    QWidget parent;
    PictureBox box(&parent);
    box.setPicture(filled(100, 50, qRgb(0, 0, 0)));
    box.setPicture(QImage());
    // The box is hidden, so resize sends no resize event; the explicit Cls rebuilds the surface at
    // 332 x 316.
    box.resize(334, 318);
    box.Cls();
    EXPECT_EQ(box.surface(), filled(332, 316, box.palette().color(QPalette::Base).rgb()));
}

TEST(PictureBox, ClsWipesTheDrawingsAndKeepsThePicture)
{
    QWidget parent;
    PictureBox box(&parent);
    const QImage picture = filled(6, 5, qRgb(255, 255, 255));
    box.setPicture(picture);
    box.drawBoxOutline(0, 0, 5, 4, kBlue);
    // Guards against a vacuous pass: the outline must first change the surface.
    ASSERT_NE(box.surface(), picture);
    box.Cls();
    EXPECT_EQ(box.surface(), picture);
}

TEST(PictureBox, OutlineIncludesBothCornersAndIsClippedToTheSurface)
{
    struct Case {
        const char* name;
        std::int32_t x0, y0, x1, y1;
        const char* map;
    };
    // Each map is the 6 x 5 surface, top row first; past the edges, 3,2 to 100,100 keeps only the
    // top row from x 3 and the left column from y 2.
    const Case cases[] = {
        {"inside", 1, 1, 4, 3, "......\n.BBBB.\n.B..B.\n.BBBB.\n......\n"},
        {"corners given the other way round", 4, 3, 1, 1, "......\n.BBBB.\n.B..B.\n.BBBB.\n......\n"},
        {"one pixel", 2, 2, 2, 2, "......\n......\n..B...\n......\n......\n"},
        {"past the right and bottom edges", 3, 2, 100, 100, "......\n......\n...BBB\n...B..\n...B..\n"},
        // A box of width 0 ends one column before it starts.
        {"zero width", 2, 0, 1, 4, ".BB...\n.BB...\n.BB...\n.BB...\n.BB...\n"},
        {"wholly outside", 1000, 1000, 2000, 2000, "......\n......\n......\n......\n......\n"},
        {"the whole 32-bit range", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX,
         "......\n......\n......\n......\n......\n"},
    };
    QWidget parent;
    PictureBox box(&parent);
    box.setPicture(filled(6, 5, qRgb(255, 255, 255)));
    for (const Case& c : cases) {
        // Wipes the previous case's outline so each map shows one box.
        box.Cls();
        box.drawBoxOutline(c.x0, c.y0, c.x1, c.y1, kBlue);
        EXPECT_EQ(blueMap(box.surface()), c.map) << c.name;
    }
}

} // namespace
} // namespace vexmoro
