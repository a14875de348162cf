#pragma once
// The program's icon, drawn by scripts/make-assets: the window icon of every
// window and message box of the program, at each size a desktop asks for.

class QIcon;

namespace platform {

// Every size the desktop entry installs, the 32 x 32 window icon among them.
QIcon programIcon();

} // namespace platform
