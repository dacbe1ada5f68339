#pragma once

#include "PictureCache.h"

#include <QDialog>

class ArtLabel;
class ClickLabel;
class QLabel;

// The About window: a frameless trapezoid with the title, the version and
// two links. It moves by its painted title bar and closes by its painted
// close mark or its picture button.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner);

    // Mouse zones, X and Y in twips from the window's top-left corner.
    // A press of button (1 left) that starts moving the window.
    static bool StartsMove(int button, int X, int Y);
    // A release of any button that closes the window.
    static bool ClosesOnRelease(int X, int Y);

    // The texts handed to the shell.
    static QString WebPage();
    static QString MailLink();

    // Keeps the shadow's text equal to the title's.
    void SetTitle(const QString& text);

    QLabel* lblTitle = nullptr;
    QLabel* lblTitleShadow = nullptr;
    ClickLabel* lblHTTP = nullptr;
    ClickLabel* lblCopyright = nullptr;
    ArtLabel* imgOK = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PictureCache m_background;
};
