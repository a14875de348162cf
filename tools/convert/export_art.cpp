/*
 * Runs the export command. It parses the words, measures the terminal when the art goes to it, and
 * loads the input either as a composed GIF (for --frame or --format gif) or as picture rows. It
 * then fills ArtSettings with shade, page, symbols, colouring, resize and font. Every usage check
 * comes before the output is opened, and the output is finished only after a successful export.
 * One frame or picture goes through writeArt; a GIF exported as a GIF draws each of its frames
 * into one ArtPicture.
 */
#include "tools/convert/export_art.h"

#include "charart/resample.h"
#include "core/fonts/glyph_font.h"
#include "core/pictures/picture_limits.h"
#include "tools/convert/art_export.h"
#include "tools/convert/art_fit.h"
#include "tools/convert/art_fonts.h"
#include "tools/convert/art_input.h"
#include "tools/convert/art_options.h"
#include "tools/convert/art_picture.h"
#include "tools/convert/composed_gif.h"
#include "tools/gif_load_reason.h"
#include "tools/printable_text.h"

#include <algorithm>
#include <variant>

#include <unistd.h>

namespace vexmoro {
namespace {

// Prints the message with a pointer to export's help and gives exit 2.
ExitCode usageError(std::FILE* err, const std::string& message)
{
    std::fprintf(err, "vexmoro-convert: %s\nTry 'vexmoro-convert export --help'.\n", message.c_str());
    return ExitCode::Usage;
}

ExitCode unwritable(std::FILE* err, const std::string& output, const std::string& reason)
{
    // The output name and the reason both pass through printable before printing.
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
    // Word errors return before any input is read or any output is touched.
    const std::variant<ExportArtOptions, UsageError> parsed = parseExportArt(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed))
        return usageError(err, usage->message);
    const ExportArtOptions& o = std::get<ExportArtOptions>(parsed);

    // Art for a terminal fits it, a line left for the prompt; an HTML page does not wrap.
    std::optional<GridRoom> room;
    // Only art written to out without -o, and not HTML, is fitted to a terminal. Without a
    // terminal, room stays empty.
    if (o.output.empty() && o.format != ArtFormat::Html) {
        room = terminalRoom(out);
        if (room)
            room->lines = std::max(room->lines - 1, 1);
    }
    // The requested columns and lines, fitted to the room. An empty result means the picture keeps
    // its own size (see the resize below).
    const auto gridFor = [&](ArtSize picture) { return requestedSize(picture, {o.columns, o.lines}, room); };

    // The GIF is kept while its frames are converted: the art reads its drawing.
    ComposedGif gif;
    // Points into gif and is valid only while gif lives; null on the rows path.
    const anigif::Surface* frame = nullptr;
    // Handed to loadGifInput so that input found not to be a GIF can be used below instead of
    // being read again. This matters when the input is "-".
    std::optional<std::vector<std::uint8_t>> bytes; // a picture of another kind
    std::unique_ptr<core::PictureRows> rows;
    bool isGif = false;
    // Only these two cases load a GIF; otherwise even a GIF is read as picture rows.
    if (o.frame || o.format == ArtFormat::Gif) {
        // Drawn at the grid the art is made at, or whole: the art needs no more.
        const FrameShowing showing{[&](PictureSize extent) {
            // A frame is drawn at the art's grid with each side clamped to 1..kMaxColumns, for
            // example 100 x 40. When no grid is asked for, it is drawn at its full extent.
            const auto size = gridFor({extent.width, extent.height});
            if (!size)
                return extent;
            return PictureSize{static_cast<std::int32_t>(std::clamp<std::int64_t>(size->first, 1, kMaxColumns)),
                               static_cast<std::int32_t>(std::clamp<std::int64_t>(size->second, 1, kMaxColumns))};
        }};
        switch (loadGifInput(gif, o.image, showing, in, err, &bytes)) {
        case GifInput::NotAGif:
            // Not a GIF is an error only for --frame. With --format gif, the picture goes on
            // through the rows path as a single picture.
            if (o.frame)
                return usageError(err, "--frame: " + inputName(o.image) + " is not a GIF");
            break;
        case GifInput::Unreadable:
            return ExitCode::InputUnreadable;
        case GifInput::Loaded:
            isGif = true;
            break;
        }
    }
    // An art GIF of a GIF has every frame of it.
    const bool everyFrame = isGif && !o.frame;
    if (isGif) {
        // Frames count from 1, so --frame 5 on a 3-frame GIF fails with "has 3 frames", and a
        // single-frame GIF says "1 frame".
        if (o.frame && *o.frame > gif.frameCount())
            return usageError(err, "--frame " + std::to_string(*o.frame) + ": " + inputName(o.image) + " has "
                                       + std::to_string(gif.frameCount())
                                       + (gif.frameCount() == 1 ? " frame" : " frames"));
        frame = gif.frame(o.frame.value_or(1));
        // A frame that cannot be had is reported as out of memory, exit 3.
        if (!frame) {
            std::fprintf(err, "vexmoro-convert: cannot read %s: %s\n", inputName(o.image).c_str(),
                         gifLoadReason({anigif::LoadFailure::OutOfMemory}).c_str());
            return ExitCode::InputUnreadable;
        }
    } else {
        // Reads the input only if loadGifInput did not already leave its bytes here.
        if (!bytes)
            bytes = readInputBytes(o.image, in, err);
        if (!bytes)
            return ExitCode::InputUnreadable;
        rows = openInputPicture(o.image, *bytes, err);
        if (!rows)
            return ExitCode::InputUnreadable;
    }
    // The grid keeps the picture's proportions (a GIF's extent), whatever size a frame was drawn at.
    const ArtSize picture =
        frame ? ArtSize{gif.extent().width, gif.extent().height} : ArtSize{rows->width(), rows->height()};

    // True only without -o and with out on a terminal. It decides the ansi default background and
    // refuses binary formats.
    const bool toTerminal = o.output.empty() && ::isatty(::fileno(out)) != 0;
    ArtSettings settings;
    settings.format = o.format;
    settings.title = inputName(o.image);
    std::vector<charart::GlyphShape> asciiShapes;
    if (o.symbols == charart::SymbolSet::Design) {
        // The design's art is for a light page; for a dark one its characters
        // are chosen as --invert chooses them, and the page is black.
        const bool dark = o.background == charart::Background::Dark;
        // Dark and --invert cancel out: both together give normal shade on a white page, and
        // either one alone gives inverted shade on black.
        const bool inverted = o.invert != dark;
        settings.shade = inverted ? charart::Shade::Inverted : charart::Shade::Normal;
        settings.page = inverted ? charart::PageBackground::Black : charart::PageBackground::White;
    } else {
        // On a terminal's dark screen light ink, so the picture is not its negative.
        const bool darkTerminal = o.format == ArtFormat::Ansi && toTerminal;
        settings.symbols.symbols = o.symbols;
        settings.symbols.dither = o.dither;
        // An explicit --background wins. Otherwise ansi on a terminal is dark and everything else
        // is light.
        settings.symbols.background =
            o.background.value_or(darkTerminal ? charart::Background::Dark : charart::Background::Light);
        settings.symbols.shade = o.invert ? charart::Shade::Inverted : charart::Shade::Normal;
        // Plain text has no colours, so it is monochrome; every other format gets a foreground and
        // background pair per cell.
        settings.symbols.colouring =
            o.format == ArtFormat::Text ? charart::Colouring::Monochrome : charart::Colouring::Pair;
        settings.page = settings.symbols.background == charart::Background::Dark ? charart::PageBackground::Black
                                                                                 : charart::PageBackground::White;
    }
    // A font that cannot serve the chosen symbols is a usage error, reported before any output is
    // opened.
    std::variant<std::vector<charart::GlyphShape>, std::string> shapes = shapesAskedFor(o.symbols, o.font);
    if (const auto* failure = std::get_if<std::string>(&shapes))
        return usageError(err, *failure);
    asciiShapes = std::move(std::get<std::vector<charart::GlyphShape>>(shapes));
    settings.asciiShapes = asciiShapes;

    if (const auto size = gridFor(picture)) {
        // The grid's pixel size is checked against the picture limits, so the int32 casts below
        // keep their values.
        if (!core::withinPictureLimits(size->first, size->second))
            return usageError(err, gridWords(o) + ": the picture would be " + std::to_string(size->first) + " x "
                                       + std::to_string(size->second)
                                       + " pixels, past the limits of a picture (32767 a side, 64 Mi pixels)");
        settings.resized = ArtSize{static_cast<std::int32_t>(size->first), static_cast<std::int32_t>(size->second)};
    }

    std::optional<core::GlyphFont> font;
    if (drawnFormat(o.format)) {
        // PNG and GIF are refused on a terminal before the font is even opened.
        if (toTerminal && isBinary(o.format))
            return usageError(err, "a PNG or GIF is no text for a terminal: -o FILE names where it goes");
        std::variant<core::GlyphFont, std::string> opened = drawingFont(o.font, o.fontSize);
        if (const auto* failure = std::get_if<std::string>(&opened))
            return usageError(err, *failure);
        font.emplace(std::move(std::get<core::GlyphFont>(opened)));
        const ArtSize grid = artGrid(picture, settings);
        // Checks that the art drawn with this font fits a picture, using the same artGrid the
        // drawing uses later.
        if (!ArtPicture::fits(*font, grid.width, grid.height))
            return usageError(err, std::to_string(grid.width) + " x " + std::to_string(grid.height)
                                       + " cells drawn at --font-size " + std::to_string(o.fontSize)
                                       + " are past the limits of a picture (32767 a side, 64 Mi pixels)");
        // Points at the local font, which outlives all the drawing below.
        settings.font = &*font;
        settings.fontSize = o.fontSize;
    }

    // Opened only after every usage check has passed. When decoding fails later, finish is never
    // reached and an existing -o file stays as it was.
    TextOutput output(out, o.output);
    if (const std::optional<std::string> failure = output.open())
        return unwritable(err, o.output, *failure);
    // A frame is read as drawn, at about the size shown; the grid comes from the settings.
    std::int32_t frameRow = 0;
    // Each call restarts at row 0. The row reader reads from frame by reference, so after
    // gif.next() it reads the new frame, one row per call and the span's width.
    const auto frameInput = [&] {
        frameRow = 0;
        return PictureInput{{frame->width(), frame->height()}, [&](std::span<std::uint32_t> row) {
                                const SurfacePixels pixels(*frame);
                                for (std::size_t x = 0; x < row.size(); ++x)
                                    row[x] = static_cast<std::uint32_t>(
                                        pixels.pixel(static_cast<std::int32_t>(x), frameRow));
                                ++frameRow;
                                return true;
                            }};
    };
    ExitCode exported = ExitCode::Ok;
    if (everyFrame) {
        // All frames share one grid and one ArtPicture, which carries the GIF's loop count.
        const ArtSize grid = artGrid(picture, settings);
        ArtPicture drawn(ArtFormat::Gif, *font, o.fontSize, grid.width, grid.height, output, err, gif.loopCount());
        for (std::int32_t k = 1; k <= gif.frameCount() && exported == ExitCode::Ok; ++k) {
            // Frame 1 is already in hand. Each later frame comes from next(), and a null frame
            // stops the loop as unreadable.
            if (k > 1 && !(frame = gif.next()))
                exported = ExitCode::InputUnreadable;
            else
                exported = drawArt(frameInput(), settings, drawn);
            // Each frame keeps its own delay from the GIF.
            if (exported == ExitCode::Ok && !drawn.endFrame(gif.delay(k)))
                exported = ExitCode::WriteFailed;
        }
        // Only after every frame succeeded is the GIF closed off; a failure there is a write
        // failure.
        if (exported == ExitCode::Ok && !drawn.finish())
            exported = ExitCode::WriteFailed;
    } else {
        exported = frame ? writeArt(frameInput(), settings, output, err) : writeArt(*rows, settings, output, err);
    }
    // A rows failure is named by its picture failure; any other unreadable result here came from
    // the GIF and is reported as out of memory. Write failures print nothing here.
    if (exported == ExitCode::InputUnreadable && rows)
        printPictureFailure(err, o.image, rows->failure());
    else if (exported == ExitCode::InputUnreadable)
        std::fprintf(err, "vexmoro-convert: cannot read %s: %s\n", inputName(o.image).c_str(),
                     gifLoadReason({anigif::LoadFailure::OutOfMemory}).c_str());
    if (exported != ExitCode::Ok)
        return exported;
    // Finishing the output can still fail, for example when the final write or flush is lost, and
    // it is reported like a failed open.
    if (const std::optional<std::string> failure = output.finish())
        return unwritable(err, o.output, *failure);
    return ExitCode::Ok;
}

} // namespace vexmoro
