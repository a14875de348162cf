// The module vexmoro-convert loads for the commands of the character-art
// options, which need Qt: the plain export, the preview and the help start
// without it.

#include "tools/convert/art_command.h"

extern "C" __attribute__((visibility("default"))) int vexmoroRunArt(const std::vector<std::string>* arguments,
                                                                     std::FILE* in, std::FILE* out, std::FILE* err)
{
    return static_cast<int>(vexmoro::runArtCommand(*arguments, in, out, err));
}
