#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

// Closes every message box that opens while it lives, as a player pressing
// OK would (a box that asks gets its safe answer, the Escape button), and
// remembers what each one said.
class MessageBoxCloser : public QObject {
    Q_OBJECT
public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    MessageBoxCloser();
    std::vector<Seen> seen;
    // Called while each box is open, before it is closed; it may answer the
    // box itself.
    std::function<void()> whileOpen;

private:
    void Poll();
    QTimer m_timer;
};
