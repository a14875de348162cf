/*
 * Frame pictures sit at index k - 1 of a vector that grows to reach k, and their bytes are summed
 * against the budget. clear resets both and moves the look on.
 */
#include "quick/frame_cache.h"

namespace anigif {

QImage FrameCache::find(int k) const
{
    if (k < 1 || static_cast<std::size_t>(k) > m_pictures.size())
        return {};
    return m_pictures[static_cast<std::size_t>(k) - 1];
}

bool FrameCache::keep(int k, const QImage& picture)
{
    if (k < 1 || picture.isNull() || !find(k).isNull() || m_bytes + picture.sizeInBytes() > m_budget)
        return false;
    if (static_cast<std::size_t>(k) > m_pictures.size())
        m_pictures.resize(static_cast<std::size_t>(k));
    m_pictures[static_cast<std::size_t>(k) - 1] = picture;
    m_bytes += picture.sizeInBytes();
    return true;
}

void FrameCache::clear()
{
    m_pictures.clear();
    m_bytes = 0;
    ++m_look;
}

} // namespace anigif
