/*
 * Lays a child widget over an AniGifWidget, drawn as a dashed outline with the widget's class
 * name. It is visible only while frameCount is 0. An event filter keeps it at the widget's size,
 * and the frameCountChanged signal switches its visibility.
 */
#include "library/designer/designer_placeholder.h"

#include <anigif/ani_gif_widget.h>

#include <QEvent>
#include <QPainter>

namespace anigif {

DesignerPlaceholder::DesignerPlaceholder(AniGifWidget* widget)
    : QWidget(widget)
    , m_widget(widget)
{
    setObjectName(QStringLiteral("designerPlaceholder"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->installEventFilter(this);
    connect(widget, &AniGifWidget::frameCountChanged, this, &DesignerPlaceholder::follow);
    // Applies the widget's state at construction, before any signal arrives.
    follow(widget->frameCount());
}

void DesignerPlaceholder::follow(int frameCount)
{
    setGeometry(m_widget->rect());
    // Later-created siblings would otherwise cover it.
    raise(); // over the control's own drawing
    setVisible(frameCount == 0);
}

bool DesignerPlaceholder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::Resize)
        setGeometry(m_widget->rect());
    // The base result is passed on, so the resize still reaches the widget.
    return QWidget::eventFilter(watched, event);
}

void DesignerPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
    // With a 1px pen, drawRect covers width+1 pixels. For a 120x90 widget, drawing 0,0 to 119,89
    // keeps all four edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::fromLatin1(m_widget->metaObject()->className()));
}

} // namespace anigif
