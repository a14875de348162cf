#include "main/hover_help.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace vexmoro {

HoverHelp::HoverHelp(QLabel* line, QObject* parent)
    : QObject(parent)
    , m_line(line)
{
}

void HoverHelp::add(QWidget* area, const QString& text)
{
    // Qt sends moves without a pressed button only to widgets that track the mouse.
    area->setMouseTracking(true);
    area->installEventFilter(this);
    m_texts.insert(area, text);
    // What the mouse shows, a screen reader reads.
    area->setAccessibleDescription(text);
}

bool HoverHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto it = m_texts.constFind(watched);
        if (it != m_texts.constEnd() && m_line->text() != *it)
            m_line->setText(*it);
    }
    return false;
}

} // namespace vexmoro
