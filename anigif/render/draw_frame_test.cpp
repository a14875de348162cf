#include "anigif/render/draw_frame.h"

#include "anigif/render/apply_mirror.h"
#include "anigif/test_support/test_gifs.h"

#include <gtest/gtest.h>

#include <string>

namespace anigif {
namespace {

using test::GifWriter;
using Rows = std::vector<std::string>;

constexpr Rgb kBackground = 0x123456;
constexpr Rgb kSolid = 0xABCDEF;

// The target as text: '.' background, 'S' solid colour, '0'..'3' the GIF's
// table entries, '?' anything else.
Rows asText(const Surface& s)
{
    Rows rows;
    for (std::int32_t y = 0; y < s.height(); ++y) {
        std::string row;
        for (std::int32_t x = 0; x < s.width(); ++x) {
            const Rgb c = s.colorAt(x, y);
            char ch = c == kBackground ? '.' : c == kSolid ? 'S' : '?';
            for (unsigned i = 0; i < 4; ++i)
                if (c == test::tableColour(i))
                    ch = static_cast<char>('0' + i);
            row += ch;
        }
        rows.push_back(row);
    }
    return rows;
}

// Draws frames 1..FrameCount in turn, the client cleared before each, as
// playback does; the text of each drawing.
std::vector<Rows> drawInTurn(test::Loaded& l, std::int32_t clientWidth, std::int32_t clientHeight,
                             const DrawOptions& options = {})
{
    std::vector<Rows> drawn;
    Surface target = *Surface::create(24, clientWidth, clientHeight);
    for (std::int32_t k = 1; k <= l.gif.gif.frameCount(); ++k) {
        FillRect(target, 0, 0, clientWidth, clientHeight, kBackground);
        EXPECT_TRUE(DrawFrame(l.gif, k, target, options));
        drawn.push_back(asText(target));
    }
    return drawn;
}

GifWriter header(unsigned width, unsigned height)
{
    GifWriter w;
    w.header(width, height, 0x81).table(4);
    return w;
}

// Restoring to the background means transparency: the control's own
// background shows there, neither the GIF's background colour nor black.
TEST(DrawFrame, RestoreToBackgroundLeavesTheRectangleTransparent)
{
    GifWriter w = header(4, 2);
    w.graphicControl(2, 0).image(0, 0, 4, 2, 1);
    w.graphicControl(1, 0).image(1, 0, 2, 1, 2).trailer();
    test::Loaded l = test::load(w.bytes());
    ASSERT_TRUE(l.gif.surfaces.composite);
    EXPECT_EQ(drawInTurn(l, 4, 2), (std::vector<Rows>{{"1111", "1111"}, {".22.", "...."}}));
}

// Restoring to the previous state must bring back both the pixels and their
// transparency from before the frame.
TEST(DrawFrame, RestoreToPreviousBringsBackPixelsAndTransparency)
{
    GifWriter w = header(4, 2);
    w.graphicControl(1, 0, 0);
    test::pattern(w, 0, 0, 4, 2, {1, 1, 0, 0, 1, 1, 0, 0});
    w.graphicControl(3, 0).image(1, 0, 2, 2, 3);
    w.graphicControl(1, 0).image(0, 1, 1, 1, 2).trailer();
    test::Loaded l = test::load(w.bytes());
    EXPECT_EQ(drawInTurn(l, 4, 2), (std::vector<Rows>{{"11..", "11.."}, {"133.", "133."}, {"11..", "21.."}}));
}

// The transparent index shows what lies below: the control's background or
// the solid colour, whether the frame goes straight to the control or
// through the composite.
TEST(DrawFrame, TransparentPixelsShowWhatLiesBelow)
{
    GifWriter single = header(4, 1);
    single.graphicControl(1, 0, 0);
    test::pattern(single, 0, 0, 4, 1, {0, 1, 2, 0}).trailer();
    GifWriter composed = header(4, 1);
    composed.graphicControl(1, 0, 0);
    test::pattern(composed, 0, 0, 4, 1, {0, 1, 2, 0});
    composed.graphicControl(1, 0).image(3, 0, 1, 1, 3).trailer();
    struct Case {
        const char* name;
        test::Bytes gif;
        DrawOptions options;
        std::vector<Rows> expected;
    };
    const Case cases[] = {
        {"straight", single.bytes(), {}, {{".12."}}},
        {"straight over the solid colour", single.bytes(), {0, 0, kSolid}, {{"S12S"}}},
        {"through the composite", composed.bytes(), {}, {{".12."}, {".123"}}},
        {"through the composite over the solid colour", composed.bytes(), {0, 0, kSolid}, {{"S12S"}, {"S123"}}},
    };
    for (const Case& c : cases) {
        test::Loaded l = test::load(c.gif);
        EXPECT_EQ(drawInTurn(l, 4, 1, c.options), c.expected) << c.name;
    }
}

// A transparent frame loads its table with its transparent entry black; an
// opaque frame of the same table drawn next must not reuse that table.
TEST(DrawFrame, OpaqueFrameAfterTransparentOneShowsTrueColours)
{
    GifWriter w = header(4, 1);
    w.graphicControl(2, 0, 1);
    test::pattern(w, 0, 0, 4, 1, {1, 2, 1, 2});
    w.graphicControl(2, 0);
    test::pattern(w, 0, 0, 4, 1, {1, 2, 1, 2}).trailer();
    test::Loaded l = test::load(w.bytes());
    ASSERT_FALSE(l.gif.surfaces.composite);
    EXPECT_EQ(drawInTurn(l, 4, 1), (std::vector<Rows>{{".2.2"}, {"1212"}}));
}

// Through the composite the offset moves the whole picture unscaled and the
// client's edge cuts it; drawn straight, the offset scales with the frame.
TEST(DrawFrame, OffsetsScaleOnlyWhenDrawnStraight)
{
    GifWriter composed = header(4, 1);
    composed.graphicControl(1, 0);
    test::pattern(composed, 0, 0, 4, 1, {1, 2, 3, 1});
    composed.graphicControl(1, 0).image(0, 0, 1, 1, 1).trailer();
    GifWriter single = header(4, 1);
    test::pattern(single, 0, 0, 4, 1, {1, 2, 3, 1}).trailer();
    struct Case {
        const char* name;
        test::Bytes gif;
        std::int32_t clientWidth, clientHeight;
        StretchMode stretch;
        Rows expected; // frame 1
    };
    const Case cases[] = {
        {"composite, unscaled", composed.bytes(), 8, 1, StretchMode::Natural, {"......12"}},
        {"composite, scaled by 2", composed.bytes(), 8, 2, StretchMode::Proportional, {"......11", "......11"}},
        {"straight, unscaled", single.bytes(), 8, 1, StretchMode::Natural, {"......12"}},
        {"straight, scaled by 2",
         single.bytes(),
         16,
         2,
         StretchMode::Proportional,
         {"............1122", "............1122"}},
    };
    for (const Case& c : cases) {
        test::Loaded l =
            test::load(c.gif, {HostMode::Run, DelayMode::AllAtOnce, c.stretch, c.clientWidth, c.clientHeight});
        EXPECT_EQ(l.gif.surfaces.composite.has_value(), c.gif == composed.bytes()) << c.name;
        EXPECT_EQ(drawInTurn(l, c.clientWidth, c.clientHeight, {6, 0, {}})[0], c.expected) << c.name;
    }
}

// A frame whose data cannot be decoded is index 0 all over: colour 0, or
// nothing where 0 is its transparent index.
TEST(DrawFrame, UndecodableFrameShowsIndexZero)
{
    const test::Bytes badData{12, 2, 0xFF, 0xFF, 0}; // LZW minimum code size 12 is not allowed
    GifWriter opaque = header(4, 1);
    opaque.descriptor(0, 0, 4, 1).raw(badData).trailer();
    GifWriter transparent = header(4, 1);
    transparent.graphicControl(1, 0, 0).descriptor(0, 0, 4, 1).raw(badData).trailer();
    test::Loaded a = test::load(opaque.bytes());
    test::Loaded b = test::load(transparent.bytes());
    EXPECT_EQ(drawInTurn(a, 4, 1), (std::vector<Rows>{{"0000"}}));
    EXPECT_EQ(drawInTurn(b, 4, 1), (std::vector<Rows>{{"...."}}));
}

// A frame that covers the extent opaquely goes straight to the control, and
// reaches the composite only when a later frame needs what lies below.
// Whatever the disposals, the scale, the offsets, a mirroring or a repaint in
// between, the pictures are those of the same GIF whose covering frames
// declare an unused transparent index and so go through the composite.
TEST(DrawFrame, FramesHidingTheCompositeDrawAsThroughIt)
{
    const auto ramp = [](unsigned n, unsigned seed, unsigned values) {
        std::vector<std::uint8_t> v(n);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<std::uint8_t>((i * 5 + seed) % values);
        return v;
    };
    const auto gif = [&](std::optional<std::uint8_t> unusedTransparency) {
        GifWriter w = header(6, 4);
        const auto covering = [&](unsigned disposal, unsigned seed) {
            w.graphicControl(disposal, 0, unusedTransparency);
            test::pattern(w, 0, 0, 6, 4, ramp(24, seed, 3)); // indices 0..2: 3 never shows
        };
        const auto partial = [&](unsigned disposal, unsigned left, unsigned seed) {
            w.graphicControl(disposal, 0, 0);
            test::pattern(w, left, 1, 3, 2, ramp(6, seed, 4));
        };
        covering(1, 0);
        partial(1, 0, 1);
        covering(3, 2);
        partial(0, 2, 3);
        covering(2, 1);
        partial(1, 3, 2);
        covering(1, 3);
        covering(3, 4);
        partial(1, 1, 0);
        return w.trailer().bytes();
    };
    const test::Bytes spared = gif(std::nullopt);
    const test::Bytes composed = gif(3);
    struct Case {
        const char* name;
        std::int32_t clientWidth, clientHeight;
        StretchMode stretch;
        DrawOptions options;
    };
    const Case cases[] = {
        {"unscaled", 6, 4, StretchMode::Natural, {}},
        {"unscaled, offset and solid colour", 6, 4, StretchMode::Natural, {2, -1, kSolid}},
        {"stretched by 1.5", 9, 6, StretchMode::Fill, {}},
        {"shrunk, offset", 4, 3, StretchMode::Fill, {-1, 1, {}}},
    };
    // Frames in turn, a repaint of a spared frame, a mirroring while one is
    // spared, and a second pass.
    const std::vector<std::int32_t> order{1, 2, 3, 4, 5, 6, 7, 7, 0, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const Case& c : cases) {
        const BuildSettings settings{HostMode::Run, DelayMode::AllAtOnce, c.stretch, c.clientWidth, c.clientHeight};
        test::Loaded a = test::load(spared, settings);
        test::Loaded b = test::load(composed, settings);
        ASSERT_TRUE(a.gif.surfaces.composite && b.gif.surfaces.composite) << c.name;
        Surface ta = *Surface::create(24, c.clientWidth, c.clientHeight);
        Surface tb = *Surface::create(24, c.clientWidth, c.clientHeight);
        for (const std::int32_t k : order) {
            if (k == 0) {
                for (test::Loaded* l : {&a, &b}) {
                    ApplyMirror(l->gif, l->mirror, 3, MirrorScope::AllFrames, MirrorComposite::Yes);
                    l->mirror = {3, false};
                }
                continue;
            }
            for (Surface* t : {&ta, &tb})
                FillRect(*t, 0, 0, t->width(), t->height(), kBackground);
            DrawFrame(a.gif, k, ta, c.options);
            DrawFrame(b.gif, k, tb, c.options);
            EXPECT_TRUE(std::ranges::equal(ta.pixels(), tb.pixels())) << c.name << ", frame " << k;
        }
    }
}

// Mirroring moves the frame within the extent and reverses its pixels;
// mirroring back restores both. A change between two styles flips the axes
// in which they differ.
TEST(ApplyMirror, FlipsPositionAndPixelsAndBack)
{
    std::vector<std::uint8_t> ramp(20);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<std::uint8_t>(i % 4);
    std::vector<std::uint8_t> tall(20 * 4);
    for (std::size_t i = 0; i < tall.size(); ++i)
        tall[i] = static_cast<std::uint8_t>(i / 20); // row y holds index y
    GifWriter w = header(100, 10);
    w.image(0, 0, 100, 10, 0);
    test::pattern(w, 10, 1, 20, 4, tall);
    test::pattern(w, 10, 0, 20, 1, ramp).trailer();
    test::Loaded l = test::load(w.bytes());
    const FrameEntry& f = l.gif.gif.frame(3);
    const Surface& strip = *l.gif.surfaces.strip;

    MirrorState mirrored;
    ApplyMirror(l.gif, mirrored, 1, MirrorScope::AllFrames, MirrorComposite::Yes);
    mirrored = {1, false};
    EXPECT_EQ(f.left, 70);
    for (std::int32_t x = 0; x < 20; ++x)
        EXPECT_EQ(strip.valueAt(f.stripColumn + x, 0), static_cast<std::uint32_t>((19 - x) % 4)) << x;
    ApplyMirror(l.gif, mirrored, 0, MirrorScope::AllFrames, MirrorComposite::Yes);
    mirrored = {0, false};
    EXPECT_EQ(f.left, 10);
    for (std::int32_t x = 0; x < 20; ++x)
        EXPECT_EQ(strip.valueAt(f.stripColumn + x, 0), static_cast<std::uint32_t>(x % 4)) << x;

    mirrored = {1, false};
    ApplyMirror(l.gif, mirrored, 2, MirrorScope::AllFrames, MirrorComposite::Yes);
    const FrameEntry& t = l.gif.gif.frame(2);
    EXPECT_EQ(f.left, 70) << "1 to 2 flips left to right";
    EXPECT_EQ(t.top, 10 - 1 - 4) << "and top to bottom";
    EXPECT_EQ(strip.valueAt(t.stripColumn, 0), 3u);
    EXPECT_EQ(strip.valueAt(t.stripColumn, 3), 0u);
}

} // namespace
} // namespace anigif
