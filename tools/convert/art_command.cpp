#include "tools/convert/art_command.h"

#include "tools/convert/export_art.h"
#include "tools/convert/play_command.h"

#include <QByteArrayList>

namespace vexmoro {

ExitCode runArtCommand(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err)
{
    QByteArrayList words;
    for (std::size_t i = 1; i < arguments.size(); ++i)
        words << QByteArray::fromStdString(arguments[i]);
    if (!arguments.empty() && arguments[0] == "play")
        return runPlay(words, in, out, err);
    return runExportArt(words, in, out, err);
}

} // namespace vexmoro
