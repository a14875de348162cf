/*
 * Implements the unpack command. It reads a settings file as a property bag and prints each
 * entry's key, then its value, using a visitor over the value's variant alternatives. A failed
 * read comes back as a reason string instead of the bag, goes to err, and prints nothing to out.
 */
#include "tools/anigif/unpack_command.h"

#include "core/settings/property_bag_bytes.h"
#include "tools/printable_text.h"

#include <string>

namespace vexmoro {
namespace {

// There is one overload per alternative, and each ends its own line, so the caller writes only the
// key and the colon.
struct ValuePrinter {
    std::FILE* out;
    void operator()(std::monostate) const { std::fputs("nothing\n", out); }
    void operator()(bool v) const { std::fputs(v ? "true\n" : "false\n", out); }
    // The 16-bit value promotes to int for %d and is tagged so it reads apart from a 32-bit one.
    void operator()(std::int16_t v) const { std::fprintf(out, "%d (16-bit)\n", v); }
    void operator()(std::int32_t v) const { std::fprintf(out, "%d\n", v); }
    void operator()(const std::vector<std::uint8_t>& v) const { std::fprintf(out, "%zu bytes\n", v.size()); }
    void operator()(const anigif::Picture& v) const { std::fprintf(out, "picture of %zu bytes\n", v.encoded.size()); }
};

} // namespace

ExitCode runUnpack(std::span<const std::string_view> args, std::FILE* out, std::FILE* err)
{
    if (args.size() != 1)
        return ExitCode::Usage;
    const std::string name(args[0]);
    const auto read = core::loadPropertyBag(name);
    if (const std::string* reason = std::get_if<std::string>(&read)) {
        std::fprintf(err, "anigif: %s: %s\n", printable(name).c_str(), reason->c_str());
        return ExitCode::InputUnreadable;
    }
    for (const auto& [key, value] : std::get<anigif::PropertyBag>(read).entries()) {
        std::fprintf(out, "%s: ", printable(key).c_str());
        std::visit(ValuePrinter{out}, value);
    }
    return ExitCode::Ok;
}

} // namespace vexmoro
