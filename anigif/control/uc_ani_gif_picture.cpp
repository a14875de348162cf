// ucAniGIF's AnimatedGIF: the picture of the frame shown, and the design-time
// assignment that loads a picture's GIF file.

#include "anigif/control/uc_ani_gif.h"

#include "anigif/render/draw_scale.h"
#include "anigif/encode/export_frame.h"

namespace anigif {

std::optional<GifPicture> ucAniGIF::AnimatedGIF() const
{
    if (m_currentFrame == 0)
        return std::nullopt;
    return ExportFrame(m_loaded, m_currentFrame);
}

void ucAniGIF::setAnimatedGIF(const std::optional<GifPicture>& picture)
{
    if (m_host.userMode())
        return;
    // The control takes exactly the bytes of the file the picture came from.
    if (!picture || !m_stream.assign(picture->encoded()))
        m_stream.release();
    const std::weak_ptr<const bool> life = m_life;
    if (LoadGifStream() > 0 && !life.expired()) {
        const StretchMode remembered = m_stretch;
        m_stretch = StretchMode::Natural;
        Resize();
        m_stretch = remembered;
        m_loaded.gif.metrics.scaleFactorX = 1;
        m_loaded.gif.metrics.scaleFactorY = 1;
    }
    if (life.expired())
        return;
    Refresh();
    sendPropertyChanged("AnimatedGIF");
}

} // namespace anigif
