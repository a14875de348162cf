#include "tools/convert/export_art.h"

#include "charart/resample.h"
#include "platform/pictures/picture_limits.h"
#include "tools/convert/art_export.h"
#include "tools/convert/art_fit.h"
#include "tools/convert/art_input.h"
#include "tools/convert/art_options.h"
#include "tools/convert/composed_gif.h"
#include "tools/gif_load_reason.h"
#include "tools/printable_text.h"

#include <algorithm>
#include <variant>

namespace vexmoro {
namespace {

ExitCode usageError(std::FILE* err, const std::string& message)
{
    std::fprintf(err, "vexmoro-convert: %s\nTry 'vexmoro-convert export --help'.\n", message.c_str());
    return ExitCode::Usage;
}

ExitCode unwritable(std::FILE* err, const std::string& output, const std::string& reason)
{
    std::fprintf(err, "vexmoro-convert: cannot write %s: %s\n", printable(output).c_str(), printable(reason).c_str());
    return ExitCode::WriteFailed;
}

// The options that asked for the grid, as the user would write them.
std::string gridWords(const ExportArtOptions& o)
{
    if (o.columns && o.lines)
        return "--size " + std::to_string(*o.columns) + "x" + std::to_string(*o.lines);
    return o.columns ? "--columns " + std::to_string(*o.columns) : "--height " + std::to_string(o.lines.value_or(0));
}

} // namespace

ExitCode runExportArt(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    const std::variant<ExportArtOptions, UsageError> parsed = parseExportArt(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed))
        return usageError(err, usage->message);
    const ExportArtOptions& o = std::get<ExportArtOptions>(parsed);

    const std::optional<std::vector<std::uint8_t>> bytes = readInputBytes(o.image, in, err);
    if (!bytes)
        return ExitCode::InputUnreadable;

    // Art for a terminal fits it, a line left for the prompt; an HTML page does not wrap.
    std::optional<GridRoom> room;
    if (o.output.empty() && o.format != ArtFormat::Html) {
        room = terminalRoom(out);
        if (room)
            room->lines = std::max(room->lines - 1, 1);
    }
    const auto gridFor = [&](ArtSize picture) { return requestedSize(picture, {o.columns, o.lines}, room); };

    // The GIF is kept while its frame is converted: the art reads the drawing.
    ComposedGif gif;
    const anigif::Surface* frame = nullptr;
    std::unique_ptr<platform::PictureRows> rows;
    if (o.frame) {
        if (!ComposedGif::looksLikeGif(*bytes))
            return usageError(err, "--frame: " + inputName(o.image) + " is not a GIF");
        // Drawn at the grid the art is made at, or whole: the art needs no more.
        const FrameShowing showing{[&](PictureSize extent) {
            const auto size = gridFor({extent.width, extent.height});
            if (!size)
                return extent;
            return PictureSize{static_cast<std::int32_t>(std::clamp<std::int64_t>(size->first, 1, kMaxColumns)),
                               static_cast<std::int32_t>(std::clamp<std::int64_t>(size->second, 1, kMaxColumns))};
        }};
        const anigif::LoadResult loaded = gif.load(*bytes, showing);
        if (!loaded) {
            std::fprintf(err, "vexmoro-convert: cannot read %s: %s\n", inputName(o.image).c_str(),
                         gifLoadReason(loaded).c_str());
            return ExitCode::InputUnreadable;
        }
        const PictureSize extent = gif.extent();
        if (!platform::withinPictureLimits(extent.width, extent.height)) {
            std::fprintf(err, "vexmoro-convert: cannot read %s: a GIF of %d x %d pixels is too large\n",
                         inputName(o.image).c_str(), extent.width, extent.height);
            return ExitCode::InputUnreadable;
        }
        if (*o.frame > gif.frameCount())
            return usageError(err, "--frame " + std::to_string(*o.frame) + ": " + inputName(o.image)
                                       + " has " + std::to_string(gif.frameCount())
                                       + (gif.frameCount() == 1 ? " frame" : " frames"));
        frame = gif.frame(*o.frame);
        if (!frame) {
            std::fprintf(err, "vexmoro-convert: cannot read %s: %s\n", inputName(o.image).c_str(),
                         gifLoadReason({anigif::LoadFailure::OutOfMemory}).c_str());
            return ExitCode::InputUnreadable;
        }
    } else {
        rows = openInputPicture(o.image, *bytes, err);
        if (!rows)
            return ExitCode::InputUnreadable;
    }
    // The grid keeps the picture's proportions (a GIF's extent), whatever size a frame was drawn at.
    const ArtSize picture = frame ? ArtSize{gif.extent().width, gif.extent().height} : ArtSize{rows->width(), rows->height()};
    const ArtSize source = frame ? ArtSize{frame->width(), frame->height()} : picture;

    ArtSettings settings;
    settings.format = o.format;
    settings.shade = o.invert ? charart::Shade::Inverted : charart::Shade::Normal;
    settings.title = inputName(o.image);
    settings.page = o.invert ? charart::PageBackground::Black : charart::PageBackground::White;
    if (const auto size = gridFor(picture)) {
        if (!platform::withinPictureLimits(size->first, size->second))
            return usageError(err, gridWords(o) + ": the picture would be " + std::to_string(size->first) + " x "
                                       + std::to_string(size->second)
                                       + " pixels, past the limits of a picture (32767 a side, 64 Mi pixels)");
        settings.resized = ArtSize{static_cast<std::int32_t>(size->first), static_cast<std::int32_t>(size->second)};
    }

    TextOutput output(out, o.output);
    if (const std::optional<std::string> failure = output.open())
        return unwritable(err, o.output, *failure);
    std::int32_t frameRow = 0;
    const RowReader frameRows = [&](std::span<std::int32_t> row) {
        const SurfacePixels pixels(*frame);
        for (std::size_t x = 0; x < row.size(); ++x)
            row[x] = pixels.pixel(static_cast<std::int32_t>(x), frameRow);
        ++frameRow;
        return true;
    };
    const ExitCode exported = frame ? writeArt(source, frameRows, settings, output, err)
                                    : writeArt(*rows, settings, output, err);
    if (exported == ExitCode::InputUnreadable)
        printPictureFailure(err, o.image, rows->failure());
    if (exported != ExitCode::Ok)
        return exported;
    if (const std::optional<std::string> failure = output.finish())
        return unwritable(err, o.output, *failure);
    return ExitCode::Ok;
}

} // namespace vexmoro
