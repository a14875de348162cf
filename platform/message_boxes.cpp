#include "platform/message_boxes.h"

#include <QMessageBox>

namespace platform {

void QtMessageBoxes::show(QWidget* parent, const QString& title, const QString& text)
{
    // Qt breaks lines at LF only; a CR would show as a stray glyph.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, title, shown, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace platform
