#pragma once
// Picture1: a picture box that sizes itself to its picture inside a one-pixel
// border and keeps a persistent surface, the picture plus whatever was drawn
// on it since the last Cls. Conversion reads its pixels from that surface.

#include <QImage>
#include <QWidget>

#include <cstdint>

namespace vexmoro {

class PictureBox final : public QWidget {
public:
    explicit PictureBox(QWidget* parent);

    // A null image is the empty picture, which leaves the box's size alone.
    void setPicture(const QImage& picture);
    // The surface inside the border, in pixels (the picture's size after setPicture).
    int scaleWidth() const { return width() - 2; }
    int scaleHeight() const { return height() - 2; }
    // Wipes every drawing and leaves the picture.
    void Cls();
    // The one-pixel outline of the rectangle with corners (x0, y0) and (x1, y1),
    // both included, on the surface; what falls outside it is dropped.
    void drawBoxOutline(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, QRgb colour);
    // The system window colour that shows where there is no picture, and
    // through the transparent parts of one.
    QRgb background() const;
    // Format_RGB32, scaleWidth() x scaleHeight().
    const QImage& surface() const { return m_surface; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture;
    QImage m_surface;
};

} // namespace vexmoro
