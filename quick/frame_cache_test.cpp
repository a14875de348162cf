#include "quick/frame_cache.h"

#include <gtest/gtest.h>

namespace anigif {
namespace {

QImage picture(QRgb colour)
{
    QImage image(4, 2, QImage::Format_RGB32); // 32 bytes
    image.fill(colour);
    return image;
}

// A budget that does not hold: a long GIF's pictures would take all memory.
TEST(FrameCacheTest, KeepsPicturesUntilTheBudgetIsSpent)
{
    FrameCache cache(3 * 32);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(cache.keep(k, picture(qRgb(k, 0, 0))), k <= 3) << k;
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(cache.find(k).isNull(), k > 3) << k;
    EXPECT_EQ(cache.find(2).pixel(0, 0), qRgb(2, 0, 0));
    EXPECT_TRUE(cache.find(0).isNull());
    EXPECT_TRUE(cache.find(-1).isNull());
}

// The first picture of a frame is the one its texture was made from.
TEST(FrameCacheTest, AFrameKeepsItsFirstPicture)
{
    FrameCache cache(1024);
    const QImage first = picture(qRgb(1, 0, 0));
    ASSERT_TRUE(cache.keep(7, first));
    EXPECT_FALSE(cache.keep(7, picture(qRgb(2, 0, 0))));
    EXPECT_EQ(cache.find(7).cacheKey(), first.cacheKey());
    EXPECT_FALSE(cache.keep(8, QImage()));
}

// After a change of look, no picture of the earlier look shows, the budget
// is whole again and textures can tell theirs are out of date.
TEST(FrameCacheTest, ClearDropsEveryPictureAndTheirLook)
{
    FrameCache cache(2 * 32);
    ASSERT_TRUE(cache.keep(1, picture(qRgb(1, 0, 0))));
    ASSERT_TRUE(cache.keep(2, picture(qRgb(2, 0, 0))));
    const std::uint64_t look = cache.look();
    cache.clear();
    EXPECT_NE(cache.look(), look);
    EXPECT_TRUE(cache.find(1).isNull());
    EXPECT_TRUE(cache.keep(3, picture(qRgb(3, 0, 0))));
    EXPECT_TRUE(cache.keep(4, picture(qRgb(4, 0, 0))));
}

} // namespace
} // namespace anigif
