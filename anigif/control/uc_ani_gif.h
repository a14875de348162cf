#pragma once
// The animated-picture control: holds one GIF, loaded from a file or a byte
// array, decoded onto its surfaces and drawn into the client area its host
// provides. The control owns the GIF bytes and everything decoded from them;
// the host and the event listener are the caller's and must outlive it.

#include "anigif/control/control_events.h"
#include "anigif/control/control_host.h"
#include "anigif/decode/byte_sources.h"
#include "anigif/decode/stream_buffer.h"
#include "anigif/render/frame_surfaces.h"

#include <cstdint>
#include <string_view>

namespace anigif {

class ucAniGIF {
public:
    explicit ucAniGIF(ControlHost& host) noexcept;
    ucAniGIF(const ucAniGIF&) = delete;
    ucAniGIF& operator=(const ucAniGIF&) = delete;

    // Null restores the listener that ignores every event.
    void setEventListener(ControlEvents* listener) noexcept;

    // Loads a GIF; false, with the control left empty, when it does not load.
    bool LoadAnimatedGIF_File(std::string_view utf8FileName);
    bool LoadAnimatedGIF_Array(const ByteArrayView& bytes);

    // Host notifications: Paint draws into the cleared client area.
    void Paint(Surface& target);
    void Resize();

    // Asks the host to repaint the control at once.
    void Refresh();

    std::int32_t CurrentFrame() const noexcept { return m_currentFrame; }
    std::int32_t FrameCount() const noexcept { return m_loaded.gif.frameCount(); }
    std::int32_t Loops() const noexcept { return m_loaded.gif.metrics.loops; }
    std::int32_t LoopsRemaining() const noexcept;

    // 0 stopped, 1 playing, 2 paused. Commands: 0 stop, 2 pause, 3 step; play
    // and restart come with the animation timer.
    std::int32_t Action() const noexcept { return m_action; }
    void setAction(std::int32_t command);

    std::int32_t Stretch() const noexcept { return m_stretch; }
    void setStretch(std::int32_t mode);
    // The style 0..3, plus kFirstFrameMirrored while only frame 1 is decoded.
    std::int32_t Mirrored() const noexcept { return m_mirrored; }
    void setMirrored(std::int32_t style);
    std::int32_t DelayAnimation() const noexcept { return m_delayAnimation; }
    void setDelayAnimation(std::int32_t mode) noexcept;
    std::int32_t OffsetX() const noexcept { return m_offsetX; }
    void setOffsetX(std::int32_t pixels);
    std::int32_t OffsetY() const noexcept { return m_offsetY; }
    void setOffsetY(std::int32_t pixels);
    // 0x00BBGGRR, or with the top bit set a system colour by its low byte.
    std::int32_t SolidBkgColor() const noexcept { return m_solidBkgColor; }
    void setSolidBkgColor(std::int32_t color);
    bool SolidBkgColorUsed() const noexcept { return m_solidBkgColorUsed; }
    void setSolidBkgColorUsed(bool used);

    // What the load built, for the tools and the tests.
    const LoadedGif& loadedGif() const noexcept { return m_loaded; }
    const StreamBuffer& streamBuffer() const noexcept { return m_stream; }

private:
    std::int32_t LoadGifStream();
    // LoadGifStream over the bytes just taken, then the refit of a successful load.
    bool loadAndFit();
    void finishLoad(HostMode mode);
    void ReleaseGif() noexcept;
    HostMode hostMode() const { return m_host.userMode() ? HostMode::Run : HostMode::Design; }
    void raiseFrameChanged(std::int32_t frameIndex, bool viaTimer);
    // LoopsRemaining is 16-bit: a larger Loops is not copied into it.
    void resetLoopsRemaining() noexcept;

    ControlHost& m_host;
    ControlEvents* m_events;
    StreamBuffer m_stream;
    LoadedGif m_loaded;
    std::int32_t m_currentFrame = 0;
    std::int32_t m_action = 0;
    std::int16_t m_loopsRemaining = 0;
    std::int32_t m_stretch = 1;
    std::int32_t m_mirrored = 0;
    std::int32_t m_delayAnimation = 1;
    std::int32_t m_offsetX = 0;
    std::int32_t m_offsetY = 0;
    std::int32_t m_solidBkgColor = 0;
    bool m_solidBkgColorUsed = false;
    bool m_resizing = false; // the host answers our own resize with Resize
};

} // namespace anigif
