#pragma once
// The window's own surface under its controls: the background picture from
// the top left corner and the lines of the status line.

#include <QPixmap>
#include <QWidget>

#include <vector>

namespace vexmoro {

class ClientArea final : public QWidget {
public:
    ClientArea(const QPixmap& background, QWidget* parent);
    void addLine(const QLine& line) { m_lines.push_back(line); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_background;
    std::vector<QLine> m_lines;
};

} // namespace vexmoro
