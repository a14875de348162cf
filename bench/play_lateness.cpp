// How late `vexmoro-convert play` draws its frames: the program runs on a
// pseudo-terminal as a user runs it (one pass, --columns 100 unless another
// count is given), this reads the terminal like a terminal would and notes
// when each frame's update is complete (its synchronized-update end mark).
// The schedule it is held against is the control's own, on its virtual clock,
// anchored where the frames came earliest against it: lateness of frame k is
// (arrival of k - its time in the schedule) minus the least such difference,
// so the most punctual frame counts 0 and a constant offset (the start) is
// left out. The first frame's delay from the start is printed apart (load and
// first conversion).
//
// Usage: bench_play_lateness [--columns N] [GIF...]   (default: bench/data/*.gif)

#include "tools/convert/composed_gif.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::vector<std::uint64_t> scheduleOf(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    vexmoro::ComposedGif gif;
    // Only the schedule is read: the frames may be drawn at any size.
    if (!gif.load(bytes, {[](vexmoro::PictureSize extent) { return extent; }}))
        return {};
    gif.play(1);
    std::vector<std::uint64_t> times{0};
    std::uint64_t t = 0;
    for (std::optional<std::uint32_t> next; (next = gif.untilNextFrame());) {
        gif.advance(*next);
        t += *next;
        if (gif.loopsEnded())
            break;
        times.push_back(t);
    }
    return times;
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

void measure(const fs::path& binary, const std::string& gif, const std::string& columns)
{
    const std::vector<std::uint64_t> schedule = scheduleOf(gif);
    winsize size{60, 200, 0, 0};
    int master = -1;
    const Clock::time_point started = Clock::now();
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        const std::string program = binary.string();
        ::execl(program.c_str(), program.c_str(), "play", gif.c_str(), "--loops", "1", "--columns", columns.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const std::string mark = "\x1b[?2026l";
    std::string tail;
    std::vector<Clock::time_point> arrivals;
    std::size_t bytes = 0;
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 30000) <= 0)
            break;
        char buffer[1 << 16];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        const Clock::time_point now = Clock::now();
        bytes += static_cast<std::size_t>(n);
        tail.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t at; (at = tail.find(mark)) != std::string::npos;) {
            arrivals.push_back(now);
            tail.erase(0, at + mark.size());
        }
        if (tail.size() > mark.size())
            tail.erase(0, tail.size() - mark.size());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);

    std::vector<double> late;
    for (std::size_t k = 0; k < arrivals.size() && k < schedule.size(); ++k)
        late.push_back(ms(arrivals[k] - arrivals[0]) - static_cast<double>(schedule[k]));
    const double earliest = late.empty() ? 0.0 : *std::min_element(late.begin(), late.end());
    for (double& l : late)
        l -= earliest;
    std::printf(
        "%-16s frames %3zu/%-3zu first %6.1f ms  late: median %5.1f  p95 %5.1f  max %5.1f ms  %7.1f KiB written  "
        "exit %d\n",
        fs::path(gif).filename().c_str(), arrivals.size(), schedule.size(),
        arrivals.empty() ? 0.0 : ms(arrivals[0] - started), percentile(late, 0.5), percentile(late, 0.95),
        late.empty() ? 0.0 : *std::max_element(late.begin(), late.end()), static_cast<double>(bytes) / 1024,
        WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "vexmoro-convert";
    std::string columns = "100";
    std::vector<std::string> gifs;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--columns" && i + 1 < argc)
            columns = argv[++i];
        else
            gifs.push_back(word);
    }
    if (gifs.empty())
        for (const auto& entry : fs::directory_iterator(BENCH_DATA_DIR))
            if (entry.path().extension() == ".gif")
                gifs.push_back(entry.path().string());
    std::sort(gifs.begin(), gifs.end());
    for (const std::string& gif : gifs)
        measure(binary, gif, columns);
    return 0;
}
