// The anigif program as a user starts it: the headless commands must load no
// Qt at all (a program linking Qt Core alone takes several times as long to
// start as one linking none), and the commands that need Qt must still work,
// through anigif-qt, which anigif execs with the same words and streams.

#include "anigif/test_support/test_gif_writer.h"
#include "anigif/test_support/test_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace vexmoro {
namespace {

struct Finished {
    int code = -1;
    std::string output; // standard output and standard error together
};

// Runs a command line through the shell, without a display.
Finished shell(const std::string& command)
{
    const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + command + " 2>&1";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(::popen(line.c_str(), "r"), ::pclose);
    Finished f;
    if (!pipe)
        return f;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        f.output.append(buffer, n);
    const int status = ::pclose(pipe.release());
    f.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return f;
}

std::string quoted(const std::string& word)
{
    std::string q = "'";
    for (const char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

const std::string kAnigif = quoted(VEXMORO_ANIGIF);

TEST(AnigifProgram, LinksNoQt)
{
    const Finished needed = shell("readelf -d " + kAnigif);
    ASSERT_EQ(needed.code, 0) << needed.output;
    EXPECT_NE(needed.output.find("(NEEDED)"), std::string::npos) << needed.output;
    EXPECT_EQ(needed.output.find("Qt"), std::string::npos) << needed.output;
}

TEST(AnigifProgram, RunsTheCommandsThatNeedQtThroughAnigifQt)
{
    anigif::test::TempDir dir;
    anigif::test::GifWriter w;
    w.header(2, 1, 0x80).table(2).loops(1).graphicControl(1, 6).image(0, 0, 2, 1, 0).image(0, 0, 2, 1, 1).trailer();
    const std::string gif = dir.write(u8"a b.gif", w.bytes());

    const Finished info = shell(kAnigif + " info " + quoted(gif));
    EXPECT_EQ(info.code, 0) << info.output;
    EXPECT_NE(info.output.find("\"frameCount\": 2"), std::string::npos) << info.output;

    // Read through the network side's reader: a file: address of the same GIF.
    const Finished played = shell(kAnigif + " play " + quoted("file://" + gif) + " --seconds 1");
    EXPECT_EQ(played.code, 0) << played.output;
    EXPECT_EQ(played.output, "0 RemoteLoadComplete 30 15\n"
                             "80 FrameChanged 1 true\n"
                             "130 FrameChanged 2 true\n"
                             "130 LoopsEnded\n");

    const Finished viewed = shell(kAnigif + " view " + quoted(gif));
    EXPECT_EQ(viewed.code, 1);
    EXPECT_EQ(viewed.output, "anigif: view needs a display (DISPLAY or WAYLAND_DISPLAY)\n");

    const Finished wrong = shell(kAnigif + " view");
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.output, "usage: anigif view FILE|URL\n");
}

} // namespace
} // namespace vexmoro
