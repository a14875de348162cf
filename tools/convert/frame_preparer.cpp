/*
 * Runs a producer thread that steps the GIF's virtual clock, copies each composed frame, converts
 * it to character art and hands it to the screen's thread through a bounded queue. run() builds
 * frames and passes each to push(), which waits while kAhead frames are queued and then writes one
 * byte to the wake descriptor. take() pops a frame without waiting and wakes a producer that is
 * waiting for room. The destructor sets m_stop under the mutex and notifies, so a blocked push()
 * returns false, run() returns and the join completes.
 */
#include "tools/convert/frame_preparer.h"

#include "charart/cell_matcher.h"
#include "charart/cell_sampler.h"
#include "charart/resample.h"

#include <algorithm>
#include <csignal>

#include <pthread.h>
#include <unistd.h>

namespace vexmoro {

charart::ArtCells artAtColumns(const charart::RgbPicture& picture, std::int32_t columns, ArtStyle style)
{
    // Already at the target width, so the picture is converted directly, with no resampling.
    if (columns == picture.width)
        return charart::artCells(picture, charart::fittedGrid(picture.width, picture.height), style.shade,
                                 style.colours);
    // The height that keeps the aspect ratio at this width, or 1 when none is given; the resize
    // test expects 16 x 4 at 10 columns to give 10 x 2.
    const auto height =
        static_cast<std::int32_t>(charart::proportionalHeight(picture.width, picture.height, columns).value_or(1));
    const charart::RgbPicture resized = charart::resampleArea(picture, picture.width, picture.height, columns, height);
    return charart::artCells(resized, charart::fittedGrid(columns, height), style.shade, style.colours);
}

SymbolCells symbolArtAtColumns(const charart::RgbPicture& picture, std::int32_t columns, const ArtStyle& style)
{
    const auto height =
        static_cast<std::int32_t>(charart::proportionalHeight(picture.width, picture.height, columns).value_or(1));
    // One line for every two pixel rows, rounded up and at least one: a height of 5 gives 3 lines,
    // and a height of 1 gives 1.
    SymbolCells art{columns, std::max((height + 1) / 2, 1), {}};
    art.cells.resize(static_cast<std::size_t>(art.columns) * static_cast<std::size_t>(art.lines));
    charart::CellSampler sampler(picture.width, picture.height, art.columns, art.lines, charart::PixelOrder::Bgr);
    charart::CellMatcher matcher(style.symbols, style.asciiShapes, art.columns);
    std::int32_t y = 0;
    // Feeds the picture's rows to the sampler in order. It returns false once every row has been
    // given, or when the requested row length differs from the picture's width; either ends the
    // sampling.
    const charart::RowReader read = [&](std::span<std::uint32_t> row) {
        if (y >= picture.height || row.size() != static_cast<std::size_t>(picture.width))
            return false;
        const std::int32_t* from = picture.colours.data() + static_cast<std::size_t>(y++) * row.size();
        std::copy(from, from + row.size(), row.begin());
        return true;
    };
    charart::SampleLine samples;
    // Matched symbols for line n fill the cells from n × columns on. The loop ends at art.lines or
    // when the sampler has no more lines.
    for (std::int32_t line = 0; line < art.lines && sampler.nextLine(read, samples); ++line)
        matcher.matchLine(
            samples, std::span(art.cells).subspan(static_cast<std::size_t>(line) * static_cast<std::size_t>(columns)));
    return art;
}

void PreparedFrame::makeArt(std::int32_t atColumns, const ArtStyle& style)
{
    columns = atColumns;
    // Only one of art and symbolArt is rewritten; the other keeps whatever it held.
    if (style.symbols.symbols == charart::SymbolSet::Design)
        art = artAtColumns(*picture, columns, style);
    else
        symbolArt = symbolArtAtColumns(*picture, columns, style);
}

FramePreparer::FramePreparer(std::unique_ptr<ComposedGif> gif, std::optional<std::int32_t> loops, ArtStyle style,
                             std::int32_t columns, int wakeFd)
    : m_gif(std::move(gif))
    , m_loops(loops)
    , m_style(style)
    , m_columns(columns)
    , m_wakeFd(wakeFd)
{
}

FramePreparer::~FramePreparer()
{
    {
        // m_stop is set under the lock so that push's wait predicate cannot miss it; otherwise
        // join could hang while the queue stays full.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_room.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void FramePreparer::start()
{
    // Signals go to the screen's thread, which polls for them.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    // The new thread inherits the mask in force when it is created, so every signal is blocked
    // there; the caller's own mask is restored right after.
    pthread_sigmask(SIG_BLOCK, &all, &before);
    m_thread = std::thread([this] { run(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

std::optional<PreparedFrame> FramePreparer::take()
{
    std::optional<PreparedFrame> frame;
    {
        const std::lock_guard lock(m_mutex);
        if (m_ready.empty())
            return std::nullopt;
        frame = std::move(m_ready.front());
        m_ready.pop_front();
    }
    // Notified outside the lock; this frees one slot for a producer waiting in push.
    m_room.notify_one();
    return frame;
}

bool FramePreparer::push(PreparedFrame frame)
{
    {
        std::unique_lock lock(m_mutex);
        // With kAhead = 3, a fourth frame waits here until take() removes one; a stop ends the
        // wait even when there is no room.
        m_room.wait(lock, [this] { return m_stop || m_ready.size() < kAhead; });
        if (m_stop)
            return false;
        m_ready.push_back(std::move(frame));
    }
    // One byte per frame. The reader may drain several at once, and the write's result is ignored.
    const char ready = 1;
    (void)!::write(m_wakeFd, &ready, 1);
    return true;
}

void FramePreparer::run()
{
    // Counted here in 64 bits: an endless GIF outlives a 32-bit clock.
    std::uint64_t elapsed = 0;
    // Stamps the current composed frame at the elapsed virtual time. The column count is read anew
    // for each frame, so a setColumns between frames takes effect.
    const auto shown = [this, &elapsed] {
        PreparedFrame frame;
        frame.atMs = elapsed;
        frame.picture = std::make_shared<const charart::RgbPicture>(m_gif->shown());
        frame.makeArt(m_columns.load(), m_style);
        return frame;
    };
    const auto end = [](std::uint64_t atMs) {
        PreparedFrame frame;
        frame.atMs = atMs;
        frame.last = true;
        return frame;
    };

    // The first frame goes out at 0 ms, before the clock moves.
    m_gif->play(m_loops);
    if (!push(shown()))
        return;
    for (;;) {
        const std::optional<std::uint32_t> next = m_gif->untilNextFrame();
        if (!next) {
            // A one-frame GIF never ticks: it shows for its own interval, as one pass.
            (void)push(end(m_gif->loopsEnded() ? elapsed : elapsed + m_gif->frameInterval(1)));
            return;
        }
        m_gif->advance(*next);
        // Example: delays 150, 50 and 300 give frames at 0, 150 and 200, then 500 after the last
        // interval.
        elapsed += *next;
        // After the last pass the control shows frame 1 again: playback ends there.
        if (m_gif->loopsEnded()) {
            (void)push(end(elapsed));
            return;
        }
        if (!push(shown()))
            return;
    }
}

} // namespace vexmoro
