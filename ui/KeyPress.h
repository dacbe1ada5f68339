#pragma once

#include <QKeyEvent>

namespace KeyPress {
// The keys that press a focused button: Space, Return and the keypad's
// Enter, with no modifier.
inline bool Presses(const QKeyEvent& event) {
    const auto key = event.key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace KeyPress
