#include "tools/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vexmoro {
namespace {

// What a name or key shows as: nothing in it may act on the terminal, and
// ordinary text, Chinese included, stays as it is.
TEST(Printable, EscapesWhatATerminalWouldObey)
{
    struct Case { const char* name; std::string in; std::string out; };
    const Case cases[] = {
        {"plain", "frame-001.png", "frame-001.png"},
        {"Chinese", "\xe5\xad\x97\xe7\xac\xa6.gif", "\xe5\xad\x97\xe7\xac\xa6.gif"},
        {"clear screen", "\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
        {"line ends", "a\r\nb\tc", "a\\r\\nb\\tc"},
        {"bell, NUL and DEL", std::string("\a\0\x7f", 3), "\\x07\\x00\\x7f"},
        {"C1 CSI as UTF-8", "\xc2\x9b" "2J", "\\x9b2J"},
        {"a C1 neighbour that is no control", "\xc2\xa0", "\xc2\xa0"},
        {"bytes that are not UTF-8", "caf\xe9", "caf\xef\xbf\xbd"},
        {"a raw C1 byte", "\x9b" "2J", "\xef\xbf\xbd" "2J"},
        {"a backslash stays", "a\\b", "a\\b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printable(c.in), c.out) << c.name;
}

} // namespace
} // namespace vexmoro
