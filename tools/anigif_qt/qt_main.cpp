// anigif-qt: the anigif that links Qt, for view and the play of an address.
// anigif execs it with the same words; it takes every command anigif takes.

#include "tools/anigif_qt/qt_side.h"
#include "tools/standard_output.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    vexmoro::guardStandardStreams();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return static_cast<int>(vexmoro::runAnigif(arguments, stdout, stderr, vexmoro::runQtSide));
}
