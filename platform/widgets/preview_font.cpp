/*
 * Chooses the preview font by measured advances, not by what a font claims: the system fixed-pitch
 * font when every given character advances alike, else the first listed family that is installed
 * and passes, else the system font again.
 */
#include "platform/widgets/preview_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>

namespace platform {

bool sameAdvance(const QFont& font, const QString& characters)
{
    const QFontMetricsF metrics(font);
    const qreal first = metrics.horizontalAdvance(characters.front());
    for (const QChar c : characters)
        if (metrics.horizontalAdvance(c) != first)
            return false;
    return true;
}

QFont previewFont(const QString& characters)
{
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (sameAdvance(system, characters))
        return system;
    // fonts-dejavu-core is installed by scripts/setup; the others where present.
    for (const char* family : {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "FreeMono"}) {
        QFont candidate = system;
        candidate.setFamily(QString::fromLatin1(family));
        // QFontInfo names the family actually matched, so a listed family that is absent and
        // replaced by another is skipped.
        if (QFontInfo(candidate).family() == candidate.family() && sameAdvance(candidate, characters))
            return candidate;
    }
    return system;
}

} // namespace platform
