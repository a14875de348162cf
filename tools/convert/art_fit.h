#pragma once
// The grid of the art: asked for (--columns, --height, --size), or fitted to
// the terminal the art goes to. A cell is a pixel of the resized picture
// across and two down, as a terminal's cell is about twice as tall as wide.
// No Qt.

#include "tools/convert/art_lines.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace vexmoro {

struct GridRequest {
    std::optional<std::int32_t> columns;
    std::optional<std::int32_t> lines;
};

// The columns and lines a terminal has room for.
struct GridRoom {
    std::int32_t columns = 0;
    std::int32_t lines = 0;
};

// The size of a standard output that is a terminal; empty for a file or a pipe.
std::optional<GridRoom> terminalRoom(std::FILE* out);

// The largest picture size inside room (a line holds two rows) that keeps
// the picture's proportions; never larger than the picture, so a small one
// stays sharp.
ArtSize fittedSize(ArtSize picture, GridRoom room);

// The size to resize the picture to: the request's (columns alone or lines
// alone keep the proportions, both stretch), else the picture fitted to room
// when its own grid would not fit there; empty for the export's own grid.
// The size may lie past the limits of a picture; the caller checks.
std::optional<std::pair<std::int64_t, std::int64_t>> requestedSize(ArtSize picture, GridRequest request,
                                                                   std::optional<GridRoom> room);

} // namespace vexmoro
