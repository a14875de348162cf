#pragma once
// Form1, the main window: the picture box with the picture being converted,
// the character-art preview, the panels of commands and box-size settings, the
// status line and the menu bar. Every control is owned by its parent widget;
// the window keeps its three box cursors for its whole life.

#include "charart/box_cursor.h"
#include "core/time/scheduler.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;

namespace platform {
class FileDialogs;
class MessageBoxes;
} // namespace platform

namespace vexmoro {

class PictureBox;

// Every character the preview can hold: the space and the ramps' characters.
QString previewCharacters();

// What the window is given by the program (or by a test).
struct Form1Services {
    core::Scheduler& scheduler;
    platform::MessageBoxes& messages;
    platform::FileDialogs& dialogs;
    // Shows the popup window, modeless and on its own, so that it outlives a
    // closed main window. Empty: there is no popup to show.
    std::function<void()> showPopup;
};

class Form1 final : public QMainWindow {
public:
    // programFolder is the folder of the executable (App.Path).
    Form1(Form1Services services, const QString& programFolder);
    ~Form1() override;

    // The start-up: shows the window, loads "1.jpg" from the program's folder,
    // or opens pictureFile as Open would when one is named (the command line),
    // fits the window to it and converts the first observation box.
    void Load(const QString& pictureFile = QString());

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildLayout();
    void buildMenus();

    void LoadPictureFile();
    // Open after its dialog: shared by the menu, a dropped file and the command line.
    void openPicture(const QString& fileName);
    void FitWindow();
    void ConvertBox(const charart::Box& box, std::int32_t step);
    void convertAndAdvance(charart::BoxCursor& cursor);
    void showMessage(const QString& title, const QString& text);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Menu_open_Click();
    void Menu_Save_Click();
    void guanca_Click();
    void close_Click();
    void Menu_About_Click();
    void Menu_hlep_Click();
    void Timer2_Timer();

    Form1Services m_services;
    QString m_programFolder;

    PictureBox* m_Picture1 = nullptr;
    QPlainTextEdit* m_Text1 = nullptr;
    QLineEdit* m_Text2 = nullptr;
    QLineEdit* m_Text3 = nullptr;
    QLineEdit* m_Text4 = nullptr;
    QLabel* m_Label7 = nullptr;
    QLabel* m_Label8 = nullptr;
    QLabel* m_Label9 = nullptr;
    QGroupBox* m_Frame1 = nullptr;
    QGroupBox* m_Frame2 = nullptr;
    QScrollBar* m_HScroll2 = nullptr;

    // Each caller of the convert-and-advance sequence walks its own boxes.
    charart::BoxCursor m_loadCursor;
    charart::BoxCursor m_command2Cursor;
    charart::BoxCursor m_command4Cursor;

    std::optional<core::TimerId> m_Timer2;
    // A dropped file opens once the drop is over, so its messages do not hold
    // up the program it was dragged from.
    std::optional<core::TimerId> m_dropTimer;
    // The window's frame is known only once the window is on the screen; a fit
    // asked for before then waits for it.
    bool m_fitPending = false;
};

} // namespace vexmoro
