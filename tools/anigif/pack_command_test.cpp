#include "tools/anigif/pack_command.h"

#include "anigif/decode/test_gif_writer.h"
#include "anigif/decode/test_temp_dir.h"
#include "tools/anigif/test_anigif_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexmoro {
namespace {

using anigif::test::GifWriter;
using test::run;

// pack keeps the GIF's bytes and nothing else; unpack shows them.
TEST(AnigifPack, PacksTheGifAloneAndUnpacksIt)
{
    anigif::test::TempDir dir;
    GifWriter w;
    w.header(2, 1, 0x80).table(2).loops(0).graphicControl(1, 6).image(0, 0, 2, 1, 0).image(0, 0, 2, 1, 1).trailer();
    const std::string gif = dir.write(u8"a.gif", w.bytes());
    const std::string bag = (dir.path() / "a.bag").string();

    EXPECT_EQ(run({"pack", gif, bag}).code, ExitCode::Ok);
    const CapturedRun unpacked = run({"unpack", bag});
    EXPECT_EQ(unpacked.code, ExitCode::Ok);
    EXPECT_EQ(unpacked.out, "GIF: " + std::to_string(w.bytes().size()) + " bytes\n");

    EXPECT_EQ(run({"pack", bag, bag}).code, ExitCode::InputUnreadable) << "not a GIF";
    EXPECT_EQ(run({"unpack", gif}).code, ExitCode::InputUnreadable) << "not a settings file";
    EXPECT_EQ(run({"pack", gif}).code, ExitCode::Usage);
}

} // namespace
} // namespace vexmoro
