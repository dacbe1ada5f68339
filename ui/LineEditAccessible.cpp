#include "LineEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

LineEditAccessible::LineEditAccessible(QLineEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

QLineEdit* LineEditAccessible::Box() const {
    return static_cast<QLineEdit*>(widget());
}

QString LineEditAccessible::Shown() const {
    return Box()->echoMode() == QLineEdit::Normal ? Box()->text() : QString();
}

QString LineEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Shown();
    return QAccessibleWidget::text(t);
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value || Box()->isReadOnly()) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    Box()->setText(text);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !Box()->isReadOnly();
    s.readOnly = Box()->isReadOnly();
    s.selectableText = true;
    s.focusable = true;
    return s;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !Box()->hasSelectedText())
        return;
    *startOffset = Box()->selectionStart();
    *endOffset = Box()->selectionEnd();
}

int LineEditAccessible::selectionCount() const {
    return Box()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        Box()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    Box()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const {
    return Box()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    Box()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    const QString all = Shown();
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    endOffset = std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int LineEditAccessible::characterCount() const {
    return int(Shown().size());
}

QRect LineEditAccessible::characterRect(int offset) const {
    // Where the box draws the character: its text area, aligned as the
    // box aligns it, the text measured in the box's font.
    const QLineEdit* box = Box();
    const QString all = Shown();
    if (offset < 0 || offset >= all.size())
        return {};
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect area = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QFontMetrics fm(box->font());
    const int width = fm.horizontalAdvance(all);
    int left = area.left();
    if (box->alignment() & Qt::AlignRight)
        left = area.right() - width;
    else if (box->alignment() & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;
    const int x = left + fm.horizontalAdvance(all.left(offset));
    const QRect local(x, area.top() + (area.height() - fm.height()) / 2,
                      fm.horizontalAdvance(all.at(offset)), fm.height());
    return QRect(box->mapToGlobal(local.topLeft()), local.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    for (int i = 0; i < characterCount(); ++i)
        if (characterRect(i).contains(point))
            return i;
    return -1;
}

void LineEditAccessible::scrollToSubstring(int startIndex, int) {
    Box()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One run of no attributes over the whole text.
    const int n = characterCount();
    if (offset < 0 || offset > n) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = n;
    return {};
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (Box()->isReadOnly())
        return;
    QString all = Box()->text();
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    endOffset = std::clamp(endOffset, startOffset, int(all.size()));
    all.replace(startOffset, endOffset - startOffset, text);
    Box()->setText(all);
}
