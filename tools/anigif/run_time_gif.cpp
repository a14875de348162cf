#include "tools/anigif/run_time_gif.h"

#include "tools/anigif/gif_file.h"
#include "tools/printable_text.h"

namespace vexmoro {

RunTimeGif::RunTimeGif() : m_host(true, {0, 0}, anigif::kWhite), m_control(m_host)
{
    m_host.attach(&m_control);
    m_control.setDelayAnimation(0);
}

bool RunTimeGif::load(const std::string& fileName, std::FILE* err)
{
    if (m_control.LoadAnimatedGIF_File(fileName))
        return true;
    // Read and parsed again only to say why: a second copy of the bytes on
    // every successful load would cost as much as decoding a flat GIF.
    const std::optional<anigif::ParsedGif> gif = parseGifFile(fileName, err);
    if (gif && fitsSurfaceBudget(fileName, *gif, 0, err))
        std::fprintf(err, "anigif: %s: the GIF does not load\n", printable(fileName).c_str());
    return false;
}

} // namespace vexmoro
