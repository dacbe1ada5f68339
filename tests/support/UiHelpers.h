#pragma once

#include <QImage>
#include <QString>

#include <source_location>

class frmMain;
class QWidget;

// The picture shown on cell (x, y) of the main window's board surface, in
// device pixels.
QImage CellShot(frmMain& w, int x, int y);
// Whether a cell shows exactly the artwork of picture k.
bool ShowsPicture(frmMain& w, int x, int y, int k);
// Left, right or middle click (button 1, 2, 4) at a cell's centre.
void ClickCell(frmMain& w, int x, int y, int button = 1);
// Types text into a widget key by key, as a keyboard would; any language.
void TypeText(QWidget* target, const QString& text);
// Shows a window and waits until it can be drawn and take input; a window
// that is never shown or never becomes active fails the running test, at
// the caller's line, and the answer is false.
bool ShowAndWait(QWidget& w, std::source_location caller = std::source_location::current());
// Waits until every hint worker of the process has ended, then delivers what
// they posted; false if they did not end within 10 s.
bool WaitForHintWorkers();
