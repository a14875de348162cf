// Arbitrary bytes through the settings-file reader. A file it accepts must
// write back to exactly its own bytes (the reader kept everything and made
// nothing up), and a control restored from it must paint and play.

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "fuzz/fuzz_bounds.h"
#include "platform/settings/property_bag_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace {

// A restored GIF is loaded like any other: bound it the same way.
bool bagWithinFuzzBudget(const anigif::PropertyBag& bag)
{
    for (const auto& [key, value] : bag.entries()) {
        if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
            bytes && !fuzzing::gifWithinFuzzBudget(*bytes, fuzzing::kFuzzPaintedPixels))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto read = platform::deserializePropertyBag(bytes);
    const auto* bag = std::get_if<anigif::PropertyBag>(&read);
    if (!bag)
        return 0;
    if (platform::serializePropertyBag(*bag) != bytes)
        __builtin_trap();
    if (!bagWithinFuzzBudget(*bag))
        return 0;

    anigif::MemoryHost host(anigif::HostMode::Run, {120, 90}, anigif::kWhite);
    anigif::ucAniGIF control(host);
    host.attach(&control);
    control.ReadProperties(*bag);
    control.Refresh();
    for (int tick = 0; tick < 8; ++tick)
        host.advance(40);
    control.setAction(anigif::ActionCommand::Play);
    host.advance(40);
    return 0;
}
