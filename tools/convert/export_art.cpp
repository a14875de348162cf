#include "tools/convert/export_art.h"

#include "charart/cell_art.h"
#include "charart/export_text.h"
#include "charart/resample.h"
#include "platform/pictures/image_pixels.h"
#include "platform/pictures/picture_file.h"
#include "tools/convert/art_input.h"
#include "tools/convert/art_options.h"
#include "tools/convert/composed_gif.h"
#include "tools/gif_load_reason.h"

#include <algorithm>
#include <variant>

namespace vexmoro {
namespace {

ExitCode usageError(std::FILE* err, const std::string& message)
{
    std::fprintf(err, "vexmoro-convert: %s\nTry 'vexmoro-convert export --help'.\n", message.c_str());
    return ExitCode::Usage;
}

template <charart::PixelSource S>
std::string formatted(const S& source, const charart::CellGrid& grid, const ExportArtOptions& o)
{
    const charart::Shade shade = o.invert ? charart::Shade::Inverted : charart::Shade::Normal;
    const charart::CellColours colours =
        o.format == ArtFormat::Text ? charart::CellColours::None : charart::CellColours::Mean;
    const charart::ArtCells art = charart::artCells(source, grid, shade, colours);
    switch (o.format) {
    case ArtFormat::Html:
        return charart::artHtml(art, inputName(o.image).toStdString(),
                                o.invert ? charart::PageBackground::Black : charart::PageBackground::White);
    case ArtFormat::Ansi:
        return charart::artAnsi(art);
    case ArtFormat::Text:
        break;
    }
    return charart::artText(art, "\r\n");
}

// The art of a width x height picture: on the export's grid, or resized to
// the columns asked for and then on a grid exactly that wide.
template <charart::PixelSource S>
std::string artOf(const S& source, std::int32_t width, std::int32_t height, std::int32_t newHeight,
                  const ExportArtOptions& o)
{
    if (!o.columns)
        return formatted(source, charart::exportGrid(width, height, 1), o);
    const charart::RgbPicture resized = charart::resampleArea(source, width, height, *o.columns, newHeight);
    return formatted(resized, charart::fittedGrid(*o.columns, newHeight), o);
}

} // namespace

ExitCode runExportArt(const QByteArrayList& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    const std::variant<ExportArtOptions, UsageError> parsed = parseExportArt(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed))
        return usageError(err, usage->message);
    const ExportArtOptions& o = std::get<ExportArtOptions>(parsed);

    // The GIF is kept while its frame is converted: the art reads the drawing.
    ComposedGif gif;
    const anigif::Surface* frame = nullptr;
    std::optional<platform::ImagePixels> pixels;
    if (o.frame) {
        // Drawn at the columns asked for, or whole: the art needs no more.
        const FrameShowing showing{[&](PictureSize extent) { return o.columns ? atColumns(extent, *o.columns) : extent; }};
        switch (loadGifInput(gif, o.image, showing, in, err)) {
        case GifInput::NotAGif:
            return usageError(err, "--frame: " + inputName(o.image).toStdString() + " is not a GIF");
        case GifInput::Unreadable:
            return ExitCode::InputUnreadable;
        case GifInput::Loaded:
            break;
        }
        if (*o.frame > gif.frameCount())
            return usageError(err, "--frame " + std::to_string(*o.frame) + ": " + inputName(o.image).toStdString()
                                       + " has " + std::to_string(gif.frameCount())
                                       + (gif.frameCount() == 1 ? " frame" : " frames"));
        frame = gif.frame(*o.frame);
        if (!frame) {
            printText(err, QStringLiteral("vexmoro-convert: cannot read %1: %2\n")
                               .arg(inputName(o.image), QString::fromStdString(gifLoadReason({anigif::LoadFailure::OutOfMemory}))));
            return ExitCode::InputUnreadable;
        }
    } else {
        const std::optional<QImage> image = loadInputPicture(o.image, in, err);
        if (!image)
            return ExitCode::InputUnreadable;
        pixels.emplace(*image);
    }
    // The art's proportions are the picture's (a GIF's extent), whatever size it was drawn at.
    const std::int32_t width = frame ? gif.extent().width : pixels->width();
    const std::int32_t height = frame ? gif.extent().height : pixels->height();

    std::int64_t newHeight = 0;
    if (o.columns) {
        newHeight = charart::proportionalHeight(width, height, *o.columns).value_or(0);
        if (!platform::withinPictureLimits(*o.columns, newHeight))
            return usageError(err, "--columns " + std::to_string(*o.columns) + ": the picture would be "
                                       + std::to_string(*o.columns) + " x " + std::to_string(newHeight)
                                       + " pixels, past the limits of a picture (32767 a side, 64 Mi pixels)");
    }
    const auto h = static_cast<std::int32_t>(newHeight);
    const std::string text = frame ? artOf(SurfacePixels(*frame), frame->width(), frame->height(), h, o)
                                   : artOf(*pixels, width, height, h, o);
    return writeOutput(o.output, text, out, err) ? ExitCode::Ok : ExitCode::WriteFailed;
}

} // namespace vexmoro
