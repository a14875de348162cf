#pragma once
// Modal message boxes with an OK button only, the windows' one way to tell the
// user something. Tests put a recorder in place of the Qt boxes.

#include <QString>

class QWidget;

namespace platform {

enum class MessageIcon { None, Critical };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Returns when the user has closed the box. Lines of text end in CR LF.
    virtual void show(QWidget* parent, const QString& title, const QString& text) = 0;
    // The same with the critical-error icon.
    virtual void showCritical(QWidget* parent, const QString& title, const QString& text) = 0;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    void show(QWidget* parent, const QString& title, const QString& text) override;
    void showCritical(QWidget* parent, const QString& title, const QString& text) override;
};

} // namespace platform
