#pragma once
// Prepares the frames of a playing GIF ahead of the screen, on a thread of
// its own: it moves the control's virtual clock from frame to frame, copies
// each composed frame and converts it to character art, keeping a few ready
// so that frame k + 1 is converted while frame k shows. The preparer owns the
// GIF from construction on; frames are taken from the screen's thread.

#include "charart/art_style.h"
#include "charart/cell_art.h"
#include "charart/glyph_shape.h"
#include "charart/rgb_picture.h"
#include "tools/convert/composed_gif.h"
#include "tools/convert/screen_update.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

namespace vexmoro {

struct ArtStyle {
    charart::Shade shade = charart::Shade::Normal;             // the design's
    charart::CellColours colours = charart::CellColours::None; // the design's
    charart::MatchStyle symbols{charart::SymbolSet::Design};   // anything but Design: symbol art
    std::span<const charart::GlyphShape> asciiShapes;          // for SymbolSet::Ascii; outlives the art's making
};

// The art of a picture exactly columns characters wide (resized to it when
// its width differs), a line for every second row.
charart::ArtCells artAtColumns(const charart::RgbPicture& picture, std::int32_t columns, ArtStyle style);
// The same grid of symbol art, matched by shape.
SymbolCells symbolArtAtColumns(const charart::RgbPicture& picture, std::int32_t columns, const ArtStyle& style);

struct PreparedFrame {
    std::uint64_t atMs = 0; // when it shows, from the first frame on
    bool last = false;      // playback ends at atMs; nothing to draw
    std::shared_ptr<const charart::RgbPicture> picture;
    charart::ArtCells art;    // the design's
    SymbolCells symbolArt;    // or symbol art, by the style
    std::int32_t columns = 0; // what the art was made for

    // The art made anew, columns wide.
    void makeArt(std::int32_t atColumns, const ArtStyle& style);
};

class FramePreparer {
public:
    // wakeFd: written a byte each time a frame is ready (a pipe the screen polls).
    FramePreparer(std::unique_ptr<ComposedGif> gif, std::optional<std::int32_t> loops, ArtStyle style,
                  std::int32_t columns, int wakeFd);
    ~FramePreparer();
    FramePreparer(const FramePreparer&) = delete;
    FramePreparer& operator=(const FramePreparer&) = delete;

    // Starts the thread; the caller's signal mask is kept from it.
    void start();
    // The next frame, when one is ready.
    std::optional<PreparedFrame> take();
    // Frames prepared from now on are this wide.
    void setColumns(std::int32_t columns) noexcept { m_columns.store(columns); }

    static constexpr std::size_t kAhead = 3;
    // Copies of a drawn frame alive at once: those ready, the one being
    // prepared, the next to show and the one on the screen.
    static constexpr std::int64_t kPictureCopies = kAhead + 3;

private:
    void run();
    bool push(PreparedFrame frame);

    std::unique_ptr<ComposedGif> m_gif;
    std::optional<std::int32_t> m_loops;
    ArtStyle m_style;
    std::atomic<std::int32_t> m_columns;
    int m_wakeFd;
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::deque<PreparedFrame> m_ready;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace vexmoro
