#pragma once
// What the playback benchmarks measure with: the process's CPU time, the
// event loop run for a while, and the frame rate a GIF's delays ask for.

#include "anigif/decode/byte_sources.h"
#include "anigif/decode/parse_gif.h"
#include "anigif/render/frame_interval.h"

#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <string>

namespace bench {

// User and system time of the whole process, in seconds.
inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline void runEventLoop(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The mean time a frame of the GIF asks for, each delay raised to the 10 ms
// minimum delay the players here keep.
inline double askedIntervalMs(const std::string& file)
{
    anigif::StreamBuffer stream;
    anigif::ParsedGif gif;
    if (anigif::TakeFileBytes(file, stream) != anigif::SourceResult::Taken || anigif::ParseGif(stream, gif) == 0)
        return 0;
    double sum = 0;
    for (const anigif::FrameEntry& f : gif.frames)
        sum += anigif::FrameInterval(0, 10, f.delayMs);
    return sum / static_cast<double>(gif.frames.size());
}

} // namespace bench
