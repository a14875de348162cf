/*
 * Drops the command line's first word and hands the rest to runPlay when that word is "play", and
 * to runExportArt otherwise. An empty line goes to the export with no words.
 */
#include "tools/convert/art_command.h"

#include "tools/convert/export_art.h"
#include "tools/convert/play_command.h"

namespace vexmoro {

ExitCode runArtCommand(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err)
{
    const std::vector<std::string> words(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    if (!arguments.empty() && arguments[0] == "play")
        return runPlay(words, in, out, err);
    return runExportArt(words, in, out, err);
}

} // namespace vexmoro
