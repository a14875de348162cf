#include "platform/widgets/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace platform {

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "(*.TXT)|*.txt" already shows its patterns: Qt reads them from the
        // brackets and matches file names without regard to case.
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        if (description.endsWith(shown, Qt::CaseInsensitive))
            entries << description;
        else
            entries << QStringLiteral("%1 %2").arg(description, shown);
    }
    return entries.join(QStringLiteral(";;"));
}

QString QtFileDialogs::openFileName(QWidget* parent, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), qtFileFilter(filter));
}

QString QtFileDialogs::saveFileName(QWidget* parent, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, QString(), QString(), qtFileFilter(filter));
}

} // namespace platform
