#pragma once
// What the commands share about their GIF: reading and parsing the file, and
// the check that the memory for drawing it stays within the budget of a
// loaded GIF's surfaces. Both print why they fail.

#include "anigif/decode/gif_records.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace vexmoro {

std::optional<anigif::ParsedGif> parseGifFile(const std::string& name, std::FILE* err);

// Whether the surfaces of a run-time load of gif, together with a client
// area of clientBytes, fit in the budget.
bool fitsSurfaceBudget(const std::string& name, const anigif::ParsedGif& gif, std::int64_t clientBytes,
                       std::FILE* err);

} // namespace vexmoro
