#pragma once
// The item's node in the scene graph: the picture shown, in an image node,
// and the textures of the pictures the item keeps (FrameCache), so that a
// frame shown again only switches textures. Made, used and deleted on the
// render thread, its textures with it.

#include <QRectF>
#include <QSGNode>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <unordered_map>

class QImage;
class QQuickWindow;
class QSGImageNode;
class QSGTexture;

namespace anigif {

// Whether a picture comes back: its texture is worth keeping.
enum class Keeping { Keep, Pass };

class FrameNode final : public QSGNode {
public:
    explicit FrameNode(QQuickWindow& window);
    ~FrameNode() override;

    // Shows picture, made a texture unless it is the one shown or a kept
    // one of the same look; the textures of another look go.
    void show(const QImage& picture, Keeping keeping, std::uint64_t look);
    // Where in the item (target) which part of the picture (source) shows.
    void place(const QRectF& target, const QRectF& source);

private:
    QQuickWindow& m_window;
    std::unique_ptr<QSGImageNode> m_image;
    std::unordered_map<qint64, std::unique_ptr<QSGTexture>> m_kept; // by the picture's cacheKey
    std::unique_ptr<QSGTexture> m_passing;
    std::uint64_t m_look = 0;
    qint64 m_shownKey = 0;
};

} // namespace anigif
