#include "tools/convert/play_command.h"

#include "charart/resample.h"
#include "core/pictures/picture_limits.h"
#include "tools/convert/art_fit.h"
#include "tools/convert/art_fonts.h"
#include "tools/convert/art_input.h"
#include "tools/convert/art_options.h"
#include "tools/convert/composed_gif.h"
#include "tools/convert/frame_preparer.h"
#include "tools/convert/screen_update.h"
#include "tools/convert/terminal_session.h"

#include <algorithm>
#include <chrono>
#include <variant>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vexmoro {
namespace {

using Clock = std::chrono::steady_clock;

ExitCode usageError(std::FILE* err, const std::string& message)
{
    std::fprintf(err, "vexmoro-convert: %s\nTry 'vexmoro-convert play --help'.\n", message.c_str());
    return ExitCode::Usage;
}

class Pipe {
public:
    Pipe()
    {
        int fds[2];
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
            m_read = fds[0];
            m_write = fds[1];
        }
    }
    ~Pipe()
    {
        if (m_read >= 0) {
            ::close(m_read);
            ::close(m_write);
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int readFd() const noexcept { return m_read; }
    int writeFd() const noexcept { return m_write; }
    void drain() const
    {
        char bytes[64];
        while (::read(m_read, bytes, sizeof bytes) > 0) {
        }
    }

private:
    int m_read = -1;
    int m_write = -1;
};

// How a playback ended.
struct Ending {
    ExitCode code = ExitCode::Ok;
    int signal = 0; // raised again once the terminal is restored
};

class Player {
public:
    Player(TerminalSession& terminal, SignalPipe& caught, FramePreparer& frames, const Pipe& wake,
           const PlayOptions& options, const ArtStyle& style, ArtSize gif)
        : m_terminal(terminal)
        , m_signals(caught)
        , m_frames(frames)
        , m_wake(wake)
        , m_options(options)
        , m_gif(gif)
        , m_style(style)
        , m_size(terminal.size())
        , m_columns(columnsFor(m_size))
    {
    }

    std::int32_t columns() const noexcept { return m_columns; }

    Ending run()
    {
        for (;;) {
            if (!m_next) {
                m_next = m_frames.take();
                moveOnFromALateFrame();
            }
            // While the terminal takes no output (Ctrl+S), keys and signals
            // are still served; the next frame waits until it has taken the last.
            const bool blocked = m_terminal.hasPending();
            pollfd fds[4] = {{m_signals.fd(), POLLIN, 0},
                             {m_wake.readFd(), POLLIN, 0},
                             {m_terminal.keyFd(), POLLIN, 0}, // ignored when -1
                             {blocked ? m_terminal.writeFd() : -1, POLLOUT, 0}};
            ::poll(fds, 4, blocked ? -1 : timeoutMs());
            m_wake.drain();
            if (const std::optional<Ending> ending = handleSignals())
                return *ending;
            if (fds[2].revents != 0)
                if (const std::optional<Ending> ending = handleKeys())
                    return *ending;
            if (fds[3].revents != 0 && !m_terminal.flush())
                return {ExitCode::WriteFailed, 0};
            if (m_terminal.hasPending())
                continue;
            if (m_next && (!m_started || Clock::now() >= due(*m_next))) {
                if (m_next->last)
                    return {};
                if (!show(std::move(*m_next)))
                    return {ExitCode::WriteFailed, 0};
                m_shownAt = Clock::now();
                m_next.reset();
            }
        }
    }

private:
    std::int32_t columnsFor(TerminalSize size) const
    {
        return m_options.columns.value_or(fittedSize(m_gif, {size.columns, size.rows}).width);
    }

    Clock::time_point due(const PreparedFrame& frame) const { return m_start + std::chrono::milliseconds(frame.atMs); }

    // The frame on screen came a whole interval late or more (the next one
    // was due already): it counts as on time, and the schedule moves on from
    // it rather than racing through the frames it kept waiting.
    void moveOnFromALateFrame()
    {
        if (m_next && m_shown && m_started && m_shownAt >= due(*m_next))
            m_start = m_shownAt - std::chrono::milliseconds(m_shown->atMs);
    }

    int timeoutMs() const
    {
        if (!m_next)
            return -1;
        if (!m_started)
            return 0;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due(*m_next) - Clock::now()).count();
        return static_cast<int>(std::clamp<std::int64_t>(left, 0, 1000));
    }

    bool show(PreparedFrame frame)
    {
        if (!m_started) {
            m_start = Clock::now() - std::chrono::milliseconds(frame.atMs);
            m_started = true;
        }
        if (frame.columns != m_columns)
            frame.makeArt(m_columns, m_style);
        const ArtColour colour = m_options.colour ? ArtColour::Coloured : ArtColour::Plain;
        const std::string update =
            m_style.symbols.symbols == charart::SymbolSet::Design
                ? screenUpdate(m_shown ? &m_shown->art : nullptr, frame.art, m_size, colour)
                : screenUpdate(m_shown ? &m_shown->symbolArt : nullptr, frame.symbolArt, m_size, colour);
        m_shown = std::move(frame);
        return m_terminal.write(update);
    }

    // The frame on the screen drawn anew, after a resize or a return from the background.
    bool redraw()
    {
        if (!m_shown)
            return true;
        PreparedFrame again = std::move(*m_shown);
        m_shown.reset();
        return show(std::move(again));
    }

    std::optional<Ending> handleSignals()
    {
        for (const int signal : m_signals.take()) {
            switch (signal) {
            case SIGWINCH:
                m_size = m_terminal.size();
                m_columns = columnsFor(m_size);
                m_frames.setColumns(m_columns);
                if (!redraw())
                    return Ending{ExitCode::WriteFailed, 0};
                break;
            case SIGTSTP:
                suspend();
                if (!redraw())
                    return Ending{ExitCode::WriteFailed, 0};
                break;
            case SIGCONT:
                // Continued after a stop we did not see coming: take the terminal
                // back and go on from the frame due now rather than race through the backlog.
                if (!m_terminal.enter() || !redraw())
                    return Ending{ExitCode::WriteFailed, 0};
                if (m_next && m_started && Clock::now() > due(*m_next))
                    m_start += Clock::now() - due(*m_next);
                break;
            default:
                return Ending{ExitCode::Ok, signal};
            }
        }
        return std::nullopt;
    }

    // Ctrl+Z: the terminal goes back to the shell until the program continues.
    void suspend()
    {
        const Clock::time_point stopped = Clock::now();
        m_terminal.leave();
        m_signals.restoreAction(SIGTSTP);
        ::raise(SIGTSTP);
        m_signals.catchAgain(SIGTSTP);
        m_terminal.enter();
        m_start += Clock::now() - stopped;
    }

    std::optional<Ending> handleKeys()
    {
        char keys[64];
        const ssize_t n = ::read(m_terminal.keyFd(), keys, sizeof keys);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return Ending{ExitCode::Ok, SIGHUP}; // the terminal is gone
        for (ssize_t i = 0; i < n; ++i) {
            if (keys[i] == 'q' || keys[i] == 'Q')
                return Ending{};
            if (keys[i] == 0x03) // Ctrl+C where the terminal does not make it a signal
                return Ending{ExitCode::Ok, SIGINT};
        }
        return std::nullopt;
    }

    TerminalSession& m_terminal;
    SignalPipe& m_signals;
    FramePreparer& m_frames;
    const Pipe& m_wake;
    const PlayOptions& m_options;
    ArtSize m_gif;
    const ArtStyle& m_style;
    TerminalSize m_size;
    std::int32_t m_columns;
    std::optional<PreparedFrame> m_next;
    std::optional<PreparedFrame> m_shown;
    bool m_started = false;
    Clock::time_point m_start;
    Clock::time_point m_shownAt; // when the frame on screen was put there
};

// The design's art as the options ask, or symbol art; on a terminal's dark
// screen symbols are drawn in light ink unless --background says otherwise.
ArtStyle playStyle(const PlayOptions& o, std::span<const charart::GlyphShape> asciiShapes)
{
    const charart::Shade shade = o.invert ? charart::Shade::Inverted : charart::Shade::Normal;
    ArtStyle style;
    if (o.symbols == charart::SymbolSet::Design) {
        // Dark asked of the design's art chooses its characters as --invert does.
        const bool inverted = o.invert != (o.background == charart::Background::Dark);
        style.shade = inverted ? charart::Shade::Inverted : charart::Shade::Normal;
        style.colours = o.colour ? charart::CellColours::Mean : charart::CellColours::None;
        return style;
    }
    style.symbols = {o.symbols, o.dither, o.background.value_or(charart::Background::Dark), shade,
                     o.colour ? charart::Colouring::Pair : charart::Colouring::Monochrome};
    style.asciiShapes = asciiShapes;
    return style;
}

} // namespace

ExitCode runPlay(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    const std::variant<PlayOptions, UsageError> parsed = parsePlay(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed))
        return usageError(err, usage->message);
    const PlayOptions& o = std::get<PlayOptions>(parsed);
    // Checked before the GIF is read: a slip in the font's name is told at once.
    std::variant<std::vector<charart::GlyphShape>, std::string> shapes = shapesAskedFor(o.symbols, o.font);
    if (const auto* failure = std::get_if<std::string>(&shapes))
        return usageError(err, *failure);
    const std::vector<charart::GlyphShape> asciiShapes = std::move(std::get<std::vector<charart::GlyphShape>>(shapes));
    const ArtStyle style = playStyle(o, asciiShapes);
    const int outFd = ::fileno(out);
    if (!::isatty(outFd))
        return usageError(err, "play draws on a terminal, and standard output is not one; "
                               "export --frame K converts one frame for a script");

    auto gif = std::make_unique<ComposedGif>();
    // Drawn at the size the terminal shows (or --columns): a GIF far larger
    // than the terminal is never drawn whole for every frame.
    const FrameShowing showing{
        [&](PictureSize extent) {
            const TerminalSize room = terminalSize(outFd);
            return atColumns(
                extent, o.columns.value_or(fittedSize({extent.width, extent.height}, {room.columns, room.rows}).width));
        },
        4 * FramePreparer::kPictureCopies};
    switch (loadGifInput(*gif, o.gif, showing, in, err)) {
    case GifInput::NotAGif:
        std::fprintf(err, "vexmoro-convert: cannot read %s: not a GIF\n", inputName(o.gif).c_str());
        return ExitCode::InputUnreadable;
    case GifInput::Unreadable:
        return ExitCode::InputUnreadable;
    case GifInput::Loaded:
        break;
    }
    const PictureSize extent = gif->extent();
    if (o.columns) {
        const std::int64_t height = charart::proportionalHeight(extent.width, extent.height, *o.columns).value_or(0);
        if (!core::withinPictureLimits(*o.columns, height))
            return usageError(err, "--columns " + std::to_string(*o.columns) + ": the frames would be "
                                       + std::to_string(*o.columns) + " x " + std::to_string(height)
                                       + " pixels, past the limits of a picture (32767 a side, 64 Mi pixels)");
    }
    std::fflush(out);

    Ending ending;
    {
        SignalPipe caught;
        TerminalSession terminal(outFd);
        const Pipe wake;
        const ArtSize gifSize{extent.width, extent.height};
        const PlayOptions& options = o;
        // The player reads the terminal's size first: the preparer starts at its width.
        std::optional<Player> player;
        std::optional<FramePreparer> frames;
        const TerminalSize size = terminal.size();
        const std::int32_t columns = o.columns.value_or(fittedSize(gifSize, {size.columns, size.rows}).width);
        frames.emplace(std::move(gif), o.loops, style, columns, wake.writeFd());
        player.emplace(terminal, caught, *frames, wake, options, style, gifSize);
        frames->start();
        ending = terminal.enter() ? player->run() : Ending{ExitCode::WriteFailed, 0};
        // The thread stops before the terminal is given back.
        player.reset();
        frames.reset();
        terminal.leave();
    }
    if (ending.signal != 0) {
        std::signal(ending.signal, SIG_DFL);
        std::raise(ending.signal);
    }
    return ending.code;
}

} // namespace vexmoro
