// ucAniGIF's palette access: reading and replacing colour tables, and the
// copy they can be restored from.

#include "anigif/control/uc_ani_gif_p.h"

#include "anigif/render/draw_frame.h"

#include <algorithm>

namespace anigif {
namespace {

// Pauses a playing animation for the length of a palette call and resumes it
// afterwards, re-armed for the full time of the current frame.
class PlaybackPause {
public:
    explicit PlaybackPause(ucAniGIF& control)
        : m_control(control)
        , m_wasPlaying(control.Action() == static_cast<std::int32_t>(PlayState::Playing))
    {
        if (m_wasPlaying)
            m_control.setAction(ActionCommand::Pause);
    }
    ~PlaybackPause()
    {
        if (m_wasPlaying)
            m_control.setAction(ActionCommand::Play);
    }
    PlaybackPause(const PlaybackPause&) = delete;
    PlaybackPause& operator=(const PlaybackPause&) = delete;
    bool wasPlaying() const noexcept { return m_wasPlaying; }

private:
    ucAniGIF& m_control;
    bool m_wasPlaying;
};

} // namespace

std::int32_t ucAniGIF::paletteTable(std::int32_t frameIndex) const noexcept
{
    const ParsedGif& gif = d->m_loaded.gif;
    const std::int32_t t = frameIndex == 0                         ? 0
                           : frameIndex > gif.frameCount()         ? -1
                           : gif.frame(frameIndex).colorTable == 0 ? -1
                                                                   : gif.frame(frameIndex).colorTable;
    // A global table the file does not have holds no colours: there is nothing to give or take.
    return t >= 0 && t < gif.colorTables.tableCount() && gif.colorTables.entryCount(t) > 0 ? t : -1;
}

bool ucAniGIF::GetPalette(std::int32_t frameIndex, std::vector<std::int32_t>& paletteEntries)
{
    if (d->m_currentFrame == 0 || frameIndex < 0)
        return false;
    const PlaybackPause pause(*this);
    const std::int32_t t = paletteTable(frameIndex);
    if (t < 0)
        return false;
    const auto table = d->m_loaded.gif.colorTables.table(t);
    paletteEntries.assign(table.begin(), table.begin() + table[256]);
    return true;
}

bool ucAniGIF::SetPalette(std::int32_t frameIndex, std::span<const std::int32_t> paletteEntries)
{
    if (d->m_currentFrame == 0 || paletteEntries.empty() || frameIndex < 0)
        return false;
    bool replaced = false;
    {
        const PlaybackPause pause(*this);
        const std::int32_t t = paletteTable(frameIndex);
        ColorTables& tables = d->m_loaded.gif.colorTables;
        if (t >= 0 && paletteEntries.size() >= static_cast<std::size_t>(tables.entryCount(t))) {
            writeDeferredFrame(d->m_loaded); // it keeps the colours it was shown with
            const auto n = static_cast<std::size_t>(tables.entryCount(t));
            std::copy_n(paletteEntries.begin(), n,
                        tables.entries.begin() + static_cast<std::ptrdiff_t>(t) * kColorTableSlots);
            replaced = true;
        }
        if (pause.wasPlaying())
            return replaced;
    }
    Refresh();
    return replaced;
}

bool ucAniGIF::CacheColorTables()
{
    if (d->m_colorTableCache)
        return false;
    d->m_colorTableCache = d->m_loaded.gif.colorTables;
    return true;
}

bool ucAniGIF::RestoreColorTables(bool releaseCache)
{
    if (!d->m_colorTableCache)
        return false;
    writeDeferredFrame(d->m_loaded);
    d->m_loaded.gif.colorTables = *d->m_colorTableCache;
    // The next frame drawn applies its table afresh.
    d->m_loaded.gif.colorTables.currentTable = -1;
    if (releaseCache)
        d->m_colorTableCache.reset();
    return true;
}

} // namespace anigif
