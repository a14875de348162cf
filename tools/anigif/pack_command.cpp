#include "tools/anigif/pack_command.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "platform/settings/property_bag_file.h"
#include "tools/printable_text.h"

#include <string>

namespace vexmoro {

ExitCode runPack(std::span<const std::string_view> args, std::FILE*, std::FILE* err)
{
    if (args.size() != 2)
        return ExitCode::Usage;
    const std::string name(args[0]);
    // The name's bytes as typed: it need not be UTF-8.
    const QByteArray outName(args[1].data(), static_cast<qsizetype>(args[1].size()));
    anigif::MemoryHost host(anigif::HostMode::Design, {0, 0}, anigif::kWhite);
    anigif::ucAniGIF control(host);
    host.attach(&control);
    if (!control.LoadAnimatedGIF_File(name)) {
        std::fprintf(err, "anigif: %s: the GIF does not load\n", printable(name).c_str());
        return ExitCode::InputUnreadable;
    }
    anigif::PropertyBag bag;
    control.WriteProperties(bag);
    if (const auto failure = platform::writePropertyBagFile(outName, bag)) {
        std::fprintf(err, "anigif: %s: %s\n", printable(args[1]).c_str(), qPrintable(*failure));
        return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
}

} // namespace vexmoro
