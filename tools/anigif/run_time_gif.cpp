/*
 * Builds a control on a run-mode memory host of zero size with a white background and attaches the
 * two. Loads a file through the control and reports any load failure to err.
 */
#include "tools/anigif/run_time_gif.h"

#include "tools/anigif/gif_file.h"
#include "tools/printable_text.h"

namespace vexmoro {

RunTimeGif::RunTimeGif()
    : m_host(anigif::HostMode::Run, {0, 0}, anigif::kWhite)
    , m_control(m_host)
{
    m_host.attach(&m_control);
    m_control.setDelayAnimation(0);
}

bool RunTimeGif::load(const std::string& fileName, std::FILE* err)
{
    const anigif::LoadResult result = m_control.loadFile(fileName);
    if (!result)
        reportLoadFailure(fileName, result, err);
    return static_cast<bool>(result);
}

} // namespace vexmoro
