#include "frmOptions.h"

#include "AccessibleFactory.h"
#include "BoardSizeSettings.h"
#include "Looks.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using Looks::Px;

const QString frmOptions::WidthMessage =
    QStringLiteral("Инвалидный горизонтальный размер:   3<=X<=16");
const QString frmOptions::HeightMessage =
    QStringLiteral("Инвалидный вертикальный размер:   3<=X<=16");

namespace {
// The number in a size box, or -1 when it holds no whole number.
int SizeIn(const QLineEdit* box) {
    bool ok = false;
    const int n = box->text().toInt(&ok);
    return ok ? n : -1;
}

bool InRange(int n) {
    return n >= BoardSizeSettings::MinSize && n <= BoardSizeSettings::MaxSize;
}
} // namespace

frmOptions::frmOptions(OptionsOwner& owner)
    : QDialog(&owner.OwnerWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_owner(owner) {
    AccessibleFactory::Install(); // its boxes' text as a reader reads it
    setWindowTitle(QStringLiteral("На стройку :-)"));
    setFont(Looks::WindowFont());
    // The size given for the window, 3135 x 1905 twips, is its client
    // area, not its outer size: OK and Cancel end at 1785 twips, 120 (8
    // pixels) above its bottom, and no platform's title bar and borders
    // take 8 pixels, so an outer size of 1905 would cut the buttons off.
    setFixedSize(Px(3135), Px(1905));
    setModal(true);

    fraFieldSize = new QGroupBox(QStringLiteral("Размер поля"), this);
    fraFieldSize->setGeometry(Px(360), Px(120), Px(2415), Px(1215));
    auto* widthLabel = new QLabel(QStringLiteral("По горизонтали:"), fraFieldSize);
    widthLabel->setGeometry(Px(240), Px(360), Px(1455), Px(255));
    txtFieldWidth = new QLineEdit(fraFieldSize);
    txtFieldWidth->setGeometry(Px(1800), Px(345), Px(375), Px(285));
    auto* heightLabel = new QLabel(QStringLiteral("По вертикали:"), fraFieldSize);
    heightLabel->setGeometry(Px(240), Px(720), Px(1455), Px(255));
    txtFieldHeight = new QLineEdit(fraFieldSize);
    txtFieldHeight->setGeometry(Px(1800), Px(705), Px(375), Px(285));
    for (QLineEdit* box : {txtFieldWidth, txtFieldHeight})
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtFieldHeight->setMaxLength(MaxDigits);
    // The width box's limit is kept by KeepDigits, after the filter: the
    // box's own would cut a paste of "x1y2" to "x1" before the letters go.
    txtFieldWidth->setMaxLength(PasteRoom);
    txtFieldWidth->setAccessibleName(widthLabel->text());
    txtFieldHeight->setAccessibleName(heightLabel->text());
    widthLabel->setBuddy(txtFieldWidth);
    heightLabel->setBuddy(txtFieldHeight);
    txtFieldWidth->installEventFilter(this);
    // A paste or a drop that the key filter never sees (the context menu,
    // Shift+Insert, the mouse) brings in its digits only.
    connect(txtFieldWidth, &QLineEdit::textEdited, this, &frmOptions::KeepDigits);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(Px(480), Px(1440), Px(975), Px(345));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setGeometry(Px(1680), Px(1440), Px(975), Px(345));
    // A focused "Отмена" takes Enter, as a focused button does on Windows;
    // anywhere else Enter presses OK.
    cmdCancel->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);

    txtFieldWidth->setText(QString::number(owner.FieldWidth()));
    txtFieldHeight->setText(QString::number(owner.FieldHeight()));
    // The width box has the focus with its value selected, so that what is
    // typed replaces it (Backspace is no key of this box) and a screen
    // reader says the value as selected.
    txtFieldWidth->setFocus();
    txtFieldWidth->selectAll();

    Looks::CentreOn(this, owner.OwnerWindow());
}

namespace {
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
// The control characters that edit a box's text when typed: Backspace (8),
// Ctrl+V (22), Ctrl+X (24) and Ctrl+Z (26).
bool EditsText(QChar c) {
    return c == u'\b' || c == QChar(22) || c == QChar(24) || c == QChar(26);
}
} // namespace

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    // The width box takes digits only: every typed character but a digit
    // is dropped, the printable ones and those of Backspace, Ctrl+V, Ctrl+X
    // and Ctrl+Z. Keys that type no character, or one that changes no text,
    // pass: Delete (X11 gives it the text U+007F), the arrows, Home, End,
    // Ctrl+A (U+0001) and Ctrl+C, and Enter, Esc and Tab, which belong to
    // the dialog's buttons and focus.
    if (watched == txtFieldWidth && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace)
            return true;
        for (QChar c : key->text())
            if ((c.isPrint() && !IsDigit(c)) || EditsText(c))
                return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmOptions::KeepDigits(const QString& text) {
    QString digits;
    int cursor = txtFieldWidth->cursorPosition();
    for (int i = 0; i < text.size(); ++i) {
        if (IsDigit(text[i]))
            digits += text[i];
        else if (i < txtFieldWidth->cursorPosition())
            --cursor;
    }
    // Then cut to two, as the box's length limit would have cut what came
    // in: an edit leaves the cursor behind what it brought, and what stood
    // in the box before was two digits at most, so the excess lies just
    // before the cursor.
    if (const int excess = int(digits.size()) - MaxDigits; excess > 0) {
        digits.remove(cursor - excess, excess);
        cursor -= excess;
    }
    if (digits == text)
        return;
    txtFieldWidth->setText(digits);
    txtFieldWidth->setCursorPosition(cursor);
}

void frmOptions::ShowError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, Looks::AppTitle, text, QMessageBox::Ok, this);
    box.exec();
}

void frmOptions::Retype(QLineEdit* box) {
    box->setFocus();
    box->selectAll();
}

void frmOptions::cmdOK_Click() {
    const int w = SizeIn(txtFieldWidth);
    if (!InRange(w)) {
        ShowError(WidthMessage);
        Retype(txtFieldWidth);
        return;
    }
    const int h = SizeIn(txtFieldHeight);
    if (!InRange(h)) {
        ShowError(HeightMessage);
        Retype(txtFieldHeight);
        return;
    }
    m_owner.SetFieldWidth(w);
    m_owner.SetFieldHeight(h);
    if (!BoardSizeSettings::WriteBoardSize(w, h))
        ShowError(QStringLiteral("Не удалось сохранить размер поля в настройках. "
                                 "Новый размер действует до выхода из игры."));
    m_owner.mnuGameNew_Click();
    accept();
}

void frmOptions::cmdCancel_Click() {
    reject();
}
