#pragma once

class QString;
class QWidget;

// Says a short text to a screen reader now: a result that changes nothing
// a reader would hear of itself (a key refused, a name stored, a game
// begun anew). Qt 6.4's bridge drops alerts and sends a name change as the
// object rather than its text, so the text goes as a focus event on a new
// line (SpokenLine) inside the widget that has the keyboard; readers stay
// silent on a focus event for the object they already stand on, so every
// text is a new line. The last line stays until the next one is said.
// Nothing happens while no reader listens.
namespace Speaker {
void Say(QWidget* where, const QString& text);
// Says text and has the system beep: a key that does nothing here.
void Refuse(QWidget* where, const QString& text);
} // namespace Speaker
