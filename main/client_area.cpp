/*
 * Paints the window's surface in layers: the palette's window colour, then the background picture
 * from the top left corner, then every line given to addLine on top of both.
 */
#include "main/client_area.h"

#include <QPainter>

namespace vexmoro {

ClientArea::ClientArea(const QPixmap& background, QWidget* parent)
    : QWidget(parent)
    , m_background(background)
{
}

void ClientArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Filling first covers whatever part of the widget a smaller background picture leaves bare.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.drawPixmap(0, 0, m_background);
    painter.setPen(palette().color(QPalette::WindowText));
    // Drawn last, in the palette's text colour, so the lines show over the picture.
    for (const QLine& line : m_lines)
        painter.drawLine(line);
}

} // namespace vexmoro
