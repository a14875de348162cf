#include "quick/frame_node.h"

#include <QImage>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

namespace anigif {

FrameNode::FrameNode(QQuickWindow& window)
    : m_window(window)
    , m_image(window.createImageNode())
{
    // The textures are this node's, shared between the frames that show them.
    m_image->setOwnsTexture(false);
    // A GIF's pixels stay sharp when scaled.
    m_image->setFiltering(QSGTexture::Nearest);
    // Kept as a member so that it goes before the textures it shows.
    m_image->setFlag(OwnedByParent, false);
    appendChildNode(m_image.get());
}

FrameNode::~FrameNode()
{
    removeChildNode(m_image.get());
    m_image.reset();
}

void FrameNode::show(const QImage& picture, Keeping keeping, std::uint64_t look)
{
    const qint64 key = picture.cacheKey();
    if (look == m_look && key == m_shownKey)
        return;
    QSGTexture* texture = nullptr;
    if (const auto kept = m_kept.find(key); look == m_look && kept != m_kept.end())
        texture = kept->second.get();
    std::unique_ptr<QSGTexture> made;
    if (!texture) {
        made.reset(m_window.createTextureFromImage(picture));
        texture = made.get();
    }
    m_image->setTexture(texture);
    m_shownKey = key;
    // Only once no longer shown may the earlier textures go.
    if (look != m_look) {
        m_kept.clear();
        m_look = look;
    }
    m_passing.reset();
    if (made)
        (keeping == Keeping::Keep ? m_kept[key] : m_passing) = std::move(made);
}

void FrameNode::place(const QRectF& target, const QRectF& source)
{
    m_image->setRect(target);
    m_image->setSourceRect(source);
}

} // namespace anigif
