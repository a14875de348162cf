#pragma once
// The font of the character-art preview: the art lines up only where every
// character it can hold has the same advance, whatever a font calls itself.

#include <QFont>

class QString;

namespace platform {

// True when every character of `characters` has the same advance in `font`.
bool sameAdvance(const QFont& font, const QString& characters);

// The first font, of the system's fixed-pitch font and a list of monospaced
// families Debian ships, in which every character of `characters` has the same
// advance; the system's fixed-pitch font when none qualifies.
QFont previewFont(const QString& characters);

} // namespace platform
