// ucAniGIF's AnimatedGIF: the picture of the frame shown, and the design-time
// assignment that loads a picture's GIF file.

#include "anigif/control/uc_ani_gif_p.h"

#include "anigif/encode/export_frame.h"
#include "anigif/render/draw_scale.h"

namespace anigif {

std::optional<GifPicture> ucAniGIF::AnimatedGIF() const
{
    if (d->m_currentFrame == 0)
        return std::nullopt;
    return ExportFrame(d->m_loaded, d->m_currentFrame);
}

void ucAniGIF::setAnimatedGIF(const std::optional<GifPicture>& picture)
{
    if (d->m_host.userMode())
        return;
    // The control takes exactly the bytes of the file the picture came from.
    if (!picture || !d->m_stream.assign(picture->encoded()))
        d->m_stream.release();
    const std::weak_ptr<const bool> life = d->m_life;
    if (LoadGifStream() > 0 && !life.expired()) {
        const StretchMode remembered = d->m_stretch;
        d->m_stretch = StretchMode::Natural;
        Resize();
        d->m_stretch = remembered;
        d->m_loaded.gif.metrics.scaleFactorX = 1;
        d->m_loaded.gif.metrics.scaleFactorY = 1;
    }
    if (life.expired())
        return;
    Refresh();
    sendPropertyChanged("AnimatedGIF");
}

} // namespace anigif
