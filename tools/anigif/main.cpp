/*
 * Guards the standard streams, passes every argument after the program name to runAnigif together
 * with stdout, stderr and the Qt launcher, and exits with its code.
 */
#include "tools/anigif/anigif_tool.h"
#include "tools/anigif/qt_side_launch.h"
#include "tools/standard_output.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    vexmoro::guardStandardStreams();
    // argv[0], the program name, is skipped.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return static_cast<int>(vexmoro::runAnigif(arguments, stdout, stderr, vexmoro::execQtProgram));
}
