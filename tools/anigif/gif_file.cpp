/*
 * Reads a whole GIF file into a buffer and parses it into records for the info command, reporting
 * either failure as one line on err. reportLoadFailure builds that line from a LoadResult, with
 * the file name escaped for printing.
 */
#include "tools/anigif/gif_file.h"

#include "anigif/decode/byte_sources.h"
#include "anigif/decode/parse_gif.h"
#include "tools/gif_load_reason.h"
#include "tools/printable_text.h"

namespace vexmoro {

std::optional<anigif::ParsedGif> parseGifFile(const std::string& name, std::FILE* err)
{
    anigif::StreamBuffer stream;
    anigif::ParsedGif gif;
    if (anigif::TakeFileBytes(name, stream) != anigif::SourceResult::Taken) {
        reportLoadFailure(name, {anigif::LoadFailure::NoBytes}, err);
        return std::nullopt;
    }
    // A zero result from ParseGif is reported as not a GIF.
    if (anigif::ParseGif(stream, gif) == 0) {
        reportLoadFailure(name, {anigif::LoadFailure::NotAGif}, err);
        return std::nullopt;
    }
    return gif;
}

void reportLoadFailure(const std::string& name, const anigif::LoadResult& result, std::FILE* err)
{
    std::fprintf(err, "anigif: %s: %s\n", printable(name).c_str(), gifLoadReason(result).c_str());
}

} // namespace vexmoro
