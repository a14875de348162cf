#include "tools/anigif/render_command.h"

#include "anigif/test_support/test_gif_writer.h"
#include "tools/anigif/strip_command.h"
#include "tools/anigif_qt/qt_side.h"
#include "tools/captured_run.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vexmoro {
namespace {

using anigif::test::Bytes;
using anigif::test::GifWriter;
namespace fs = std::filesystem;

// strip and render end to end, through the command table, on a GIF in a
// fresh folder.
class AnigifPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("anigif-render-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // 4 x 2: frame 1 all index 1 with transparent index 2 at (1, 0);
        // frame 2 a 1 x 1 of index 3 at (3, 1).
        GifWriter w;
        w.header(4, 2, 0x81).table(4).graphicControl(1, 0, 2);
        w.descriptor(0, 0, 4, 2).raw(anigif::test::imageData(Bytes{1, 2, 1, 1, 1, 1, 1, 1}, 2));
        w.graphicControl(1, 0).image(3, 1, 1, 1, 3).trailer();
        save("a.gif", w.bytes());
    }
    std::string save(const char* name, const Bytes& bytes)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    ExitCode run(std::vector<std::string> words)
    {
        const std::vector<std::string_view> args(words.begin(), words.end());
        return runAnigif(args, stdout, stderr, runQtSide);
    }
    Bytes read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // A binary PPM's pixel (x, y) as 0xRRGGBB.
    std::uint32_t ppmPixel(const Bytes& ppm, std::size_t headerSize, int width, int x, int y)
    {
        const std::size_t at = headerSize + 3 * static_cast<std::size_t>(y * width + x);
        return std::uint32_t{ppm[at]} << 16 | std::uint32_t{ppm[at + 1]} << 8 | ppm[at + 2];
    }

    fs::path m_dir;
};

TEST_F(AnigifPictures, StripHoldsEveryFramesIndicesTopRowFirst)
{
    ASSERT_EQ(run({"strip", (m_dir / "a.gif").string(), (m_dir / "s.pgm").string()}), ExitCode::Ok);
    const std::string header = "P5\n5 2\n255\n";
    const Bytes pgm = read(m_dir / "s.pgm");
    ASSERT_EQ(std::string(pgm.begin(), pgm.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
    EXPECT_EQ(Bytes(pgm.begin() + static_cast<std::ptrdiff_t>(header.size()), pgm.end()),
              (Bytes{1, 2, 1, 1, 3, 1, 1, 1, 1, 0}));
}

// The options reach the control: client size, 1:1 drawing, the offset, the
// background behind the transparent pixel, and each frame in turn.
TEST_F(AnigifPictures, RenderDrawsEachFrameWithTheOptions)
{
    ASSERT_EQ(run({"render", (m_dir / "a.gif").string(), (m_dir / "out").string(), "--client", "6x3", "--stretch", "0",
                   "--offset", "1", "1", "--background", "0x102030", "--format", "ppm"}),
              ExitCode::Ok);
    const std::size_t header = std::string("P6\n6 3\n255\n").size();
    const Bytes first = read(m_dir / "out" / "frame-001.ppm");
    const Bytes second = read(m_dir / "out" / "frame-002.ppm");
    ASSERT_EQ(first.size(), header + 6 * 3 * 3);
    ASSERT_FALSE(fs::exists(m_dir / "out" / "frame-003.ppm"));
    const std::uint32_t colour1 = 0x01FE07, colour3 = 0x03FC07, background = 0x102030;
    EXPECT_EQ(ppmPixel(first, header, 6, 0, 0), background) << "left of the offset";
    EXPECT_EQ(ppmPixel(first, header, 6, 1, 1), colour1);
    EXPECT_EQ(ppmPixel(first, header, 6, 2, 1), background) << "the transparent index";
    EXPECT_EQ(ppmPixel(second, header, 6, 4, 2), colour3);
    EXPECT_EQ(ppmPixel(second, header, 6, 1, 1), colour1) << "frame 1 stays below frame 2";

    // The PNG holds the same pixels, written row by row by our own encoder.
    ASSERT_EQ(run({"render", (m_dir / "a.gif").string(), (m_dir / "png").string(), "--client", "6x3", "--stretch", "0",
                   "--offset", "1", "1", "--background", "0x102030"}),
              ExitCode::Ok);
    const QImage png(QString::fromStdString((m_dir / "png" / "frame-002.png").string()));
    ASSERT_EQ(png.size(), QSize(6, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(png.pixel(x, y) & 0xFFFFFF, ppmPixel(second, header, 6, x, y)) << x << "," << y;
}

TEST_F(AnigifPictures, RefusesBadArgumentsAndUnloadableFiles)
{
    const std::string gif = (m_dir / "a.gif").string();
    const std::string out = (m_dir / "out").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        ExitCode code;
    };
    const Case cases[] = {
        {"strip without output", {"strip", gif}, ExitCode::Usage},
        {"render without folder", {"render", gif}, ExitCode::Usage},
        {"client without height", {"render", gif, out, "--client", "6"}, ExitCode::Usage},
        {"offset with one value", {"render", gif, out, "--offset", "1"}, ExitCode::Usage},
        {"unknown format", {"render", gif, out, "--format", "gif"}, ExitCode::Usage},
        {"unknown option", {"render", gif, out, "--zoom", "2"}, ExitCode::Usage},
        {"strip of a missing file", {"strip", out + ".gif", out + ".pgm"}, ExitCode::InputUnreadable},
        {"render of a missing file", {"render", out + ".gif", out}, ExitCode::InputUnreadable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.args), c.code) << c.name;
}

// Each surface may fit while together they take gigabytes: three frames of
// 16384 x 10880 in a tiny file took render to 2 GB, and one pixel far
// outside a small screen made render claim it "cannot write the image". Both
// are refused as unloadable before anything that large exists, with the
// reason; output is never written over a folder.
TEST_F(AnigifPictures, RefusesGifsPastTheSurfaceBudgetAndSaysWhy)
{
    GifWriter large; // frames whose data decodes to nothing: only their sizes count
    large.header(1, 1, 0x81).table(4);
    for (int k = 0; k < 3; ++k)
        large.descriptor(0, 0, 16384, 10880).raw(anigif::test::imageData({}, 2));
    GifWriter faraway;
    faraway.header(2, 2, 0x81).table(4).image(0, 0, 2, 2).image(60000, 60000, 1, 1);
    GifWriter tall; // fitted into 300 x 7 at one factor, it is 0 pixels wide
    tall.header(16, 1000, 0x81).table(4).image(0, 0, 16, 1000).trailer();
    const std::string largeGif = save("large.gif", large.trailer().bytes());
    const std::string farawayGif = save("faraway.gif", faraway.trailer().bytes());
    const std::string tallGif = save("tall.gif", tall.bytes());
    const std::string smallGif = (m_dir / "a.gif").string();
    const std::string out = (m_dir / "out").string();

    struct Case {
        const char* name;
        std::vector<std::string> args;
        ExitCode code;
        const char* reason;
    };
    const Case cases[] = {
        {"strip of frames past the budget", {"strip", largeGif, out + ".pgm"}, ExitCode::InputUnreadable, "MiB"},
        {"render of frames past the budget", {"render", largeGif, out}, ExitCode::InputUnreadable, "MiB"},
        {"render of a frame far outside", {"render", farawayGif, out}, ExitCode::InputUnreadable, "60001 x 60001"},
        {"strip onto a folder", {"strip", (m_dir / "a.gif").string(), m_dir.string()}, ExitCode::WriteFailed, "folder"},
        // The option is at fault, not the GIF: a usage error that says so.
        {"a client area past the budget",
         {"render", smallGif, out, "--client", "30000x30000"},
         ExitCode::Usage,
         "--client 30000x30000: a client area of 2575 MiB"},
        {"a fit of no pixel",
         {"render", tallGif, out, "--client", "300x7", "--stretch", "1"},
         ExitCode::Usage,
         "--stretch 1 fits the GIF's 16 x 1000 extent into 0 x 7 pixels"},
        {"a fit of no pixel, shrinking",
         {"render", tallGif, out, "--client", "300x7", "--stretch", "3"},
         ExitCode::Usage,
         "into 0 x 7 pixels"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> args(c.args.begin(), c.args.end());
        const CapturedRun r = captureRun([&](std::FILE* o, std::FILE* e) { return runAnigif(args, o, e, runQtSide); });
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
    }
    EXPECT_FALSE(fs::exists(out + ".pgm"));
    EXPECT_FALSE(fs::exists(m_dir / "out" / "frame-001.png"));
    EXPECT_TRUE(fs::is_directory(m_dir));
}

} // namespace
} // namespace vexmoro
