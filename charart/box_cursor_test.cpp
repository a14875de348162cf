/*
 * Checks BoxCursor's walk: boxes go left to right, then top to bottom, then wrap to the top left;
 * a zero width only grows the column; and any bound or index outside 32 bits is refused rather
 * than wrapped.
 */
#include "charart/box_cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace charart {
namespace {

TEST(BoxCursor, WalksRowsLeftToRightThenStartsAgain)
{
    // 100 x 100 picture, 40 x 30 box: three boxes a row, four rows.
    BoxCursor cursor;
    std::vector<Box> boxes;
    for (int press = 0; press < 13; ++press) {
        boxes.push_back(*cursor.box(40, 30));
        ASSERT_TRUE(cursor.advance(40, 30, 100, 100));
    }
    for (int i = 0; i < 12; ++i) {
        // Box i sits in column i % 3 and row i / 3, so box 4 is {40, 79, 30, 59}.
        const Box expected{40 * (i % 3), 40 * (i % 3) + 39, 30 * (i / 3), 30 * (i / 3) + 29};
        EXPECT_EQ(boxes[static_cast<std::size_t>(i)], expected) << "box " << i;
    }
    // 40 x 3 = 120 reaches the width of 100 and 30 x 4 = 120 reaches the height, so the thirteenth
    // box is the first again.
    EXPECT_EQ(boxes[12], boxes[0]);
}

TEST(BoxCursor, WholePictureBoxComesBackToTheTopLeft)
{
    BoxCursor cursor;
    EXPECT_EQ(*cursor.box(318, 334), (Box{0, 317, 0, 333}));
    cursor.advance(318, 334, 318, 334);
    EXPECT_EQ(cursor.column(), 0);
    EXPECT_EQ(cursor.row(), 0);
}

TEST(BoxCursor, ZeroWidthNeverMovesTheBox)
{
    BoxCursor cursor;
    for (int i = 0; i < 5; ++i)
        cursor.advance(0, 0, 318, 334);
    EXPECT_EQ(cursor.column(), 5);
    EXPECT_EQ(cursor.row(), 0);
    // At column 5 a zero width gives x0 = 0 and a last column of 0 - 1 = -1.
    EXPECT_EQ(*cursor.box(0, 0), (Box{0, -1, 0, -1}));
}

// A typed size whose products leave 32 bits must be reported, not wrapped into
// a box somewhere else.
TEST(BoxCursor, ProductsOutsideTheRangeGiveNoBox)
{
    BoxCursor cursor;
    EXPECT_TRUE(cursor.box(INT32_MAX, 1).has_value());
    cursor.advance(INT32_MAX, 1, 10, 10); // one box covers the row: next row
    cursor.advance(INT32_MAX, 1, 10, 10);
    ASSERT_EQ(cursor.row(), 2);
    EXPECT_FALSE(cursor.box(1, INT32_MAX).has_value());
    // At row 2 the box ends at h x 3, which passes INT32_MAX for this height; INT32_MAX / 3 x 3
    // still fits.
    EXPECT_FALSE(cursor.box(1, INT32_MAX / 3 + 1).has_value());
    EXPECT_TRUE(cursor.box(1, INT32_MAX / 3).has_value());
    EXPECT_FALSE(BoxCursor().box(INT32_MIN, 1).has_value()) << "last column would wrap to INT32_MAX";
    EXPECT_FALSE(BoxCursor().box(1, INT32_MIN).has_value());
}

TEST(BoxCursor, ColumnAtTheTopOfTheRangeStays)
{
    BoxCursor cursor(INT32_MAX, 3);
    // Width 0 never reaches the edge, so the column would become INT32_MAX + 1.
    EXPECT_FALSE(cursor.advance(0, 1, 10, 10));
    EXPECT_EQ(cursor.column(), INT32_MAX);
    EXPECT_EQ(cursor.row(), 3);
}

} // namespace
} // namespace charart
