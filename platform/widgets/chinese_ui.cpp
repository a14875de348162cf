/*
 * Sets the application up for Chinese: the Chinese locale as Qt's default, the font the layouts
 * are sized for, and Qt's own Chinese translations.
 */
#include "platform/widgets/chinese_ui.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace platform {

QFont designedFont()
{
    return QFont(QStringLiteral("AR PL UMing CN"), 9);
}

bool installQtChineseTranslations(QCoreApplication& app)
{
    // The unique_ptr owns the translator until the load succeeds, so a failed load frees it; after
    // that, app becomes its Qt parent and release hands ownership over.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
}

void setUpChineseUi(QApplication& app)
{
    // What Qt words by the program's locale (the file dialog's file types)
    // is Chinese too.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QApplication::setFont(designedFont());
    installQtChineseTranslations(app);
}

} // namespace platform
