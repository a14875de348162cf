/*
 * Loads a GIF file into a ucAniGIF control hosted in memory in design mode, then saves the
 * control's properties to the output file with savePropertyBag. A load failure gives
 * InputUnreadable; a save failure gives WriteFailed with the reason savePropertyBag returned.
 */
#include "tools/anigif/pack_command.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "core/settings/property_bag_bytes.h"
#include "tools/printable_text.h"

#include <string>

namespace vexmoro {

ExitCode runPack(std::span<const std::string_view> args, std::FILE*, std::FILE* err)
{
    if (args.size() != 2)
        return ExitCode::Usage;
    const std::string name(args[0]);
    const std::string outName(args[1]);
    anigif::MemoryHost host(anigif::HostMode::Design, {0, 0}, anigif::kWhite);
    anigif::ucAniGIF control(host);
    // The control is built with the host, so it can only be attached to the host after both exist.
    host.attach(&control);
    if (!control.LoadAnimatedGIF_File(name)) {
        std::fprintf(err, "anigif: %s: the GIF does not load\n", printable(name).c_str());
        return ExitCode::InputUnreadable;
    }
    anigif::PropertyBag bag;
    control.WriteProperties(bag);
    // An empty optional means the file was saved; otherwise it holds the reason.
    if (const auto failure = core::savePropertyBag(outName, bag)) {
        std::fprintf(err, "anigif: %s: %s\n", printable(outName).c_str(), failure->c_str());
        return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
}

} // namespace vexmoro
