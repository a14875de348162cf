/*
 * Tests playback in two ways. schedule() drives a FramePreparer directly and records each frame's
 * virtual time and art. The PlayInTerminal fixture runs the built vexmoro-convert binary on a
 * pseudo-terminal it holds both ends of, and collects everything the binary writes. updates() cuts
 * that output into frames at the synchronized-update brackets, strips escape sequences to get the
 * visible text, and timestamps each frame by the read that completed it. The tests check order,
 * timing, the exit status or fatal signal, and that the terminal's screen, cursor and line modes
 * are back as they were.
 */
#include "tools/convert/frame_preparer.h"

#include "anigif/test_support/test_gif_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace vexmoro {
namespace {

using anigif::test::Bytes;
using anigif::test::GifWriter;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A GIF of solid frames, one grey index each, with their delays in hundredths.
// Greys: index 1 black ("&" in the art), 2 grey 100 ("A"), 3 grey 200 ("^").
Bytes solidFrames(unsigned width, unsigned height, const std::vector<std::pair<std::uint8_t, unsigned>>& frames,
                  std::optional<unsigned> loops = std::nullopt)
{
    GifWriter w;
    w.header(width, height, 0x81).raw({0, 0, 0, 0, 0, 0, 100, 100, 100, 200, 200, 200});
    // The GIF's own loop count is written only when one is given.
    if (loops)
        w.loops(*loops);
    // Each frame covers the whole picture in a single index and carries its delay in hundredths of
    // a second.
    for (const auto& [index, delay] : frames)
        w.graphicControl(1, delay).image(0, 0, width, height, index);
    return w.trailer().bytes();
}

// A GIF drawn pixel by pixel: each frame the palette indices of its rows
// ('0' black, '1' white, '2' red, '3' blue), with its delay in hundredths.
Bytes drawnFrames(unsigned width, unsigned height, const std::vector<std::pair<std::string, unsigned>>& frames)
{
    GifWriter w;
    w.header(width, height, 0x81).raw({0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255});
    for (const auto& [pixels, delay] : frames) {
        Bytes indices;
        // The characters '0' to '3' become palette indices 0 to 3.
        for (const char c : pixels)
            indices.push_back(static_cast<std::uint8_t>(c - '0'));
        w.graphicControl(1, delay).descriptor(0, 0, width, height).raw(anigif::test::imageData(indices, 2));
    }
    return w.trailer().bytes();
}

std::span<const std::uint8_t> span(const Bytes& b)
{
    return {b.data(), b.size()};
}

// The schedule on the control's virtual clock: when each frame shows, what it
// shows, and when playback ends.
std::vector<std::pair<std::uint64_t, std::string>> schedule(const Bytes& gif, std::optional<std::int32_t> loops)
{
    // Loaded at the GIF's own extent, so the frames are not scaled down first.
    auto composed = std::make_unique<ComposedGif>();
    EXPECT_TRUE(composed->load(span(gif), {[](PictureSize extent) { return extent; }}));
    int wake[2];
    EXPECT_EQ(::pipe(wake), 0);
    std::vector<std::pair<std::uint64_t, std::string>> shown;
    {
        // The default style gives design art at 4 columns: a 4 x 4 picture becomes 4 columns by 2
        // lines, 8 characters.
        FramePreparer frames(std::move(composed), loops, {}, 4, wake[1]);
        frames.start();
        // Wakes on the pipe or after 5 s, drains the wake bytes, then takes every ready frame. It
        // stops at the end marker, or after more than 50 frames so that an endless GIF cannot hang
        // the test.
        for (bool ended = false; !ended;) {
            pollfd ready{wake[0], POLLIN, 0};
            ::poll(&ready, 1, 5000);
            char drained[16];
            (void)!::read(wake[0], drained, sizeof drained);
            while (std::optional<PreparedFrame> f = frames.take()) {
                shown.emplace_back(f->atMs, f->last ? "end" : f->art.chars);
                ended = ended || f->last || shown.size() > 50;
            }
        }
    }
    ::close(wake[0]);
    ::close(wake[1]);
    return shown;
}

TEST(PlaySchedule, FollowsTheDelaysTheMinimumDelayAndTheLoopCount)
{
    // 150 ms, 0 (the control's minimum: 50 ms), 300 ms.
    const Bytes three = solidFrames(4, 4, {{1, 15}, {2, 0}, {3, 30}});
    using Schedule = std::vector<std::pair<std::uint64_t, std::string>>;
    // 8 characters: 4 columns by 2 lines of the 4 x 4 picture.
    const std::string black(8, '&'), grey(8, 'A'), light(8, '^');
    struct Case {
        const char* name;
        Bytes gif;
        std::optional<std::int32_t> loops;
        Schedule expected;
    };
    // One pass: 0, 150, 150 + 50 = 200, and 200 + 300 = 500 for the end. A second pass starts over
    // at 500. The GIF's own count of 2 with two 150 ms frames ends at 600.
    const Case cases[] = {
        {"one pass", three, 1, {{0, black}, {150, grey}, {200, light}, {500, "end"}}},
        {"two passes",
         three,
         2,
         {{0, black}, {150, grey}, {200, light}, {500, black}, {650, grey}, {700, light}, {1000, "end"}}},
        {"the GIF's own count",
         solidFrames(4, 4, {{1, 15}, {2, 15}}, 2u),
         std::nullopt,
         {{0, black}, {150, grey}, {300, black}, {450, grey}, {600, "end"}}},
        {"one frame shows for its delay", solidFrames(4, 4, {{2, 40}}), std::nullopt, {{0, grey}, {400, "end"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(schedule(c.gif, c.loops), c.expected) << c.name;
}

// The program itself on a real pseudo-terminal: the test holds both ends, so
// the terminal's settings can still be read after the program has gone.
class PlayInTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A directory per process id, so that concurrent runs do not share files.
        m_dir = fs::temp_directory_path() / ("vexmoro-play-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // The binary under test is expected beside the test executable.
        m_binary = fs::read_symlink("/proc/self/exe").parent_path() / "vexmoro-convert";
        ASSERT_TRUE(fs::exists(m_binary)) << m_binary;
    }
    void TearDown() override
    {
        // Kills a child that is still running, so that no player outlives a failed test.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
        fs::remove_all(m_dir);
    }

    std::string save(const char* name, const Bytes& bytes)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    void start(std::vector<std::string> args, unsigned short columns, unsigned short rows,
               const std::string& standardInput = {})
    {
        winsize size{rows, columns, 0, 0};
        ASSERT_EQ(::openpty(&m_master, &m_slave, nullptr, nullptr, &size), 0);
        termios settings{};
        ASSERT_EQ(::tcgetattr(m_slave, &settings), 0);
        // A fresh pty echoes and reads by lines, so expectRestored's later checks of these flags
        // show that play put them back.
        ASSERT_TRUE((settings.c_lflag & ECHO) && (settings.c_lflag & ICANON));
        args.insert(args.begin(), {m_binary.string(), "play"});
        m_pid = ::fork();
        ASSERT_GE(m_pid, 0);
        // The child starts a new session and makes the slave its controlling terminal, so
        // job-control keys and SIGWINCH reach it. Its standard streams go to the slave, and
        // standard input comes from a file when one is given.
        if (m_pid == 0) {
            ::setsid();
            ::ioctl(m_slave, TIOCSCTTY, 0);
            ::dup2(m_slave, 0);
            ::dup2(m_slave, 1);
            ::dup2(m_slave, 2);
            if (!standardInput.empty())
                ::dup2(::open(standardInput.c_str(), O_RDONLY), 0);
            ::close(m_master);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Timing checks are measured from this moment, taken just after the fork.
        m_started = Clock::now();
    }

    // Reads what the program writes until it exits (its wait status) or the time is up.
    std::optional<int> readUntilExit(std::chrono::milliseconds limit)
    {
        const Clock::time_point until = Clock::now() + limit;
        while (Clock::now() < until) {
            readFor(std::chrono::milliseconds(20));
            int status = 0;
            // After the exit, it reads 50 ms longer to collect output still queued in the pty;
            // m_pid = -1 keeps TearDown from killing a reaped process.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_exited = Clock::now();
                readFor(std::chrono::milliseconds(50));
                return status;
            }
        }
        return std::nullopt;
    }

    void readFor(std::chrono::milliseconds time)
    {
        pollfd ready{m_master, POLLIN, 0};
        // At most one read per call; it returns on timeout without reading.
        if (::poll(&ready, 1, static_cast<int>(time.count())) <= 0)
            return;
        char bytes[65536];
        const ssize_t n = ::read(m_master, bytes, sizeof bytes);
        if (n > 0) {
            m_output.append(bytes, static_cast<std::size_t>(n));
            // Records the total output size after each read, so updates() can find the read that
            // completed a given frame.
            m_arrivals.emplace_back(Clock::now(), m_output.size());
        }
    }

    // Reads until the program has drawn `count` frames.
    bool waitForUpdates(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const Clock::time_point until = Clock::now() + limit;
        while (updates().size() < count && Clock::now() < until)
            readFor(std::chrono::milliseconds(20));
        return updates().size() >= count;
    }

    struct Update {
        std::string bytes;
        std::string visible; // without escape sequences
        Clock::time_point arrived;
    };
    std::vector<Update> updates() const
    {
        std::vector<Update> out;
        // The program wraps each frame in these synchronized-update sequences; a frame still open
        // at the end of the output is not counted.
        const std::string begin = "\x1b[?2026h", end = "\x1b[?2026l";
        for (std::size_t at = 0; (at = m_output.find(begin, at)) != std::string::npos;) {
            const std::size_t stop = m_output.find(end, at);
            if (stop == std::string::npos)
                break;
            Update u;
            u.bytes = m_output.substr(at, stop + end.size() - at);
            // Removes CSI sequences made of digits, ';' and '?' followed by a letter, leaving the
            // drawn characters, including the multi-byte UTF-8 of symbols.
            u.visible = std::regex_replace(u.bytes, std::regex("\x1b\\[[0-9;?]*[A-Za-z]"), "");
            for (const auto& [time, size] : m_arrivals)
                if (size >= stop + end.size()) {
                    u.arrived = time;
                    break;
                }
            out.push_back(std::move(u));
            at = stop;
        }
        return out;
    }

    // The terminal as the program found it: the main screen, the cursor shown,
    // keys echoed and read by lines.
    void expectRestored() const
    {
        // The output must begin with switching to the alternate screen and hiding the cursor.
        EXPECT_EQ(m_output.rfind("\x1b[?1049h\x1b[?25l", 0), 0u) << "the alternate screen, the cursor hidden";
        // The last restore sequence must come after the last frame's closing bracket.
        const std::size_t restored = m_output.rfind("\x1b[?25h\x1b[?1049l");
        ASSERT_NE(restored, std::string::npos) << "the cursor shown and the main screen back";
        EXPECT_GT(restored, m_output.rfind("\x1b[?2026l")) << "after the last frame";
        termios settings{};
        ASSERT_EQ(::tcgetattr(m_slave, &settings), 0);
        EXPECT_TRUE(settings.c_lflag & ECHO) << "keys echoed again";
        EXPECT_TRUE(settings.c_lflag & ICANON) << "keys read by lines again";
    }

    fs::path m_dir;
    fs::path m_binary;
    pid_t m_pid = -1;
    int m_master = -1;
    int m_slave = -1;
    std::string m_output;
    std::vector<std::pair<Clock::time_point, std::size_t>> m_arrivals;
    Clock::time_point m_started;
    Clock::time_point m_exited;
};

TEST_F(PlayInTerminal, OnePassDrawsTheFramesInOrderAtTheirDelaysAndEndsWithExitZero)
{
    // Three solid frames of 200 ms each.
    const std::string gif = save("three.gif", solidFrames(4, 4, {{1, 20}, {2, 20}, {3, 20}}));
    struct Case {
        const char* name;
        std::string picture;
        std::string standardInput;
    };
    // The same GIF read by path, and as "-" with the file on standard input.
    const Case cases[] = {{"a file", gif, {}}, {"standard input", "-", gif}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_output.clear();
        m_arrivals.clear();
        start({c.picture, "--loops", "1"}, 80, 24, c.standardInput);
        const std::optional<int> status = readUntilExit(std::chrono::seconds(20));
        ASSERT_TRUE(status.has_value()) << "still playing";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        const std::vector<Update> frames = updates();
        // Exactly three updates, because the end marker draws nothing.
        ASSERT_EQ(frames.size(), 3u) << m_output;
        EXPECT_EQ(frames[0].visible, "&&&&&&&&");
        EXPECT_EQ(frames[1].visible, "AAAAAAAA");
        EXPECT_EQ(frames[2].visible, "^^^^^^^^");
        EXPECT_NE(frames[0].bytes.find("\x1b[2J"), std::string::npos) << "the first frame clears the screen";
        // Measured loosely. Never early: frame k is due 200 ms x (k - 1) after
        // the first, which cannot come before the program started. Not wildly
        // late either, even on a loaded machine.
        const auto ms = [](Clock::duration d) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
        };
        for (std::size_t k = 1; k < frames.size(); ++k) {
            // Frame k (counting from 0) is due 200k ms after the first, so the second arrives at
            // least 200 ms and the third at least 400 ms after the start.
            EXPECT_GE(ms(frames[k].arrived - m_started), 200 * static_cast<long>(k)) << "frame " << k + 1;
            EXPECT_LE(ms(frames[k].arrived - frames[k - 1].arrived), 2000) << "frame " << k + 1;
        }
        // Three frames of 200 ms each: the exit comes at least 600 ms after the start.
        EXPECT_GE(ms(m_exited - m_started), 600) << "the last frame shows for its delay too";
        expectRestored();
        ::close(m_master);
        ::close(m_slave);
        // Marked closed so that TearDown does not close them again.
        m_master = m_slave = -1;
    }
}

// However play is stopped, the terminal is as it found it. With flow control
// on (the default), Ctrl+S stops the terminal's output and a write to it
// blocks: play sat in write() deaf to q and SIGTERM until Ctrl+Q. Output
// never blocks now, and leaving starts the output again.
TEST_F(PlayInTerminal, RestoresTheTerminalHoweverItIsStopped)
{
    // Played with --loops 0, so the case's stop action, not the end of the GIF, is expected to end
    // it.
    const std::string gif = save("endless.gif", solidFrames(4, 4, {{1, 20}, {2, 20}}));
    // typed writes bytes to the master as if keys were pressed; sent delivers a signal to the
    // child.
    const auto typed = [](const char* keys) {
        return [keys](pid_t, int master) { (void)!::write(master, keys, std::strlen(keys)); };
    };
    const auto sent = [](int signal) { return [signal](pid_t pid, int) { ::kill(pid, signal); }; };
    struct Case {
        const char* name;
        std::function<void(pid_t, int)> stop;
        int signal;
        bool afterCtrlS;
    };
    // signal is the fatal signal the child is expected to die of; 0 means a normal exit with
    // status 0.
    const Case cases[] = {
        {"q", typed("q"), 0, false},
        {"Ctrl+C typed", typed("\x03"), SIGINT, false},
        {"SIGINT", sent(SIGINT), SIGINT, false},
        {"SIGTERM", sent(SIGTERM), SIGTERM, false},
        {"SIGHUP", sent(SIGHUP), SIGHUP, false},
        {"q after Ctrl+S", typed("q"), 0, true},
        {"SIGTERM after Ctrl+S", sent(SIGTERM), SIGTERM, true},
        {"SIGHUP after Ctrl+S", sent(SIGHUP), SIGHUP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_output.clear();
        m_arrivals.clear();
        start({gif, "--loops", "0"}, 80, 24);
        ASSERT_TRUE(waitForUpdates(2)) << m_output;
        termios settings{};
        ASSERT_EQ(::tcgetattr(m_slave, &settings), 0);
        // IXON must be on for Ctrl+S to hold the terminal's output at all.
        ASSERT_TRUE(settings.c_iflag & IXON) << "flow control on, as terminals start";
        // Writes Ctrl+S, reads for 600 ms (30 × 20 ms), and allows at most one more frame through.
        if (c.afterCtrlS) {
            (void)!::write(m_master, "\x13", 1);
            // Past a frame's delay (200 ms): the next frame meets the stopped output.
            const std::size_t stopped = updates().size();
            for (int i = 0; i < 30; ++i)
                readFor(std::chrono::milliseconds(20));
            EXPECT_LE(updates().size(), stopped + 1) << "the output is held";
        }
        c.stop(m_pid, m_master);
        const std::optional<int> status = readUntilExit(std::chrono::seconds(10));
        ASSERT_TRUE(status.has_value()) << "still playing (or blocked in a write)";
        if (c.signal != 0)
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << *status;
        else
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        expectRestored();
        ASSERT_EQ(::tcgetattr(m_slave, &settings), 0);
        // Leaving must not disturb the flow-control setting.
        EXPECT_TRUE(settings.c_iflag & IXON) << "flow control on again";
        ::close(m_master);
        ::close(m_slave);
        m_master = m_slave = -1;
    }
}

TEST_F(PlayInTerminal, FollowsAResizeOfTheTerminal)
{
    // 16 x 4 in 10 columns: 10 x 2 pixels, one line; in 16 columns: two lines of 16.
    const std::string gif = save("wide.gif", solidFrames(16, 4, {{1, 20}, {2, 20}}));
    // At 10 columns wide, the 16 x 4 GIF becomes 10 x 2 pixels: one line of 10 characters.
    start({gif, "--loops", "0"}, 10, 24);
    ASSERT_TRUE(waitForUpdates(1));
    EXPECT_EQ(updates()[0].visible, std::string(10, '&'));
    winsize wider{24, 16, 0, 0};
    // Setting the size on the master makes the kernel send SIGWINCH to the child's foreground
    // group.
    ASSERT_EQ(::ioctl(m_master, TIOCSWINSZ, &wider), 0);
    const std::size_t before = updates().size();
    bool redrawn = false;
    for (const Clock::time_point until = Clock::now() + std::chrono::seconds(10); !redrawn && Clock::now() < until;) {
        readFor(std::chrono::milliseconds(20));
        const std::vector<Update> now = updates();
        // A redraw at the new width clears the screen and shows 32 characters: 16 columns by 2
        // lines.
        for (std::size_t k = before; k < now.size(); ++k)
            redrawn = redrawn || (now[k].bytes.find("\x1b[2J") != std::string::npos && now[k].visible.size() == 32);
    }
    EXPECT_TRUE(redrawn) << "drawn anew, 16 wide";
    (void)!::write(m_master, "q", 1);
    ASSERT_TRUE(readUntilExit(std::chrono::seconds(10)).has_value());
    expectRestored();
}

// Two cells, each a white pixel column beside a black one; then the second
// cell all white. Symbol art is matched by shape, and the second frame
// rewrites the second cell alone.
TEST_F(PlayInTerminal, DrawsSymbolArtAndRewritesOnlyTheCellsThatChanged)
{
    // Rows of 4: in stripes, columns 0 and 2 are white; in rightWhite, columns 2 and 3 are, so
    // only the second cell changes.
    const std::string stripes = "1010101010101010", rightWhite = "1011101110111011";
    const std::string gif = save("stripes.gif", drawnFrames(4, 4, {{stripes, 20}, {rightWhite, 20}}));
    // first: what the first frame may show; second: the second cell then (ascii's pick there is the font's).
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> first;
        std::optional<std::string> second;
    };
    // first lists the acceptable glyphs for the first frame. For ascii the second cell's glyph
    // depends on the font, so only its count is checked.
    const Case cases[] = {
        {"blocks in light ink on the terminal's dark screen", {"--symbols", "blocks"}, {"\u258C\u258C"}, "\u2588"},
        {"blocks in dark ink for a light screen",
         {"--symbols", "blocks", "--background", "light"},
         {"\u2590\u2590"},
         " "},
        {"braille dots where it is light", {"--symbols", "braille"}, {"\u2847\u2847"}, "\u28FF"},
        {"ascii: an upright on the left", {"--symbols", "ascii"}, {"[[", "||", "LL"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_output.clear();
        m_arrivals.clear();
        // At 2 columns each cell covers 2 pixel columns, giving two cells per line.
        std::vector<std::string> args{gif, "--loops", "1", "--columns", "2"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        start(args, 80, 24);
        const std::optional<int> status = readUntilExit(std::chrono::seconds(20));
        ASSERT_TRUE(status.has_value()) << "still playing";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        const std::vector<Update> frames = updates();
        ASSERT_EQ(frames.size(), 2u) << m_output;
        EXPECT_NE(std::ranges::find(c.first, frames[0].visible), c.first.end()) << frames[0].visible;
        if (c.second)
            EXPECT_EQ(frames[1].visible, *c.second);
        else
            EXPECT_EQ(frames[1].visible.size(), 1u) << "one cell rewritten: " << frames[1].visible;
        EXPECT_NE(frames[1].bytes.find("\x1b[1;2H"), std::string::npos) << "the second cell alone, reached by one move";
        EXPECT_EQ(frames[1].bytes.find("\x1b[2J"), std::string::npos) << "not drawn anew";
        expectRestored();
        ::close(m_master);
        ::close(m_slave);
        m_master = m_slave = -1;
    }
}

// Red beside blue in every cell: with --color each cell carries both, as a
// foreground and a background colour, on a half block either way round.
TEST_F(PlayInTerminal, ColourGivesEachSymbolCellAColourPair)
{
    const std::string gif = save("red-blue.gif", drawnFrames(4, 4, {{"2323232323232323", 20}}));
    start({gif, "--loops", "1", "--columns", "2", "--symbols", "blocks", "--color"}, 80, 24);
    ASSERT_TRUE(readUntilExit(std::chrono::seconds(20)).has_value()) << "still playing";
    const std::vector<Update> frames = updates();
    ASSERT_EQ(frames.size(), 1u) << m_output;
    // 24-bit colour parameters, as they follow the 38; or 48; prefix.
    const std::string red = "2;255;0;0m", blue = "2;0;0;255m";
    // Either a left half block in red on blue, or a right half block in blue on red; both show red
    // beside blue.
    const bool leftRed =
        frames[0].bytes.find("\x1b[38;" + red + "\x1b[48;" + blue + "\u258C\u258C") != std::string::npos;
    const bool rightBlue =
        frames[0].bytes.find("\x1b[38;" + blue + "\x1b[48;" + red + "\u2590\u2590") != std::string::npos;
    EXPECT_TRUE(leftRed || rightBlue) << frames[0].bytes;
    // Attributes must be reset after the frame, so the colours do not spill into later output.
    EXPECT_NE(frames[0].bytes.find("\x1b[0m"), std::string::npos) << "the colours reset after the frame";
    expectRestored();
}

} // namespace
} // namespace vexmoro
