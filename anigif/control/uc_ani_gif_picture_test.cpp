// AnimatedGIF: a picture of the frame shown when read, a GIF file's bytes
// when assigned at design time.

#include "anigif/test_support/test_hosted.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace anigif {
namespace {

using namespace test;

// The control hands back the picture of whichever frame it currently shows, and nothing before a
// GIF is loaded.
TEST(AnimatedGIF, ReadingGivesThePictureOfTheFrameShown)
{
    Hosted h(HostMode::Run, {4, 2});
    EXPECT_FALSE(h.control.AnimatedGIF()) << "no GIF";
    // DelayAnimation 0 decodes every frame at load, so each frame already has pixels when it is
    // read.
    h.control.setDelayAnimation(0);
    ASSERT_TRUE(h.load(animation(3)));
    for (const std::int32_t frame : {1, 2}) {
        const std::optional<GifPicture> picture = h.control.AnimatedGIF();
        ASSERT_TRUE(picture) << frame;
        EXPECT_EQ(picture->width(), 4);
        // The check expects frame n to be filled with palette index n % 4, so frame 1 gives index
        // 1 and frame 2 gives index 2.
        EXPECT_TRUE(std::all_of(picture->indices().begin(), picture->indices().end(), [&](std::uint8_t i) {
            return i == frame % 4;
        })) << frame;
        // Step (3) pauses and moves on by currentFrame % FrameCount + 1. Here that is 1 % 3 + 1 =
        // 2, so the second pass reads frame 2.
        h.control.setAction(3);
    }
}

// The file the picture was made from becomes the control's GIF exactly, and
// the control takes its extent whatever Stretch says.
TEST(AnimatedGIF, DesignTimeAssignmentLoadsThePicturesFile)
{
    GifWriter w;
    // The comment block only survives if the file's own bytes are stored. The stream comparison
    // below therefore shows the bytes are kept rather than encoded again.
    w.header(6, 3, 0x81).table(4).comment("kept byte for byte").image(0, 0, 6, 3, 2).trailer();
    const std::optional<GifPicture> picture = PictureFromBytes(w.bytes());
    ASSERT_TRUE(picture);

    Hosted design(HostMode::Design, {20, 20});
    design.control.setStretch(2);
    // The count is taken first so the assignment can be shown to repaint.
    const int paints = design.host.paintCount();
    design.control.setAnimatedGIF(picture);
    const auto stream = streamBuffer(design.control).bytes();
    EXPECT_EQ(Bytes(stream.begin(), stream.end()), w.bytes());
    EXPECT_EQ(design.host.clientSize().width, 6);
    EXPECT_EQ(design.host.clientSize().height, 3);
    EXPECT_EQ(design.control.Stretch(), 2);
    EXPECT_GT(design.host.paintCount(), paints);
    EXPECT_EQ(design.host.propertyChanges().back(), "AnimatedGIF");

    // Clearing returns the control to having no GIF: frame 0 and no held stream.
    design.control.setAnimatedGIF(std::nullopt);
    EXPECT_EQ(design.control.CurrentFrame(), 0);
    EXPECT_FALSE(streamBuffer(design.control).holdsBytes());
    EXPECT_EQ(design.host.propertyChanges().back(), "AnimatedGIF");

    Hosted run(HostMode::Run, {4, 2});
    run.control.setDelayAnimation(0);
    ASSERT_TRUE(run.load(animation(3)));
    // The notice count is taken first to show that a run-time assignment sends no change notice.
    const auto notices = run.host.propertyChanges().size();
    run.control.setAnimatedGIF(picture);
    EXPECT_EQ(run.control.FrameCount(), 3) << "ignored at run time";
    EXPECT_EQ(run.control.Action(), 1);
    EXPECT_EQ(run.host.propertyChanges().size(), notices);
}

} // namespace
} // namespace anigif
