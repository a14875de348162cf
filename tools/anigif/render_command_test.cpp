#include "tools/anigif/render_command.h"

#include "anigif/decode/test_gif_writer.h"
#include "tools/anigif/strip_command.h"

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
        std::ofstream(m_dir / "a.gif", std::ios::binary)
            .write(reinterpret_cast<const char*>(w.bytes().data()), static_cast<std::streamsize>(w.bytes().size()));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    ExitCode run(std::vector<std::string> words)
    {
        const std::vector<std::string_view> args(words.begin(), words.end());
        return runAnigif(args, stdout, stderr);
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
}

TEST_F(AnigifPictures, RefusesBadArgumentsAndUnloadableFiles)
{
    const std::string gif = (m_dir / "a.gif").string();
    const std::string out = (m_dir / "out").string();
    struct Case { const char* name; std::vector<std::string> args; ExitCode code; };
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

} // namespace
} // namespace vexmoro
