/*
 * Guards the standard streams, then runs the convert command with the arguments after the program
 * name.
 */
#include "tools/convert/convert_command.h"
#include "tools/standard_output.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    vexmoro::guardStandardStreams();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return static_cast<int>(vexmoro::runConvert(arguments, stdout, stderr));
}
