#pragma once

// The screen-reader interfaces of the program's own controls: the main
// window as a frame, the board as a table of cells, the counters as
// labels and the pictures as graphics. Installed once; every control that
// needs it calls this from its constructor.
namespace AccessibleFactory {
void Install();
}
