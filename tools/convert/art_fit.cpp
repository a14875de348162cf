/*
 * Chooses the size the picture is resized to before it becomes cells. terminalRoom reads the
 * terminal's columns and lines from the output stream. requestedSize takes any columns or lines
 * the user asked for, and only when neither is given and the picture's export grid would overflow
 * the room does it call fittedSize to shrink the picture. Heights here are picture rows, two to a
 * line.
 */
#include "tools/convert/art_fit.h"

#include "charart/resample.h"

#include <algorithm>

#include <sys/ioctl.h>
#include <unistd.h>

namespace vexmoro {

// Empty when out has no descriptor, is not a terminal, the size query fails, or the terminal
// reports zero columns or lines.
std::optional<GridRoom> terminalRoom(std::FILE* out)
{
    const int fd = ::fileno(out);
    winsize ws{};
    if (fd < 0 || ::isatty(fd) == 0 || ::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        return std::nullopt;
    return GridRoom{ws.ws_col, ws.ws_row};
}

ArtSize fittedSize(ArtSize picture, GridRoom room)
{
    // Never wider than the picture and never under one column, even for a picture of width 0.
    const std::int32_t width = std::clamp(room.columns, 1, std::max(picture.width, 1));
    std::int64_t height = charart::proportionalHeight(picture.width, picture.height, width).value_or(1);
    // Two rows to a line: a 24-line room holds 48 rows.
    const std::int64_t tallest = 2 * std::int64_t{std::max(room.lines, 1)};
    if (height <= tallest)
        return {width, static_cast<std::int32_t>(height)};
    // Taller than the room, so the room's height is less than the picture's.
    const auto h = static_cast<std::int32_t>(tallest);
    // At full width the picture is too tall, so the height is pinned to the room and the width
    // comes from proportionalHeight with the sides swapped, capped at the first width.
    const std::int64_t narrower = charart::proportionalHeight(picture.height, picture.width, h).value_or(1);
    return {static_cast<std::int32_t>(std::min<std::int64_t>(narrower, width)), h};
}

std::optional<std::pair<std::int64_t, std::int64_t>> requestedSize(ArtSize picture, GridRequest request,
                                                                   std::optional<GridRoom> room)
{
    if (request.columns && request.lines)
        return std::pair{std::int64_t{*request.columns}, 2 * std::int64_t{*request.lines}};
    if (request.columns)
        return std::pair{std::int64_t{*request.columns},
                         charart::proportionalHeight(picture.width, picture.height, *request.columns).value_or(1)};
    if (request.lines) {
        const std::int64_t height = 2 * std::int64_t{*request.lines};
        const std::int64_t width = height > INT32_MAX ? height
                                                      : charart::proportionalHeight(picture.height, picture.width,
                                                                                    static_cast<std::int32_t>(height))
                                                            .value_or(1);
        return std::pair{width, height};
    }
    // The export's own grid has a column and a line more than the picture needs.
    const bool fits =
        !room
        || (std::int64_t{picture.width} + 1 <= room->columns && std::int64_t{picture.height} / 2 + 1 <= room->lines);
    if (fits)
        return std::nullopt;
    const ArtSize fitted = fittedSize(picture, *room);
    return std::pair{std::int64_t{fitted.width}, std::int64_t{fitted.height}};
}

} // namespace vexmoro
