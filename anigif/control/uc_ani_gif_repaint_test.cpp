// A new frame repaints only what changed since the frame before (the old
// frame's disposal and the new frame's rectangle), and nothing when nothing
// did. What the host shows must still be, pixel for pixel, what a whole
// repaint shows: a changed area drawn too small leaves stale pixels behind,
// and a stretched or offset drawing is where it is easiest to get wrong.

#include "anigif/test_support/test_gifs.h"
#include "anigif/test_support/test_hosted.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace anigif {
namespace {

using test::Bytes;
using test::GifWriter;
using test::Hosted;

// An image whose index at (x, y) is pixel(x, y), in the writer's 4-colour table.
void image(GifWriter& w, unsigned left, unsigned top, unsigned width, unsigned height,
           const std::function<std::uint8_t(unsigned, unsigned)>& pixel)
{
    std::vector<std::uint8_t> indices;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            indices.push_back(pixel(x, y));
    test::pattern(w, left, top, width, height, indices);
}

// 12 x 10, through a composite with a mask: every disposal, transparent
// holes, a frame that changes nothing and one that hides everything.
Bytes composedAnimation()
{
    GifWriter w;
    w.header(12, 10, 0x81).table(4);
    w.graphicControl(1, 4).image(0, 0, 12, 10, 1);
    w.graphicControl(3, 4, 0); // a checkered sprite, restoring what was under it
    image(w, 1, 1, 4, 4, [](unsigned x, unsigned y) { return static_cast<std::uint8_t>((x + y) % 2 ? 2 : 0); });
    w.graphicControl(2, 4, 0); // a ring, restoring the background (transparency)
    image(w, 6, 3, 5, 4, [](unsigned x, unsigned y) { return static_cast<std::uint8_t>(x % 4 && y % 3 ? 0 : 3); });
    w.graphicControl(1, 4, 0).image(8, 6, 3, 3, 0); // wholly transparent: changes nothing
    w.graphicControl(1, 4).image(0, 0, 12, 10, 2);  // opaque over the whole extent
    w.graphicControl(0, 4, 0);
    image(w, 2, 5, 6, 3, [](unsigned, unsigned y) { return static_cast<std::uint8_t>(y == 1 ? 0 : 3); });
    w.graphicControl(2, 4).image(9, 0, 3, 2, 3);
    return w.trailer().bytes();
}

// Every frame restores the background: no composite, each frame drawn alone.
Bytes straightAnimation()
{
    GifWriter w;
    w.header(12, 10, 0x81).table(4);
    w.graphicControl(2, 4).image(0, 0, 5, 4, 1);
    w.graphicControl(2, 4, 0);
    image(w, 4, 3, 6, 5, [](unsigned x, unsigned y) { return static_cast<std::uint8_t>((x * y) % 3 ? 0 : 2); });
    w.graphicControl(2, 4, 0).image(1, 7, 3, 2, 0); // wholly transparent
    w.graphicControl(2, 4, 0).image(2, 6, 2, 2, 0); // and again: nothing changes
    w.graphicControl(2, 4).image(7, 1, 5, 9, 3);
    return w.trailer().bytes();
}

struct Look {
    std::string name;
    Bytes gif;
    ClientSize client;
    std::int32_t stretch;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t mirrored = 0;
    std::optional<std::int32_t> solid;
};

void configure(Hosted& h, const Look& look)
{
    h.control.setDelayAnimation(0);
    h.control.setStretch(look.stretch);
    h.control.setMirrored(look.mirrored);
    h.control.setOffsetX(look.offsetX);
    h.control.setOffsetY(look.offsetY);
    if (look.solid) {
        h.control.setSolidBkgColor(*look.solid);
        h.control.setSolidBkgColorUsed(true);
    }
}

TEST(PartialRepaintTest, ShowsWhatAWholeRepaintShowsAtEveryStepAndTick)
{
    constexpr std::optional<std::int32_t> kNoSolid;
    const std::vector<Look> looks{
        {"composed, natural size", composedAnimation(), {0, 0}, 4, 0, 0, 0, kNoSolid},
        {"composed, stretched 2.5 times with offsets", composedAnimation(), {30, 23}, 2, 3, -2, 0, kNoSolid},
        {"composed, shrunk", composedAnimation(), {7, 5}, 2, 0, 0, 0, kNoSolid},
        {"composed, cut in a larger client with offsets", composedAnimation(), {20, 15}, 0, 4, 3, 0, kNoSolid},
        {"composed, over a solid colour", composedAnimation(), {16, 12}, 0, 2, 1, 0, 0x00FF00},
        {"composed, mirrored both ways and enlarged", composedAnimation(), {24, 20}, 1, 0, 0, 3, kNoSolid},
        {"straight, natural size", straightAnimation(), {0, 0}, 4, 0, 0, 0, kNoSolid},
        {"straight, stretched with offsets over a solid colour", straightAnimation(), {29, 17}, 2, -1, 2, 0, 0xFF},
        {"straight, mirrored", straightAnimation(), {0, 0}, 4, 0, 0, 1, kNoSolid},
    };
    for (const Look& look : looks) {
        Hosted partial(HostMode::Run, look.client);
        Hosted whole(HostMode::Run, look.client);
        whole.host.setWholeRepaints(true);
        for (Hosted* h : {&partial, &whole}) {
            configure(*h, look);
            ASSERT_TRUE(h->load(look.gif)) << look.name;
        }
        const std::int32_t frames = partial.control.FrameCount();
        const auto same = [&](const std::string& when) {
            ASSERT_TRUE(partial.host.surface() && whole.host.surface()) << look.name;
            EXPECT_TRUE(std::ranges::equal(partial.host.surface()->pixels(), whole.host.surface()->pixels()))
                << look.name << ", " << when << " " << partial.control.CurrentFrame();
        };
        // Two rounds, so the wrap to frame 1 and the frames after it are seen too.
        for (std::int32_t i = 0; i < 2 * frames; ++i) {
            partial.control.setAction(ActionCommand::Step);
            whole.control.setAction(ActionCommand::Step);
            same("stepped to frame");
        }
        for (Hosted* h : {&partial, &whole})
            h->control.setAction(ActionCommand::Restart);
        for (std::int32_t i = 0; i < 2 * frames; ++i) {
            partial.host.advance(40);
            whole.host.advance(40);
            same("played to frame");
        }
        EXPECT_LE(partial.host.paintCount(), whole.host.paintCount()) << look.name;
    }
}

TEST(PartialRepaintTest, RepaintsTheOldFramesDisposalAndTheNewFrameOnly)
{
    struct Case {
        std::string name;
        Bytes gif;
        std::int32_t frame;       // stepped to from the frame before it
        std::optional<Rect> area; // nothing: no paint at all
    };
    const std::vector<Case> cases{
        {"a sprite over a frame that stays", composedAnimation(), 2, Rect{1, 1, 4, 4}},
        {"a sprite after one restoring what was under it", composedAnimation(), 3, Rect{1, 1, 10, 6}},
        {"a transparent frame after one restoring the background", composedAnimation(), 4, Rect{6, 3, 5, 4}},
        {"an opaque frame over the whole extent", composedAnimation(), 5, Rect{0, 0, 12, 10}},
        {"frame 1 again, after the last", composedAnimation(), 1, Rect{0, 0, 12, 10}},
        {"straight: the old frame goes and the new one comes", straightAnimation(), 2, Rect{0, 0, 10, 8}},
        {"straight: a transparent frame only takes the old one away", straightAnimation(), 3, Rect{4, 3, 6, 5}},
        {"straight: a transparent frame after another", straightAnimation(), 4, std::nullopt},
    };
    for (const Case& c : cases) {
        Hosted h(HostMode::Run, {0, 0});
        h.control.setDelayAnimation(0);
        h.control.setStretch(4);
        ASSERT_TRUE(h.load(c.gif)) << c.name;
        const std::int32_t before = c.frame == 1 ? h.control.FrameCount() : c.frame - 1;
        while (h.control.CurrentFrame() != before)
            h.control.setAction(ActionCommand::Step);
        const int paints = h.host.paintCount();
        h.control.setAction(ActionCommand::Step);
        ASSERT_EQ(h.control.CurrentFrame(), c.frame) << c.name;
        EXPECT_EQ(h.host.paintCount(), paints + (c.area ? 1 : 0)) << c.name;
        if (!c.area)
            continue;
        const Rect area = h.host.lastPaintedArea();
        EXPECT_EQ(std::tie(area.x, area.y, area.width, area.height),
                  std::tie(c.area->x, c.area->y, c.area->width, c.area->height))
            << c.name;
    }
}

} // namespace
} // namespace anigif
