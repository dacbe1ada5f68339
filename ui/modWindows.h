#pragma once

#include <QPolygon>
#include <QString>

class QMouseEvent;
class QWidget;

// The few things the program asks of the system beyond ordinary windows:
// shaping a window, moving it as if by its title bar, and the shell's open
// action.
namespace modWindows {

// Limits the window to the polygon (winding rule), in logical pixels. Clicks
// outside it reach whatever lies behind. Where the platform's mask only
// limits input (Wayland) the window also paints the outside transparent:
// see NeedsTransparentOutside.
void SetWindowPolygon(QWidget* window, const QPolygon& polygon);
bool NeedsTransparentOutside();

// Starts moving the window with the mouse, as a press on its title bar
// would. Call from the handler of that press; where the window system
// cannot do it (no window manager), the window follows the pointer, held
// where the press grabbed it, until the button is released.
void BeginWindowMove(QWidget* window, const QMouseEvent& press);

// Asks the shell to open a web page or a mail link. Only the program's own
// fixed texts are handed here.
bool ShellOpen(const QString& target);

} // namespace modWindows
