#pragma once

#include "MessageBoxCloser.h"
#include "TempDir.h"
#include "frmMain.h"

#include <QAccessible>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

class QPlatformAccessibility;

// The widget tests' main window: shown and active before the test runs, with
// its score file in a folder of its own and every message box closed as it
// opens.
class MainWindowTest : public testing::Test {
protected:
    MainWindowTest();
    // A new game of that size, as Ctrl+N starts it.
    void NewGame(int width, int height);
    // A key to what has the focus in the main window, as a keyboard sends
    // it (the window's own focus, so that it does not matter whether a
    // window system has made it the active one yet).
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Moves the shown cursor to a cell with the arrows.
    void WalkTo(int x, int y);
    // Waits for a hint's answer to arrive and be shown.
    void WaitForHint();

    TempDir dir;
    MessageBoxCloser boxes;
    frmMain w;
};

// What a screen reader is told, through Qt's own accessibility interfaces
// (the same on every platform's bridge): focus events and name changes,
// while the recorder lives. Events reach a reader only while the
// platform's accessibility is active, as it is when a reader runs; the
// recorder makes it so.
class HeardRecorder {
public:
    struct Heard {
        QAccessible::Event type;
        QString name;
        QAccessible::Id id;
    };

    HeardRecorder();
    ~HeardRecorder();
    HeardRecorder(const HeardRecorder&) = delete;
    HeardRecorder& operator=(const HeardRecorder&) = delete;

    bool Active() const { return m_platform != nullptr; }
    // The names the focus went to since the last call.
    std::vector<QString> Focused();

    std::vector<Heard> heard;

private:
    static void Record(QAccessibleEvent* e);
    QPlatformAccessibility* m_platform;
};
