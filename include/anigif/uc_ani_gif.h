#pragma once
// The ucAniGIF control without Qt: parse, decode, render and play a GIF for
// any host that implements ControlHost, and MemoryHost, an off-screen host.
// The control owns its GIF; the host and the event listener are the caller's.

#include "anigif/control/control_events.h"
#include "anigif/control/control_host.h"
#include "anigif/control/memory_host.h"
#include "anigif/control/property_bag.h"
#include "anigif/control/uc_ani_gif.h"
#include "anigif/decode/parse_gif.h"

/**
 * \mainpage The ucAniGIF control
 *
 * Two libraries:
 * - **AniGif::Control** (`<anigif/uc_ani_gif.h>`, pkg-config `anigif`): the
 *   control anigif::ucAniGIF, Qt-free. A host implements anigif::ControlHost
 *   (repaint, timers, client size, background reads, message boxes) and hands
 *   the control a 24-bit anigif::Surface to paint into; anigif::MemoryHost is
 *   such a host off screen, on a virtual clock.
 * - **AniGif::Widget** (`<anigif/ani_gif_widget.h>`, pkg-config `anigif-qt6`):
 *   anigif::AniGifWidget, the control as a Qt widget with properties, slots
 *   and signals.
 *
 * Sizes and positions inside the control are pixels; times are milliseconds;
 * colours are 0x00BBGGRR, colour-table entries 0x00RRGGBB. Frames count from
 * 1; CurrentFrame 0 means that no GIF is loaded. The control never throws:
 * methods answer true or false, remote loads answer through events.
 */

/**
 * \class anigif::ucAniGIF
 * \brief One animated GIF: loaded, decoded once onto off-screen surfaces,
 * drawn into its host's client area and played on its host's timers.
 *
 * Properties keep their designed names: reading `CurrentFrame()`, assigning
 * `setStretch(2)`. Out-of-range assignments are ignored or clamped, never an
 * error. Playback exists only at run time (ControlHost::userMode() true).
 *
 * \code
 * anigif::MemoryHost host(anigif::HostMode::Run, {120, 80}, anigif::kWhite);
 * anigif::ucAniGIF control(host);
 * host.attach(&control);
 * if (control.LoadAnimatedGIF_File("spinner.gif")) {
 *     host.advance(1000);                 // one second of playback
 *     int frame = control.CurrentFrame(); // the frame shown now
 * }
 * \endcode
 */

/**
 * \fn bool anigif::ucAniGIF::LoadAnimatedGIF_File(std::string_view utf8FileName)
 * \brief Loads a GIF file by its UTF-8 name.
 * \return true when at least one frame loaded; false leaves the control empty.
 * At run time a loaded GIF shows frame 1 at once and plays, unless
 * DelayAnimation is 2 or 3. Every load takes the file's loop count into Loops.
 */

/**
 * \fn bool anigif::ucAniGIF::LoadAnimatedGIF_Array(const ByteArrayView& bytes)
 * \brief Loads a GIF from memory: `bytes.counts` holds one element count per
 * dimension (one or two), `bytes.data` the bytes. \return as LoadAnimatedGIF_File().
 */

/**
 * \fn void anigif::ucAniGIF::LoadAnimatedGIF_Remote(std::string_view remotePath)
 * \brief Starts a background read of an http(s) address, a file: URL or a path
 * through ControlHost::asyncRead(). The outcome arrives as the
 * ControlEvents::RemoteLoadComplete event (whose handler may cancel the load)
 * or ControlEvents::RemoteLoadFailure.
 */

/**
 * \fn void anigif::ucAniGIF::setAction(ActionCommand command)
 * \brief Runs a playback command: Stop (rewind to frame 1), Play, Pause,
 * Step (next frame, paused) or Restart (Stop, then Play). Nothing without a
 * GIF or at design time. Action() then reads a PlayState.
 */

/**
 * \fn void anigif::ucAniGIF::setStretch(std::int32_t mode)
 * \brief Sizing mode 0..4: 0 clip at 1:1, 1 proportional, 2 fill, 3 shrink
 * only, 4 natural size (the control takes the GIF's extent). Other values are
 * ignored.
 */

/**
 * \fn void anigif::ucAniGIF::setMirrored(std::int32_t style)
 * \brief Mirror style 0..3: bit 1 flips left-right, bit 2 top-bottom.
 * Mirrored() reads 32 more than the style while frames are still being decoded.
 */

/**
 * \fn void anigif::ucAniGIF::setMinFrameDelay(std::int32_t ms)
 * \brief No frame is shown for less than this, clamped to 10..32700 ms.
 */

/**
 * \fn void anigif::ucAniGIF::setSteppedDelay(std::int32_t ms)
 * \brief Every frame is shown this long instead of its own delay; 0 (or less) is off,
 * 1..9 is raised to 10. Saved settings restore both delays into these ranges.
 */

/**
 * \fn void anigif::ucAniGIF::setLoops(std::int32_t count)
 * \brief Passes through all frames before playback stops (its absolute value);
 * 0 loops forever. Counted from the next Stop or Restart.
 */

/**
 * \fn void anigif::ucAniGIF::setDelayAnimation(std::int32_t mode)
 * \brief How the next load decodes: 0 all frames first, then play; 1 frame 1
 * at once and the others 20 ms later, playing; 2 and 3 as 1 without playing.
 */

/**
 * \fn void anigif::ucAniGIF::setSolidBkgColor(std::int32_t color)
 * \brief The colour (0x00BBGGRR, or a system colour by its low byte with the top
 * bit set) that transparent parts are drawn over while SolidBkgColorUsed() is true.
 */

/**
 * \fn bool anigif::ucAniGIF::GetPalette(std::int32_t frameIndex, std::vector<std::int32_t>& paletteEntries)
 * \brief Copies a colour table (0x00RRGGBB entries): frameIndex 0 the global
 * table, 1..FrameCount() the frame's local table. \return false when there is none.
 */

/**
 * \fn bool anigif::ucAniGIF::SetPalette(std::int32_t frameIndex, std::span<const std::int32_t> paletteEntries)
 * \brief Replaces a colour table's entries by the first entries of the array
 * (shown from the next drawing). \return false when the table does not exist or
 * the array holds fewer entries than the table.
 */

/**
 * \fn bool anigif::ucAniGIF::CacheColorTables()
 * \brief Keeps a copy of every colour table for RestoreColorTables();
 * \return false while a copy is held already.
 */

/**
 * \fn std::optional<GifPicture> anigif::ucAniGIF::AnimatedGIF() const
 * \brief The frame shown, re-encoded as a one-frame GIF (GifPicture::encoded());
 * nothing without a GIF.
 */

/**
 * \fn void anigif::ucAniGIF::WriteProperties(PropertyBag& bag) const
 * \brief Saves the settings and the GIF's bytes (kept at design time) under
 * their keys; ReadProperties() restores them and loads the GIF.
 */

/**
 * \fn void anigif::ucAniGIF::Paint(Surface& target)
 * \brief The host's paint notice: draws the current frame into the cleared
 * 24-bit client area.
 */

/**
 * \class anigif::MemoryHost
 * \brief A ControlHost off screen: a 24-bit client area cleared to a background
 * colour before each paint, and timers on a virtual clock that moves only by
 * advance().
 */

/**
 * \class anigif::ControlHost
 * \brief Everything ucAniGIF asks of the window that embeds it; implement it to
 * put the control into another toolkit.
 */

/**
 * \class anigif::ControlEvents
 * \brief The control's eight events, one virtual each; override those you need
 * and pass the listener to ucAniGIF::setEventListener().
 */
