#pragma once

#include <QString>
#include <QWidget>

// What stands in the board's place while the game is paused: no cell can
// be seen through it. It takes the keyboard, so a screen reader hears its
// name (the pause, and why the game stands) as the focus reaches it; a
// click on it, Space or Enter continue the game.
class PauseCover : public QWidget {
    Q_OBJECT
public:
    static const QString PausedText;   // the cover's title
    static const QString ContinueText; // how to go on

    explicit PauseCover(QWidget* parent = nullptr);

    // The line under the title (a restored game says so); none when empty.
    // The name a screen reader hears is the title, the line and how to go
    // on.
    void SetLine(const QString& line);
    const QString& Line() const { return m_line; }

signals:
    void ContinueRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_line;
};
