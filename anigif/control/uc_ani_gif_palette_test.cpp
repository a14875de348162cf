// Reading and replacing colour tables while an animation plays, and the copy
// they are restored from.

#include "anigif/test_support/test_hosted.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace anigif {
namespace {

using namespace test;
using Palette = std::vector<std::int32_t>;

// 4 frames of 4 x 2 over a 16-colour global table; frame 3 alone has a local
// table of 4 colours.
Bytes fourFrames(bool globalTable = true)
{
    GifWriter w;
    w.header(4, 2, globalTable ? 0x83 : 0x00);
    if (globalTable)
        w.table(16);
    for (unsigned k = 1; k <= 4; ++k) {
        w.graphicControl(1, 5);
        if (k == 3 || !globalTable) {
            w.descriptor(0, 0, 4, 2, 0x81).table(4, 99);
            w.raw(imageData(Bytes(8, 1), 2));
        } else {
            w.image(0, 0, 4, 2, static_cast<std::uint8_t>(k));
        }
    }
    return w.trailer().bytes();
}

struct Playing : Hosted {
    Playing()
        : Hosted(HostMode::Run, {4, 2})
    {
        control.setDelayAnimation(0);
        EXPECT_TRUE(load(fourFrames()));
        host.advance(20); // into frame 1's 50 ms
    }
    // Still playing, re-armed for the full 50 ms of the frame shown.
    void expectPlaysOn(const char* name)
    {
        EXPECT_EQ(control.Action(), 1) << name;
        EXPECT_EQ(host.armedInterval(timerKey(control)), 50u) << name;
    }
};

TEST(Palette, GetPalette)
{
    struct Case {
        const char* name;
        std::int32_t frame;
        bool ok;
        Palette expected; // the array afterwards
    };
    const Palette untouched{42};
    Palette global(16), local(4);
    for (std::int32_t i = 0; i < 16; ++i)
        global[static_cast<std::size_t>(i)] = i << 16 | (255 - i) << 8 | 7; // 0x00RRGGBB
    for (std::int32_t i = 0; i < 4; ++i)
        local[static_cast<std::size_t>(i)] = i << 16 | (255 - i) << 8 | 99;
    const Case cases[] = {
        {"the global table", 0, true, global},        {"a frame with a local table", 3, true, local},
        {"a frame without one", 2, false, untouched}, {"beyond the last frame", 5, false, untouched},
        {"a negative index", -1, false, untouched},
    };
    for (const Case& c : cases) {
        Playing p;
        Palette a = untouched;
        EXPECT_EQ(p.control.GetPalette(c.frame, a), c.ok) << c.name;
        EXPECT_EQ(a, c.expected) << c.name;
        if (c.frame >= 0)
            p.expectPlaysOn(c.name);
    }

    Hosted none(HostMode::Run, {4, 2});
    Palette a = untouched;
    EXPECT_FALSE(none.control.GetPalette(0, a)) << "no GIF";
    ASSERT_TRUE(none.load(fourFrames(false)));
    EXPECT_FALSE(none.control.GetPalette(0, a)) << "no global table";
    EXPECT_EQ(a, untouched);
}

TEST(Palette, SetPaletteTakesTheFirstEntriesOfALongEnoughArray)
{
    Playing p;
    Palette shortArray(8, 0xFF0000), longArray(20);
    std::iota(longArray.begin(), longArray.end(), 5);
    EXPECT_FALSE(p.control.SetPalette(0, shortArray));
    p.expectPlaysOn("refused");
    EXPECT_TRUE(p.control.SetPalette(0, longArray));
    p.expectPlaysOn("replaced");
    Palette back;
    ASSERT_TRUE(p.control.GetPalette(0, back));
    EXPECT_EQ(back, Palette(longArray.begin(), longArray.begin() + 16));
    EXPECT_EQ(loadedGif(p.control).gif.colorTables.entryCount(0), 16);
    EXPECT_FALSE(p.control.SetPalette(2, longArray)) << "no local table";
    EXPECT_FALSE(p.control.SetPalette(0, {})) << "no storage";

    // A stopped control repaints instead of resuming.
    p.control.setAction(0);
    const int paints = p.host.paintCount();
    EXPECT_TRUE(p.control.SetPalette(0, longArray));
    EXPECT_EQ(p.host.paintCount(), paints + 1);
    EXPECT_EQ(p.control.Action(), 0);
}

// Cache, replace, restore: the copy goes back as many times as asked until
// it is released; a new load forgets it.
TEST(Palette, CacheAndRestore)
{
    Playing p;
    EXPECT_TRUE(p.control.CacheColorTables());
    EXPECT_FALSE(p.control.CacheColorTables());
    const Palette red(16, 0x00FF0000);
    ASSERT_TRUE(p.control.SetPalette(0, red));
    EXPECT_TRUE(p.control.RestoreColorTables(false));
    EXPECT_TRUE(p.control.RestoreColorTables(false));
    EXPECT_EQ(loadedGif(p.control).gif.colorTables.currentTable, -1);
    Palette back;
    ASSERT_TRUE(p.control.GetPalette(0, back));
    EXPECT_NE(back, red);
    EXPECT_TRUE(p.control.RestoreColorTables(true));
    EXPECT_FALSE(p.control.RestoreColorTables(true));

    // Pure red goes in as 0x00FF0000 and is drawn red once the table is applied afresh.
    ASSERT_TRUE(p.control.SetPalette(0, red));
    ASSERT_TRUE(p.control.CacheColorTables());
    ASSERT_TRUE(p.control.RestoreColorTables(true));
    p.control.setAction(0);
    EXPECT_EQ(p.host.surface()->colorAt(0, 0), 0xFF0000u);

    ASSERT_TRUE(p.control.CacheColorTables());
    ASSERT_TRUE(p.load(fourFrames()));
    EXPECT_FALSE(p.control.RestoreColorTables(false));
}

// A frame drawn straight to the control reaches the composite later; a
// palette change in between must not recolour what the user saw.
TEST(Palette, ChangesDoNotRecolourAFrameAlreadyShown)
{
    GifWriter w;
    w.header(4, 2, 0x81).table(4).graphicControl(1, 5).image(0, 0, 4, 2, 1).graphicControl(1, 5).image(0, 0, 1, 1, 2);
    Hosted h(HostMode::Run, {4, 2});
    h.control.setDelayAnimation(0);
    ASSERT_TRUE(h.load(w.trailer().bytes()));
    h.control.setAction(0); // frame 1 shown, stopped
    ASSERT_TRUE(h.control.SetPalette(0, Palette(4, 0x00FF0000)));
    ASSERT_TRUE(h.control.CacheColorTables());
    ASSERT_TRUE(h.control.RestoreColorTables(true)); // the tables apply afresh
    h.control.setAction(3);
    EXPECT_EQ(h.host.surface()->colorAt(3, 1), frameColour(1)) << "frame 1 as it was shown";
    EXPECT_EQ(h.host.surface()->colorAt(0, 0), 0xFF0000u) << "frame 2 in the new colours";
}

} // namespace
} // namespace anigif
