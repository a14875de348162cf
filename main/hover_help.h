#pragma once
// The hover help: moving the mouse over a control that has a help text puts
// the text into the help line, and it stays there until the mouse moves over
// another control that has one. The help line is owned by the window.

#include <QHash>
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace vexmoro {

class HoverHelp final : public QObject {
public:
    HoverHelp(QLabel* line, QObject* parent);
    // Mouse moves over area (and not over a child control) show text; it is
    // the area's accessible description too.
    void add(QWidget* area, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_line;
    QHash<const QObject*, QString> m_texts;
};

} // namespace vexmoro
