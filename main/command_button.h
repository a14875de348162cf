#pragma once
// A push button whose caption wraps onto further lines when it is wider than
// the button, as the buttons of the designed layout do; Qt's own button would
// cut it off.

#include <QPushButton>

namespace vexmoro {

class CommandButton final : public QPushButton {
public:
    CommandButton(const QString& caption, QWidget* parent)
        : QPushButton(caption, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vexmoro
