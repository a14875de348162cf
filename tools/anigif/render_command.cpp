/*
 * Parses render's options and loads the GIF into a control painting onto a MemoryHost. The control
 * gets the chosen stretch, mirror, offset and solid colour. While loading, a callback fixes the
 * client area and rejects one that is the option's fault. It also reports how many bytes the
 * surfaces will take, so the load can weigh them against the surface budget. Each frame is then
 * painted, the first by Refresh and the rest by Step, and the host's surface is written as
 * frame-NNN in the chosen format.
 */
#include "tools/anigif/render_command.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "anigif/render/draw_scale.h"
#include "tools/anigif/command_arguments.h"
#include "tools/anigif/frame_image.h"
#include "tools/anigif/gif_file.h"
#include "tools/printable_text.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vexmoro {
namespace {

// Unset fields keep render's defaults: Stretch 1, no mirror, no offset, white background and PNG.
// An empty client means the GIF's extent, and an empty solid means no solid colour is used.
struct RenderOptions {
    std::string file;
    std::string outDir;
    std::optional<anigif::ClientSize> client;
    std::int32_t stretch = 1;
    std::int32_t mirror = 0;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::optional<std::int32_t> solid;
    anigif::Rgb background = anigif::kWhite;
    ImageFormat format = ImageFormat::Png;
};

// FILE and OUTDIR come first, then flags, each with a fixed count of values. An unknown flag, or a
// missing or non-numeric value, gives nullopt and so a usage error; a repeated flag keeps its last
// value.
std::optional<RenderOptions> parse(std::span<const std::string_view> args)
{
    if (args.size() < 2)
        return std::nullopt;
    RenderOptions o;
    o.file = args[0];
    o.outDir = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        // value(n) reads the word n places past the flag, or gives nullopt past the end or for a
        // non-number; it never moves i, so each branch advances i itself.
        const auto value = [&](std::size_t n) { return i + n < args.size() ? number(args[i + n]) : std::nullopt; };
        if (flag == "--client" && i + 1 < args.size()) {
            const std::string_view size = args[++i];
            // The size is split at its first 'x', so "6x3" gives 6 and 3. "6" has no 'x' and is
            // refused, as is any side of zero or less.
            const std::size_t x = size.find('x');
            const auto w = x == std::string_view::npos ? std::nullopt : number(size.substr(0, x));
            const auto h = x == std::string_view::npos ? std::nullopt : number(size.substr(x + 1));
            if (!w || !h || *w <= 0 || *h <= 0)
                return std::nullopt;
            o.client = anigif::ClientSize{*w, *h};
        } else if ((flag == "--stretch" || flag == "--mirror" || flag == "--solid" || flag == "--background")
                   && value(1)) {
            const std::int32_t v = *value(1);
            ++i;
            if (flag == "--stretch")
                o.stretch = v;
            else if (flag == "--mirror")
                o.mirror = v;
            else if (flag == "--solid")
                o.solid = v;
            else
                o.background = static_cast<anigif::Rgb>(v) & 0xFFFFFF;
        } else if (flag == "--offset" && value(1) && value(2)) {
            o.offsetX = *value(1);
            o.offsetY = *value(2);
            i += 2;
        } else if (flag == "--format" && i + 1 < args.size() && (args[i + 1] == "png" || args[i + 1] == "ppm")) {
            o.format = args[++i] == "png" ? ImageFormat::Png : ImageFormat::Ppm;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

// The bytes of the client areas the drawing makes: the one asked for and,
// where Stretch sizes the control to the picture, the one it is refitted to.
std::int64_t clientBytes(anigif::ClientSize client, std::int32_t stretch, const anigif::GifMetrics& extent)
{
    const auto bytes = [](std::int32_t width, std::int32_t height) { return anigif::RowStride(24, width) * height; };
    const auto mode = static_cast<anigif::StretchMode>(stretch);
    // Modes that do not size the control to the picture draw into the client area alone.
    if (!anigif::sizesControlToPicture(mode))
        return bytes(client.width, client.height);
    const anigif::DrawScale fitted =
        anigif::ComputeDrawScale(mode, client.width, client.height, extent.extentWidth, extent.extentHeight);
    // When the fitted size differs from the client area, a second surface of that size is counted
    // as well.
    const bool refitted = fitted.width != client.width || fitted.height != client.height;
    return bytes(client.width, client.height) + (refitted ? bytes(fitted.width, fitted.height) : 0);
}

// A --client that alone passes the surface budget, or that a sizing stretch
// mode fits the extent into with a side of no pixel, is the option's fault,
// not the GIF's: a usage error that says so.
bool clientAreaUsable(const RenderOptions& o, anigif::ClientSize client, const anigif::GifMetrics& extent,
                      std::FILE* err)
{
    // Only an explicit --client can be at fault; the extent used by default is never refused here.
    if (!o.client)
        return true;
    constexpr std::int64_t kMiB = 1024 * 1024;
    // For 30000x30000 a row is 90000 bytes, making 2,700,000,000 bytes, which rounds up to 2575
    // MiB in the message.
    const std::int64_t bytes = anigif::RowStride(24, client.width) * std::int64_t{client.height};
    if (bytes > anigif::kGifSurfaceBudget) {
        std::fprintf(err, "anigif: --client %dx%d: a client area of %lld MiB is more than the %lld MiB a GIF may use\n",
                     client.width, client.height, static_cast<long long>((bytes + kMiB - 1) / kMiB),
                     static_cast<long long>(anigif::kGifSurfaceBudget / kMiB));
        return false;
    }
    // Only Stretch 1 and 3 are checked for an empty fit. For example, a 16 x 1000 extent fitted
    // into 300x7 gives 0 x 7, which is refused.
    if (o.stretch != 1 && o.stretch != 3)
        return true;
    const anigif::DrawScale fitted = anigif::ComputeDrawScale(static_cast<anigif::StretchMode>(o.stretch), client.width,
                                                              client.height, extent.extentWidth, extent.extentHeight);
    if (fitted.width >= 1 && fitted.height >= 1)
        return true;
    std::fprintf(err,
                 "anigif: --client %dx%d: --stretch %d fits the GIF's %d x %d extent into %d x %d pixels, "
                 "which is no picture\n",
                 client.width, client.height, o.stretch, extent.extentWidth, extent.extentHeight, fitted.width,
                 fitted.height);
    return false;
}

} // namespace

ExitCode runRender(std::span<const std::string_view> args, std::FILE*, std::FILE* err)
{
    const std::optional<RenderOptions> o = parse(args);
    if (!o)
        return ExitCode::Usage;
    // Without --client the client area is the GIF's extent, known once the load has parsed it.
    anigif::ClientSize client = o->client.value_or(anigif::ClientSize{0, 0});
    anigif::MemoryHost host(anigif::HostMode::Run, client, o->background);
    anigif::ucAniGIF control(host);
    host.attach(&control);
    // A delay of 0 is what makes every frame decode at load, as render's usage line describes.
    control.setDelayAnimation(0);
    control.setStretch(o->stretch);
    control.setMirrored(o->mirror);
    control.setOffsetX(o->offsetX);
    control.setOffsetY(o->offsetY);
    // Both the colour and its in-use flag are set, and only when --solid was given.
    if (o->solid) {
        control.setSolidBkgColor(*o->solid);
        control.setSolidBkgColorUsed(true);
    }
    bool clientUnusable = false;
    // The callback runs once the header's extent is parsed, and the byte count it returns is what
    // the load weighs against the surface budget.
    const anigif::LoadResult loaded = control.loadFile(o->file, [&](const anigif::GifMetrics& extent) {
        if (!o->client) {
            client = {extent.extentWidth, extent.extentHeight};
            host.setClientSize(client);
        }
        // A client area that is the option's fault stops the load as over the budget.
        if (!clientAreaUsable(*o, client, extent, err)) {
            clientUnusable = true;
            // One byte past the budget makes the load fail. clientUnusable then turns that failure
            // into a usage error, because the reason has already been printed.
            return anigif::kGifSurfaceBudget + 1;
        }
        return clientBytes(client, o->stretch, extent);
    });
    if (clientUnusable)
        return ExitCode::Usage;
    // Every other load failure is reported by reportLoadFailure and ends as unreadable input.
    if (!loaded) {
        reportLoadFailure(o->file, loaded, err);
        return ExitCode::InputUnreadable;
    }

    // Errors here are ignored; a folder that cannot be made shows up as a write failure on the
    // first frame.
    std::error_code ignored;
    std::filesystem::create_directories(o->outDir, ignored);
    const char* extension = o->format == ImageFormat::Png ? "png" : "ppm";
    // Frames are numbered from 1; a FrameCount of 0 writes nothing and still returns Ok.
    for (std::int32_t k = 1; k <= control.FrameCount(); ++k) {
        // Stepping repaints the next frame, as playback would.
        if (k == 1)
            control.Refresh();
        else
            control.setAction(anigif::ActionCommand::Step);
        const std::optional<anigif::Surface>& drawn = host.surface();
        if (!drawn) {
            std::fprintf(err, "anigif: %s: no picture of %d x %d pixels can be made\n", printable(o->file).c_str(),
                         client.width, client.height);
            return ExitCode::InputUnreadable;
        }
        char name[32];
        // Frame 7 becomes "frame-007.png"; numbers past 999 only widen the name, which still fits
        // in 32 bytes.
        std::snprintf(name, sizeof name, "frame-%03d.%s", k, extension);
        const std::string path = (std::filesystem::path(o->outDir) / name).string();
        // The first frame that cannot be written stops the run with WriteFailed, and frames
        // already written stay in the folder.
        if (const auto failure = writeFrameImage(*drawn, path, o->format)) {
            std::fprintf(err, "anigif: %s: cannot write the image: %s\n", printable(path).c_str(), failure->c_str());
            return ExitCode::WriteFailed;
        }
    }
    return ExitCode::Ok;
}

} // namespace vexmoro
