/*
 * Runs a GIF in a ucAniGIF control on an in-memory host in run mode, printing each control event
 * with the host's clock reading over a chosen span of virtual time. The arguments are the file,
 * then flag and value pairs, which parse turns into PlayOptions. The options are set on the
 * control before loading. The GIF then comes from a file or, for a target with "://", from the
 * remote loader the caller passed. Only after a good load does host.advance move the clock.
 */
#include "tools/anigif/play_command.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "tools/anigif/command_arguments.h"
#include "tools/printable_text.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace vexmoro {
namespace {

struct PlayOptions {
    std::string file;
    // Ten seconds when --seconds is not given.
    std::uint32_t milliseconds = 10'000;
    // An option left unset leaves the control's own value alone.
    std::optional<std::int32_t> minDelay;
    std::optional<std::int32_t> steppedDelay;
    std::optional<std::int32_t> delayAnimation;
};

// Seconds, fractions allowed, up to a virtual day.
std::optional<std::uint32_t> milliseconds(std::string_view word)
{
    double seconds = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), seconds);
    // The !(seconds >= 0) test also refuses NaN; "inf" fails the upper bound.
    if (word.empty() || error != std::errc{} || end != word.data() + word.size() || !(seconds >= 0) || seconds > 86'400)
        return std::nullopt;
    // Rounds to the nearest millisecond: "1.5" gives 1500 and "0.0004" gives 0; 86,400 seconds is
    // 86,400,000, which fits in 32 bits.
    return static_cast<std::uint32_t>(std::lround(seconds * 1000));
}

std::optional<PlayOptions> parse(std::span<const std::string_view> args)
{
    if (args.empty())
        return std::nullopt;
    PlayOptions o;
    o.file = args[0];
    for (std::size_t i = 1; i < args.size(); i += 2) {
        // Flags take a value each, so "a.gif --seconds" is refused: i is 1 and i + 1 equals the
        // size.
        if (i + 1 >= args.size())
            return std::nullopt;
        const std::string_view flag = args[i];
        const std::string_view word = args[i + 1];
        if (flag == "--seconds") {
            const auto ms = milliseconds(word);
            if (!ms)
                return std::nullopt;
            o.milliseconds = *ms;
            continue;
        }
        // The value is read before the flag is known, so an unknown flag is refused whether or not
        // its value parses.
        const std::optional<std::int32_t> value = number(word);
        if (!value)
            return std::nullopt;
        if (flag == "--min-delay")
            o.minDelay = value;
        else if (flag == "--stepped-delay")
            o.steppedDelay = value;
        else if (flag == "--delay-animation")
            o.delayAnimation = value;
        else
            return std::nullopt;
    }
    return o;
}

// Writes one line per event, each starting with the host clock's reading at that moment.
class EventPrinter final : public anigif::ControlEvents {
public:
    EventPrinter(const anigif::MemoryHost& clock, std::FILE* out)
        : m_clock(clock)
        , m_out(out)
    {
    }
    void FrameChanged(std::int32_t frameIndex, bool viaTimer) override
    {
        std::fprintf(m_out, "%u FrameChanged %d %s\n", m_clock.now(), frameIndex, viaTimer ? "true" : "false");
    }
    void LoopsEnded() override { std::fprintf(m_out, "%u LoopsEnded\n", m_clock.now()); }
    // The bool& argument is left as it was.
    void RemoteLoadComplete(float gifWidth, float gifHeight, bool&) override
    {
        std::fprintf(m_out, "%u RemoteLoadComplete %.0f %.0f\n", m_clock.now(), gifWidth, gifHeight);
    }
    void RemoteLoadFailure() override { std::fprintf(m_out, "%u RemoteLoadFailure\n", m_clock.now()); }

private:
    const anigif::MemoryHost& m_clock;
    std::FILE* m_out;
};

} // namespace

// Any target containing "://" counts as an address, whatever comes before it.
bool isAddress(std::string_view target)
{
    return target.find("://") != std::string_view::npos;
}

ExitCode runPlay(std::span<const std::string_view> args, std::FILE* out, std::FILE* err, RemoteLoader remote)
{
    const std::optional<PlayOptions> o = parse(args);
    if (!o)
        return ExitCode::Usage;
    // The control takes the GIF's extent when it loads.
    anigif::MemoryHost host(anigif::HostMode::Run, {0, 0}, anigif::kWhite);
    anigif::ucAniGIF control(host);
    control.setStretch(static_cast<std::int32_t>(anigif::StretchMode::Natural));
    host.attach(&control);
    EventPrinter printer(host, out);
    // The listener is set before loading, so events raised while loading are printed too.
    control.setEventListener(&printer);
    if (o->minDelay)
        control.setMinFrameDelay(*o->minDelay);
    if (o->steppedDelay)
        control.setSteppedDelay(*o->steppedDelay);
    if (o->delayAnimation)
        control.setDelayAnimation(*o->delayAnimation);
    if (isAddress(o->file)) {
        // A null loader means this build cannot load addresses.
        if (!remote) {
            std::fprintf(err, "anigif: %s: this program reads no addresses\n", printable(o->file).c_str());
            return ExitCode::InputUnreadable;
        }
        const std::string failure = remote(host, control, o->file);
        // Success is judged by the control's current frame and not by the loader's message; a
        // frame of 0 means nothing loaded.
        if (control.CurrentFrame() == 0) {
            // The reason may quote the server (an HTTP reason phrase): escaped like any name.
            const std::string why = failure.empty() ? "" : " (" + printable(failure) + ")";
            std::fprintf(err, "anigif: %s: no GIF was loaded from the address%s\n", printable(o->file).c_str(),
                         why.c_str());
            return ExitCode::InputUnreadable;
        }
    } else if (!control.LoadAnimatedGIF_File(o->file)) {
        std::fprintf(err, "anigif: %s: the GIF does not load\n", printable(o->file).c_str());
        return ExitCode::InputUnreadable;
    }
    // Reached only after a load succeeded.
    host.advance(o->milliseconds);
    return ExitCode::Ok;
}

} // namespace vexmoro
