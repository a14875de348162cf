/*
 * Builds a small two-frame GIF under a non-ASCII name in a temporary directory and runs the export
 * command on it through the tool's entry point. It compares the whole output for the opaque frame,
 * checks the graphic control extension and screen size for the transparent frame, and checks that
 * every refused run leaves no output file.
 */
#include "tools/anigif/export_command.h"

#include "anigif/test_support/test_gif_writer.h"
#include "anigif/test_support/test_temp_dir.h"
#include "tools/anigif/test_anigif_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vexmoro {
namespace {

using anigif::test::Bytes;
using anigif::test::GifWriter;
using test::run;

// Reads the whole file as bytes; a missing file gives an empty vector.
Bytes readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AnigifExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means the temporary directory was not made; the ASSERT stops the test
        // before any file is written.
        ASSERT_FALSE(m_dir.path().empty());
        // 4 x 2: frame 1 all index 1 but index 2 at (1, 0), transparent 2;
        // frame 2 a 1 x 1 of index 3 at (3, 1), shorter than the strip.
        GifWriter w;
        w.header(4, 2, 0x81).table(4).graphicControl(1, 0, 2);
        w.descriptor(0, 0, 4, 2).raw(anigif::test::imageData(Bytes{1, 2, 1, 1, 1, 1, 1, 1}, 2));
        w.graphicControl(1, 0).image(3, 1, 1, 1, 3).trailer();
        m_gif = m_dir.write(u8"动画.gif", w.bytes());
        m_out = (m_dir.path() / "out.gif").string();
    }

    anigif::test::TempDir m_dir;
    std::string m_gif;
    std::string m_out;
};

TEST_F(AnigifExport, WritesTheExportedStreamOfFrameK)
{
    // The output file already exists, so the run also shows that export replaces it.
    std::ofstream(m_out) << "an older file the export replaces";
    // Frame 2 is a 1 x 1 image, so the export's screen is 1 x 1 and not the source's 4 x 2.
    const CapturedRun r = run({"export", m_gif, "2", m_out});
    ASSERT_EQ(r.code, ExitCode::Ok) << r.err;

    // A 1 x 1 screen, the four colours of GifWriter::table(4) padded to 256
    // entries, no extension, the image at (0, 0), then clear 256, index 3 and
    // end 257 in 9 bits each.
    Bytes expected{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0};
    for (std::uint8_t i = 0; i < 4; ++i)
        expected.insert(expected.end(), {i, static_cast<std::uint8_t>(255 - i), 7});
    expected.resize(781, 0);
    expected.insert(expected.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 8, 4, 0x00, 0x07, 0x04, 0x04, 0x00, 0x3B});
    EXPECT_EQ(readFile(m_out), expected);
}

TEST_F(AnigifExport, TransparentFrameCarriesTheExtension)
{
    ASSERT_EQ(run({"export", m_gif, "1", m_out}).code, ExitCode::Ok);
    const Bytes out = readFile(m_out);
    ASSERT_GT(out.size(), 800u);
    // The extension sits right after the padded colour table, where the first test's image
    // descriptor begins, and the descriptor follows it. Frame 1's export keeps the 4 x 2 screen
    // (bytes 6 to 9, little-endian).
    EXPECT_EQ(Bytes(out.begin() + 781, out.begin() + 790), (Bytes{0x21, 0xF9, 4, 1, 0, 0, 2, 0, 0x2C}));
    EXPECT_EQ(Bytes(out.begin() + 6, out.begin() + 10), (Bytes{4, 0, 2, 0}));
}

TEST_F(AnigifExport, RefusesFramesItDoesNotHaveAndFilesThatDoNotLoad)
{
    struct Case {
        const char* name;
        std::vector<std::string> words;
        ExitCode code;
    };
    const Case cases[] = {
        {"frame 0", {"export", m_gif, "0", m_out}, ExitCode::Usage},
        {"beyond the last frame", {"export", m_gif, "3", m_out}, ExitCode::Usage},
        {"not a number", {"export", m_gif, "2x", m_out}, ExitCode::Usage},
        {"no output named", {"export", m_gif, "1"}, ExitCode::Usage},
        {"not a GIF", {"export", m_dir.write(u8"a.txt", Bytes{'h', 'i'}), "1", m_out}, ExitCode::InputUnreadable},
        {"no such file", {"export", (m_dir.path() / "missing.gif").string(), "1", m_out}, ExitCode::InputUnreadable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.words).code, c.code) << c.name;
        // The file is never removed between cases, so once one case writes it, every later case
        // fails this check too.
        EXPECT_FALSE(std::filesystem::exists(m_out)) << c.name << ": nothing is written";
    }
}

} // namespace
} // namespace vexmoro
