#include "platform/widgets/message_boxes.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace platform {

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& title, const QString& text,
                                            MessageIcon icon)
{
    // Qt breaks lines at LF only; a CR would show as a stray glyph.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QMessageBox::Icon qtIcon = icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon;
    auto box = std::make_unique<QMessageBox>(qtIcon, title, shown, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    // Qt sizes a box by its text and leaves only 50 pixels beside the title,
    // less than a window manager's buttons take. A spacer across the grid is
    // the one minimum width the box keeps when it sizes itself on showing.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int width = box->fontMetrics().horizontalAdvance(title) + kTitleBarRoom;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    return box;
}

void QtMessageBoxes::show(QWidget* parent, const QString& title, const QString& text)
{
    makeMessageBox(parent, title, text, MessageIcon::None)->exec();
}

void QtMessageBoxes::showCritical(QWidget* parent, const QString& title, const QString& text)
{
    makeMessageBox(parent, title, text, MessageIcon::Critical)->exec();
}

} // namespace platform
