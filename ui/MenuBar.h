#pragma once

#include <QMenuBar>

class QActionEvent;

// The main window's menu bar: Qt's own, but it and its menus are deaf to
// the copies of the Alt key that a screen reader hands back. Qt's AT-SPI
// bridge holds every key back until the reader has seen it, and then sends
// the program a copy (not spontaneous, and made anew with no time); by
// then the key itself has gone through the bar already. So each Alt press
// and release reached the bar twice, and Alt tapped alone turned its
// keyboard mode on and at once off again whenever the release came before
// the press's copy; and the copy of the Alt held for Alt and a menu's letter
// reached the menu the letter had opened, which closes on Alt.
class MenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuBar(QWidget* parent);

    // Whether `event` is a copy of an Alt key handed back by a reader.
    static bool IsAltCopy(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;
};
