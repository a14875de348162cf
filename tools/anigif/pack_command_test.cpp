#include "tools/anigif/pack_command.h"

#include "anigif/test_support/test_gif_writer.h"
#include "anigif/test_support/test_temp_dir.h"
#include "tools/anigif/test_anigif_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vexmoro {
namespace {

using anigif::test::Bytes;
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

// Settings files made by someone else: a key that would drive the terminal
// is shown escaped, a key twice and a file cut after its magic are refused
// with a reason that says so.
TEST(AnigifPack, UnpackShowsHostileFilesAsTheyAre)
{
    anigif::test::TempDir dir;
    const auto bag = [](std::initializer_list<std::pair<std::string, Bytes>> entries) {
        Bytes b{'V', 'X', 'B', 'G', 0, 1, 0, 0, 0, static_cast<std::uint8_t>(entries.size())};
        for (const auto& [key, value] : entries) {
            b.insert(b.end(), {0, 0, 0, static_cast<std::uint8_t>(key.size())});
            b.insert(b.end(), key.begin(), key.end());
            b.insert(b.end(), value.begin(), value.end());
        }
        return b;
    };
    const Bytes delay50{2, 0, 50};
    struct Case {
        const char* name;
        Bytes file;
        ExitCode code;
        std::string out;
        std::string err; // a part of it
    };
    const Case cases[] = {
        {"a key that clears the screen", bag({{"\x1b[2J\x1b[41mDelay", delay50}}), ExitCode::Ok,
         "\\x1b[2J\\x1b[41mDelay: 50 (16-bit)\n", ""},
        {"a key with a line break", bag({{"Delay\r\nLoops", delay50}}), ExitCode::Ok, "Delay\\r\\nLoops: 50 (16-bit)\n",
         ""},
        {"a key that turns the line around",
         bag({{"\xe2\x80\xae"
               "yaleD",
               delay50}}),
         ExitCode::Ok, "\\u202eyaleD: 50 (16-bit)\n", ""},
        {"a key twice", bag({{"Delay", delay50}, {"Delay", {2, 0, 99}}}), ExitCode::InputUnreadable, "",
         "damaged (entry 2 repeats a key)"},
        {"cut after its magic", {'V', 'X', 'B', 'G'}, ExitCode::InputUnreadable, "", "ends after its magic number"},
    };
    for (const Case& c : cases) {
        const CapturedRun r = run({"unpack", dir.write(u8"s.bag", c.file)});
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
    }
}

// A name that is not UTF-8 is the system's bytes, as for every other
// command: pack wrote under replacement characters and unpack then said the
// file it was given did not exist.
TEST(AnigifPack, KeepsTheBytesOfNamesThatAreNotUtf8)
{
    anigif::test::TempDir dir;
    GifWriter w;
    w.header(2, 1, 0x80).table(2).image(0, 0, 2, 1, 0).trailer();
    const std::string gif = dir.write(u8"a.gif", w.bytes());
    const std::string bag = dir.path().string() + "/caf\xe9-\x1b.bag";
    const CapturedRun packed = run({"pack", gif, bag});
    ASSERT_EQ(packed.code, ExitCode::Ok) << packed.err;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(bag))) << "written under its own bytes";
    EXPECT_EQ(run({"unpack", bag}).code, ExitCode::Ok);
    const CapturedRun missing = run({"unpack", bag + "\xff"});
    EXPECT_EQ(missing.code, ExitCode::InputUnreadable);
    EXPECT_NE(missing.err.find("caf\xef\xbf\xbd-\\x1b.bag\xef\xbf\xbd: "), std::string::npos)
        << "shown with a replacement character and the escape escaped: " << missing.err;
}

} // namespace
} // namespace vexmoro
