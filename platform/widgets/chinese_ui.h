#pragma once
// The program's windows as they were designed: every control in a 9-point
// CJK font (12 pixels at 96 dpi), and Qt's own dialogs and buttons in Chinese.

#include <QFont>

class QApplication;
class QCoreApplication;

namespace platform {

// The font the designed sizes fit: CJK characters 12 pixels wide and high at
// 96 dpi, half-width characters 6 pixels, like the 9-point Song face the
// layout was drawn with. fonts-arphic-uming is installed by scripts/setup.
QFont designedFont();

// Installs Qt's Chinese translations (Debian's qt6-translations-l10n) into
// app, whatever the system's language: the windows are Chinese. False when
// they are not installed; the standard texts then stay English.
bool installQtChineseTranslations(QCoreApplication& app);

// Both of the above and the Chinese locale as the program's default, once,
// before the first window is made.
void setUpChineseUi(QApplication& app);

} // namespace platform
