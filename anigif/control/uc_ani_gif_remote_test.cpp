// The control's side of a remote load: what it asks of the host, and what it
// makes of the notices the host's reader sends back.

#include "anigif/test_support/test_hosted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace anigif {
namespace {

using namespace test;

struct RemoteRecorder : Recorder {
    std::vector<std::string> remote;
    bool cancel = false;
    void RemoteLoadComplete(float w, float h, bool& c) override
    {
        remote.push_back("complete " + std::to_string(static_cast<int>(w)) + " " + std::to_string(static_cast<int>(h)));
        c = cancel;
    }
    void RemoteLoadFailure() override { remote.emplace_back("failure"); }
};

struct Remote : Hosted {
    RemoteRecorder events;
    Remote()
        : Hosted(HostMode::Run, {4, 2})
    {
        events.clock = &host;
        control.setEventListener(&events);
    }
    void complete(const Bytes& data) { control.AsyncReadComplete({1, "remoteGIF", data}); }
};

TEST(RemoteLoad, StartAsksTheHostUnderOneName)
{
    Remote r;
    r.control.LoadAnimatedGIF_Remote("");
    EXPECT_TRUE(r.host.readsStarted().empty());
    EXPECT_TRUE(r.events.remote.empty()) << "an empty path raises nothing";
    r.control.LoadAnimatedGIF_Remote("http://127.0.0.1/a.gif");
    EXPECT_EQ(r.host.readsStarted(), std::vector<std::string>{"http://127.0.0.1/a.gif as remoteGIF"});
    EXPECT_TRUE(r.events.remote.empty());

    r.host.refuseReads(true);
    r.control.LoadAnimatedGIF_Remote("ftp://x");
    EXPECT_EQ(r.events.remote, std::vector<std::string>{"failure"}) << "refused at once";
}

// Every way the data can fail the checks, and what passes them.
TEST(RemoteLoad, CompletionChecksTheData)
{
    const Bytes gif = animation(2);
    Bytes mixedCase = gif;
    std::copy_n("GiF87A", 6, mixedCase.begin());
    struct Case {
        const char* name;
        Bytes data;
        std::vector<std::string> events;
        std::int32_t frames; // loaded afterwards
    };
    const Case cases[] = {
        {"14 bytes", Bytes(gif.begin(), gif.begin() + 14), {"failure"}, 0},
        {"15 bytes of a GIF89a header", Bytes(gif.begin(), gif.begin() + 15), {"complete 60 30"}, 0},
        {"not a GIF", Bytes(20, 'x'), {"failure"}, 0},
        {"a whole GIF", gif, {"complete 60 30"}, 2},
        {"signature in mixed case", mixedCase, {"complete 60 30"}, 2},
    };
    for (const Case& c : cases) {
        Remote r;
        r.complete(c.data);
        EXPECT_EQ(r.events.remote, c.events) << c.name;
        EXPECT_EQ(r.control.FrameCount(), c.frames) << c.name;
    }
}

// An error status cancels the read and fails; other statuses are ignored.
TEST(RemoteLoad, ErrorStatusCancelsAndFails)
{
    Remote r;
    r.control.AsyncReadProgress({5, "remoteGIF", {}});
    EXPECT_TRUE(r.events.remote.empty());
    r.control.AsyncReadProgress({kAsyncReadFailed, "remoteGIF", {}});
    EXPECT_EQ(r.events.remote, std::vector<std::string>{"failure"});
    EXPECT_EQ(r.host.readsCancelled(), std::vector<std::string>{"remoteGIF"});
}

// A handler that cancels keeps the GIF shown before, playing.
TEST(RemoteLoad, CancelKeepsTheGifShown)
{
    Remote r;
    r.control.setDelayAnimation(0);
    ASSERT_TRUE(r.load(animation(3)));
    r.events.cancel = true;
    GifWriter other;
    other.header(100, 80, 0x81).table(4).image(0, 0, 100, 80).trailer();
    r.complete(other.bytes());
    EXPECT_EQ(r.events.remote, std::vector<std::string>{"complete 1500 1200"});
    EXPECT_EQ(r.control.FrameCount(), 3);
    EXPECT_EQ(r.control.Action(), 1);
}

// A load after the read refits the control for Stretch 1, 3 and 4 only.
TEST(RemoteLoad, LoadRefitsForTheSizingModes)
{
    GifWriter w;
    w.header(8, 2, 0x81).table(4).image(0, 0, 8, 2).trailer(); // refits a 4 x 2 client to 4 x 1 or 8 x 2
    for (const std::int32_t stretch : {0, 1, 2, 3, 4}) {
        Remote r;
        r.control.setStretch(stretch);
        r.complete(w.bytes());
        const bool refits = stretch == 1 || stretch == 3 || stretch == 4;
        const ClientSize size = r.host.clientSize();
        EXPECT_EQ(size.width != 4 || size.height != 2, refits) << stretch;
    }
}

// The control's read dies with it.
TEST(RemoteLoad, TerminateCancelsTheRead)
{
    MemoryHost host(HostMode::Run, {4, 2}, kBackground);
    {
        ucAniGIF control(host);
        control.LoadAnimatedGIF_Remote("http://127.0.0.1/a.gif");
    }
    EXPECT_EQ(host.readsCancelled(), std::vector<std::string>{"remoteGIF"});
}

} // namespace
} // namespace anigif
