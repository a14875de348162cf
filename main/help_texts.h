#pragma once
// The texts of the About and Help boxes. The contact values are placeholders
// until the real ones are chosen.

#include <QString>

namespace vexmoro {

inline constexpr const char* kAuthorQq = "10000";
inline constexpr const char* kAuthorEmail = "vexmoro@example.com";
inline constexpr const char* kAuthorWebPage = "https://example.com/vexmoro";

// One line: the author and the two contacts.
QString aboutText();
// The sixteen lines of Label6's Tag, joined by CR LF, none after the last.
QString helpText();

} // namespace vexmoro
