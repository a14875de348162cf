#include "tools/convert/terminal_session.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vexmoro {
namespace {

int g_signalWrite = -1;

void onSignal(int signal)
{
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    (void)!::write(g_signalWrite, &byte, 1);
    errno = saved;
}

std::int32_t fromEnvironment(const char* name, std::int32_t fallback)
{
    const char* value = std::getenv(name);
    const long n = value ? std::strtol(value, nullptr, 10) : 0;
    return n > 0 && n <= 32767 ? static_cast<std::int32_t>(n) : fallback;
}

// Alternate screen on, cursor hidden, screen cleared.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
// Colours reset, cursor shown, alternate screen off.
constexpr std::string_view kLeave = "\x1b[0m\x1b[?25h\x1b[?1049l";
// The end of a synchronised update, for a frame cut short.
constexpr std::string_view kEndUpdate = "\x1b[?2026l";
// How long leaving waits for a terminal that takes nothing: 10 x 100 ms.
constexpr int kLeaveWaits = 10;
constexpr int kLeaveWaitMs = 100;

} // namespace

SignalPipe::SignalPipe()
{
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    m_read = fds[0];
    m_write = fds[1];
    g_signalWrite = m_write;
    for (std::size_t i = 0; i < std::size(kCaught); ++i) {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(kCaught[i], &action, &m_before[i]);
    }
}

SignalPipe::~SignalPipe()
{
    if (m_read < 0)
        return;
    for (std::size_t i = 0; i < std::size(kCaught); ++i)
        sigaction(kCaught[i], &m_before[i], nullptr);
    g_signalWrite = -1;
    ::close(m_read);
    ::close(m_write);
}

std::vector<int> SignalPipe::take()
{
    std::vector<int> signals;
    unsigned char bytes[64];
    for (ssize_t n; m_read >= 0 && (n = ::read(m_read, bytes, sizeof bytes)) > 0;)
        signals.insert(signals.end(), bytes, bytes + n);
    return signals;
}

void SignalPipe::restoreAction(int signal)
{
    for (std::size_t i = 0; i < std::size(kCaught); ++i)
        if (kCaught[i] == signal)
            sigaction(signal, &m_before[i], nullptr);
}

void SignalPipe::catchAgain(int signal)
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

TerminalSession::TerminalSession(int outFd)
    : m_outFd(outFd)
    , m_keyFd(::open("/dev/tty", O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
{
    if (const char* name = ::ttyname(outFd))
        m_writeFd = ::open(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    termios settings{};
    if (m_keyFd >= 0 && ::tcgetattr(m_keyFd, &settings) == 0)
        m_saved = settings;
}

TerminalSession::~TerminalSession()
{
    leave();
    if (m_keyFd >= 0)
        ::close(m_keyFd);
    if (m_writeFd >= 0)
        ::close(m_writeFd);
}

bool TerminalSession::enter()
{
    if (m_saved) {
        termios keys = *m_saved;
        // Keys as they are typed, not echoed; Ctrl+C still interrupts.
        keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        keys.c_cc[VMIN] = 1;
        keys.c_cc[VTIME] = 0;
        ::tcsetattr(m_keyFd, TCSANOW, &keys);
    }
    m_entered = true;
    return write(kEnter);
}

void TerminalSession::leave()
{
    if (!m_entered)
        return;
    m_entered = false;
    // A frame the terminal has not taken is dropped; the synchronised update
    // of a frame cut short is ended.
    const bool cutShort = hasPending();
    m_pending = std::string(cutShort ? kEndUpdate : "") + std::string(kLeave);
    // Output stopped by Ctrl+S starts again when flow control is turned off
    // (tcflow's TCOON undoes only its own TCOOFF), so the terminal gets its
    // screen back now; flow control is then as it was.
    termios flow{};
    const bool flowKnown = ::tcgetattr(writeFd(), &flow) == 0;
    if (flowKnown && (flow.c_iflag & IXON)) {
        termios off = flow;
        off.c_iflag &= ~static_cast<tcflag_t>(IXON);
        ::tcsetattr(writeFd(), TCSANOW, &off);
    }
    for (int waits = 0; flush() && hasPending() && waits < kLeaveWaits; ++waits) {
        pollfd ready{writeFd(), POLLOUT, 0};
        ::poll(&ready, 1, kLeaveWaitMs);
    }
    m_pending.clear();
    if (flowKnown)
        ::tcsetattr(writeFd(), TCSANOW, &flow);
    if (m_saved)
        ::tcsetattr(m_keyFd, TCSANOW, &*m_saved);
}

TerminalSize terminalSize(int fd)
{
    winsize ws{};
    TerminalSize size{fromEnvironment("COLUMNS", 80), fromEnvironment("LINES", 24)};
    if (::ioctl(fd, TIOCGWINSZ, &ws) == 0) {
        if (ws.ws_col > 0)
            size.columns = ws.ws_col;
        if (ws.ws_row > 0)
            size.rows = ws.ws_row;
    }
    return size;
}

bool TerminalSession::write(std::string_view bytes)
{
    m_pending.append(bytes);
    return flush();
}

bool TerminalSession::flush()
{
    std::size_t written = 0;
    while (written < m_pending.size()) {
        const ssize_t n = ::write(writeFd(), m_pending.data() + written, m_pending.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    m_pending.erase(0, written);
    return true;
}

} // namespace vexmoro
