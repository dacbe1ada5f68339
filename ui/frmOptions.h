#pragma once

#include "OptionsOwner.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

// The board-size dialog: width and height, each 3..16. Accepting stores
// the size and starts a new game at once.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(OptionsOwner& owner);

    void cmdOK_Click();
    void cmdCancel_Click();

    QGroupBox* fraFieldSize = nullptr;
    QLineEdit* txtFieldWidth = nullptr;
    QLineEdit* txtFieldHeight = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    static const QString WidthMessage;
    static const QString HeightMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowError(const QString& text);
    // After an error: the wrong value selected in its box, to be typed anew.
    void Retype(QLineEdit* box);
    // Drops every character but the digits from an edit of the width box,
    // then cuts what the edit brought to fit two digits.
    void KeepDigits(const QString& text);
    static constexpr int MaxDigits = 2;
    // The most a paste can bring into the width box before it is filtered.
    static constexpr int PasteRoom = 1000;

    OptionsOwner& m_owner;
};
