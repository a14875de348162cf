#pragma once
// What the commands share about their GIF: reading and parsing the file for
// the command that shows the records, and the message that says why a load
// of the control failed. Both print to err.

#include "anigif/decode/gif_records.h"
#include <anigif/control_types.h>

#include <cstdio>
#include <optional>
#include <string>

namespace vexmoro {

std::optional<anigif::ParsedGif> parseGifFile(const std::string& name, std::FILE* err);

// One line on why the control did not load the file `name`.
void reportLoadFailure(const std::string& name, const anigif::LoadResult& result, std::FILE* err);

} // namespace vexmoro
