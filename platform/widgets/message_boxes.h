#pragma once
// Modal message boxes with an OK button only, the windows' one way to tell the
// user something. Tests put a recorder in place of the Qt boxes.

#include <QString>

#include <memory>

class QMessageBox;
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

// The box QtMessageBoxes shows, made but not yet shown. It is at least as wide
// as its title plus the room a window manager takes beside it for the frame's
// icon and buttons, so a short text does not cost the title.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& title, const QString& text,
                                            MessageIcon icon = MessageIcon::None);

// Width of a title bar beside its title text.
inline constexpr int kTitleBarRoom = 120;

} // namespace platform
