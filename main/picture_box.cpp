/*
 * Shows a picture in a one-pixel frame and keeps a surface image that starts as the picture and
 * collects drawn outlines. setPicture stores the picture as RGB32, fits the widget to it and calls
 * Cls, which rebuilds the surface at the inner size; paintEvent draws the frame, then the surface.
 */
#include "main/picture_box.h"

#include <QPainter>

#include <algorithm>

namespace vexmoro {
namespace {

constexpr int kBorder = 1;

} // namespace

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
{
    Cls();
}

void PictureBox::setPicture(const QImage& picture)
{
    // RGB32 lets Cls share the picture as the surface when the sizes match.
    m_picture = picture.isNull() || picture.format() == QImage::Format_RGB32
                    ? picture
                    : picture.convertToFormat(QImage::Format_RGB32);
    if (!m_picture.isNull())
        resize(m_picture.width() + 2 * kBorder, m_picture.height() + 2 * kBorder);
    // A hidden widget gets its resize event only when shown; the surface must
    // follow now.
    Cls();
}

void PictureBox::Cls()
{
    const QSize size(std::max(scaleWidth(), 0), std::max(scaleHeight(), 0));
    if (m_picture.size() == size) {
        m_surface = m_picture; // shared until the first drawing
    } else {
        // Otherwise the picture sits top-left on the background, cropped or padded: no picture in
        // a 334 x 318 box gives 332 x 316 of background.
        m_surface = QImage(size, QImage::Format_RGB32);
        m_surface.fill(background());
        QPainter painter(&m_surface);
        painter.drawImage(0, 0, m_picture);
    }
    update();
}

QRgb PictureBox::background() const
{
    return palette().color(QPalette::Base).rgb();
}

void PictureBox::drawBoxOutline(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, QRgb colour)
{
    // 64 bits: a box may reach far past the surface, up to the ends of the 32-bit range.
    const std::int64_t left = std::min(x0, x1), right = std::max(x0, x1);
    const std::int64_t top = std::min(y0, y1), bottom = std::max(y0, y1);
    const std::int64_t w = m_surface.width(), h = m_surface.height();
    const auto set = [&](std::int64_t x, std::int64_t y) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            m_surface.setPixel(static_cast<int>(x), static_cast<int>(y), colour);
    };
    // The clamped bounds cap the loop at the surface width, even for a box spanning all 32-bit
    // values.
    for (std::int64_t x = std::max<std::int64_t>(left, 0); x <= std::min(right, w - 1); ++x) {
        set(x, top);
        set(x, bottom);
    }
    for (std::int64_t y = std::max<std::int64_t>(top, 0); y <= std::min(bottom, h - 1); ++y) {
        set(left, y);
        set(right, y);
    }
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.drawImage(kBorder, kBorder, m_surface);
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    // Resizes that keep the inner size keep the outlines.
    if (m_surface.size() != QSize(scaleWidth(), scaleHeight()))
        Cls();
}

} // namespace vexmoro
