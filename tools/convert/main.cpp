#include "tools/convert/convert_command.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return static_cast<int>(vexmoro::runConvert(arguments, stdout, stderr));
}
