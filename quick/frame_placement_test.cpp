// Where each fill mode puts the frame, and which part of it shows.

#include "quick/frame_placement.h"

#include <gtest/gtest.h>

namespace anigif {
namespace {

TEST(FramePlacementTest, EachModePlacesTheFrameAsQtImageDoes)
{
    // Each case gives an item size and the expected target and source rectangles for the same 20 x
    // 10 frame.
    struct Case {
        const char* name;
        AniGifItem::FillMode mode;
        QSizeF item;
        QRectF target;
        QRectF source;
    };
    // A 20 x 10 frame.
    const Case cases[] = {
        {"stretch", AniGifItem::Stretch, {40, 40}, {0, 0, 40, 40}, {0, 0, 20, 10}},
        {"fit, wide item", AniGifItem::PreserveAspectFit, {80, 10}, {30, 0, 20, 10}, {0, 0, 20, 10}},
        {"fit, tall item", AniGifItem::PreserveAspectFit, {40, 40}, {0, 10, 40, 20}, {0, 0, 20, 10}},
        {"crop cuts the sides", AniGifItem::PreserveAspectCrop, {10, 10}, {0, 0, 10, 10}, {5, 0, 10, 10}},
        {"crop cuts top and bottom", AniGifItem::PreserveAspectCrop, {40, 10}, {0, 0, 40, 10}, {0, 2.5, 20, 5}},
        {"pad centres at 1:1", AniGifItem::Pad, {40, 20}, {10, 5, 20, 10}, {0, 0, 20, 10}},
        {"pad cuts what overflows", AniGifItem::Pad, {10, 10}, {0, 0, 10, 10}, {5, 0, 10, 10}},
        {"shrink-only never enlarges", AniGifItem::ShrinkOnly, {80, 80}, {30, 35, 20, 10}, {0, 0, 20, 10}},
        {"shrink-only shrinks", AniGifItem::ShrinkOnly, {10, 10}, {0, 2.5, 10, 5}, {0, 0, 20, 10}},
    };
    // Crop in a 40 x 10 item: the scale is max(2, 1) = 2, so the frame is drawn 40 x 20 at y = -5.
    // The source y is then 5 / 2 = 2.5 and the source height is 10 / 2 = 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FramePlacement placed = placeFrame(c.mode, c.item, {20, 10});
        EXPECT_EQ(placed.target, c.target);
        EXPECT_EQ(placed.source, c.source);
    }
}

TEST(FramePlacementTest, NothingShowsInAnEmptyItemOrWithoutAFrame)
{
    // A zero-width item gives a fit ratio of zero and is caught by the empty check before any
    // drawn size is worked out.
    EXPECT_TRUE(placeFrame(AniGifItem::Stretch, {0, 10}, {20, 10}).target.isEmpty());
    // A 0 x 0 frame would divide by zero in the fit ratios, so the early return has to come first.
    EXPECT_TRUE(placeFrame(AniGifItem::PreserveAspectFit, {10, 10}, {0, 0}).target.isEmpty());
}

} // namespace
} // namespace anigif
