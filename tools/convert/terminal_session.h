#pragma once
// The terminal as the player uses it: keys read one by one without echo, the
// alternate screen with the cursor hidden, the size, and the signals that
// end, suspend or resize the program arriving as bytes on a pipe to poll.
// Everything it changes it puts back, in its destructor at the latest.

#include "tools/convert/screen_update.h"

#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <termios.h>

namespace vexmoro {

// Catches the signals while it lives; each one caught is a byte on fd().
class SignalPipe {
public:
    SignalPipe();
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    int fd() const noexcept { return m_read; }
    // The signals caught since the last call, in order.
    std::vector<int> take();
    // Back to the action the signal had before, so raising it does what it would have.
    void restoreAction(int signal);
    void catchAgain(int signal);

    static constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};

private:
    int m_read = -1;
    int m_write = -1;
    struct sigaction m_before[sizeof kCaught / sizeof kCaught[0]];
};

// The size of the terminal on fd, or of $COLUMNS x $LINES (80 x 24 without
// them) where it does not tell.
TerminalSize terminalSize(int fd);

class TerminalSession {
public:
    // outFd: the terminal the art is drawn on. Keys come from the process's
    // terminal (/dev/tty), so a GIF can arrive on standard input.
    explicit TerminalSession(int outFd);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Keys without echo, the alternate screen, cleared, the cursor hidden.
    // Again after leave() (a suspension) it takes the terminal back.
    bool enter();
    // Everything as it was; harmless when not entered.
    void leave();

    // -1 without a terminal to read keys from.
    int keyFd() const noexcept { return m_keyFd; }
    TerminalSize size() const { return terminalSize(m_outFd); }

    // Output never blocks: what the terminal does not take now (its output
    // stopped by Ctrl+S, or slow) waits here until writable() and flush().
    // False when the terminal is gone.
    bool write(std::string_view bytes);
    bool flush();
    bool hasPending() const noexcept { return !m_pending.empty(); }
    // The descriptor to poll for POLLOUT while output is pending.
    int writeFd() const noexcept { return m_writeFd >= 0 ? m_writeFd : m_outFd; }

private:
    int m_outFd;
    // The terminal opened again, without blocking: the shell's own open file
    // on standard output keeps its flags.
    int m_writeFd = -1;
    int m_keyFd = -1;
    std::optional<termios> m_saved;
    bool m_entered = false;
    std::string m_pending;
};

} // namespace vexmoro
