#include "platform/message_boxes.h"

#include <QMessageBox>

namespace platform {
namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    // Qt breaks lines at LF only; a CR would show as a stray glyph.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, title, shown, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void QtMessageBoxes::show(QWidget* parent, const QString& title, const QString& text)
{
    showBox(parent, QMessageBox::NoIcon, title, text);
}

void QtMessageBoxes::showCritical(QWidget* parent, const QString& title, const QString& text)
{
    showBox(parent, QMessageBox::Critical, title, text);
}

} // namespace platform
