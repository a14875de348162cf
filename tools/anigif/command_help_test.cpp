/*
 * Checks the help output through whole runs of the tool. The program help must give each command a
 * usage line, and each command's help must start with that line and describe every long option in
 * it. A help word anywhere on the line must replace the command, and bad usage must still end on
 * standard error with the usage line. listedCommands reads the command names out of the program
 * help, and the later tests walk those names, so a newly listed command is checked without
 * changing these tests.
 */
#include "tools/anigif/command_help.h"

#include "tools/anigif/test_anigif_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vexmoro {
namespace {

using test::run;

// Splits at line feeds; a last line with no line feed is still kept, and a trailing line feed adds
// no empty line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// The command names the program's help gives a usage line to.
std::set<std::string> listedCommands(const std::string& help)
{
    std::set<std::string> names;
    // Matches the first usage line ("usage: anigif render ...") and its continuation lines, which
    // are indented six spaces to line up under "usage:"; the name must be followed by a space.
    const std::regex usage(R"(^(?:usage:| {6}) anigif ([a-z]+) )");
    for (const std::string& line : lines(help)) {
        std::smatch m;
        if (std::regex_search(line, m, usage))
            names.insert(m[1]);
    }
    return names;
}

TEST(AnigifHelp, ProgramHelpGoesToStandardOutputAndListsEveryCommand)
{
    for (const char* word : {"--help", "-h"}) {
        const CapturedRun r = run({word});
        EXPECT_EQ(r.code, ExitCode::Ok) << word;
        EXPECT_EQ(r.err, "") << word;
        EXPECT_EQ(listedCommands(r.out),
                  (std::set<std::string>{"info", "strip", "render", "export", "pack", "unpack", "play", "view"}))
            << r.out;
    }
}

// The manual page is made of these texts: an option in a command's usage
// that its help does not describe would be missing there too.
TEST(AnigifHelp, EveryCommandDescribesEveryOptionOfItsUsage)
{
    for (const std::string& command : listedCommands(run({"--help"}).out)) {
        SCOPED_TRACE(command);
        const CapturedRun r = run({command, "--help"});
        EXPECT_EQ(r.code, ExitCode::Ok);
        EXPECT_EQ(r.err, "");
        const std::vector<std::string> help = lines(r.out);
        ASSERT_GE(help.size(), 2u);
        // rfind(prefix, 0) is 0 only when the line starts with the prefix.
        EXPECT_EQ(help[0].rfind("usage: anigif " + command + " ", 0), 0u) << help[0];
        // npos means the second line does not start with a space, so it is description text and
        // not an indented option line.
        EXPECT_EQ(help[1].rfind(' ', 0), std::string::npos) << "a description follows the usage line";
        EXPECT_NE(commandHelp(command), "");
        std::set<std::string> described;
        // An option line is indented exactly two spaces and starts with a dash; only the first
        // option on such a line is recorded.
        const std::regex item(R"(^  (--?[a-z-]+))");
        for (const std::string& line : help) {
            std::smatch m;
            if (std::regex_search(line, m, item))
                described.insert(m[1]);
        }
        // Only long options of the usage line are checked, so a short option there needs no
        // description of its own.
        const std::regex option(R"(--[a-z-]+)");
        for (std::sregex_iterator i(help[0].begin(), help[0].end(), option), end; i != end; ++i)
            EXPECT_TRUE(described.count(i->str())) << i->str() << " is not described";
    }
}

// Asking for help anywhere on the line runs nothing.
TEST(AnigifHelp, HelpWordAnywhereGivesTheCommandsHelpInstead)
{
    const CapturedRun reference = run({"render", "--help"});
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"render", "missing.gif", "no-such-dir", "--help"},
             {"render", "-h", "missing.gif"},
         }) {
        const CapturedRun r = run(words);
        EXPECT_EQ(r.code, ExitCode::Ok);
        EXPECT_EQ(r.out, reference.out);
        EXPECT_EQ(r.err, "");
    }
    const CapturedRun unknown = run({"nosuch", "--help"});
    // The unknown name is compared byte for byte with a plain --help run.
    EXPECT_EQ(unknown.out, run({"--help"}).out) << "a name that is no command gets the program's help";
}

TEST(AnigifHelp, BadUsageStillGoesToStandardErrorWithExitTwo)
{
    const CapturedRun r = run({"render", "only-one-word.gif"});
    EXPECT_EQ(r.code, ExitCode::Usage);
    EXPECT_EQ(r.out, "");
    // The last line on standard error must be the usage line that render --help prints first.
    EXPECT_EQ(lines(r.err).back(), lines(run({"render", "--help"}).out).front());
}

} // namespace
} // namespace vexmoro
