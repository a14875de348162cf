#pragma once
// The pictures of the frames shown since what a frame looks like last
// changed, kept within a byte budget, so that a frame shown again is not
// drawn again and the scene graph can keep its texture. The pictures are
// implicitly shared QImages: the cache holds one reference of each.

#include <QImage>

#include <cstdint>
#include <vector>

namespace anigif {

class FrameCache {
public:
    explicit FrameCache(std::int64_t byteBudget)
        : m_budget(byteBudget)
    {
    }

    // Frame k's picture (k from 1), or a null image when it is not kept.
    QImage find(int k) const;
    // Keeps picture as frame k's unless one is kept already or it would
    // pass the budget (frames past it are drawn each time); whether it did.
    bool keep(int k, const QImage& picture);
    // Drops every picture: what the frames look like changed.
    void clear();
    // Changes with every clear, so that textures made from the pictures can
    // tell they are out of date.
    std::uint64_t look() const noexcept { return m_look; }

private:
    std::int64_t m_budget;
    std::int64_t m_bytes = 0;
    std::uint64_t m_look = 0;
    std::vector<QImage> m_pictures; // index k - 1
};

} // namespace anigif
