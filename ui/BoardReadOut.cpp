#include "BoardReadOut.h"

#include "BoardGeometry.h"

#include <QWidget>

using namespace BoardGeometry;

QString BoardReadOut::CellName(QPoint c, int h) {
    return QStringLiteral("%1%2").arg(QChar(u'A' + c.x())).arg(h - c.y());
}

void BoardReadOut::SetBoard(int w, int h) {
    m_startup = false;
    m_width = w;
    m_height = h;
    m_cursor = QPoint((w - 1) / 2, (h - 1) / 2);
    m_cursorShown = false;
    m_hint = QPoint(-1, -1);
    m_word.clear();
}

void BoardReadOut::SetCursor(QPoint cell, bool shown) {
    m_cursor = cell;
    m_cursorShown = shown;
    if (shown)
        m_word.clear();
}

QString BoardReadOut::CellText(QPoint cell) const {
    static const QString Holds[] = {QStringLiteral("свободна"), QStringLiteral("пройдена"),
                                    QStringLiteral("конь"), QStringLiteral("возможный ход")};
    const bool known = m_game && m_game->Width() == m_width && m_game->Height() == m_height;
    const CellKind kind = known ? m_game->KindAt(Cell{cell.x(), cell.y()}) : CellKind::Plain;
    QString text = CellName(cell, m_height) + QStringLiteral(", ") + Holds[int(kind) / 2];
    if (cell == m_hint)
        text += QStringLiteral(", подсказка");
    return text;
}

QString BoardReadOut::Name(QPoint cell) const {
    return cell == m_cursor && !m_word.isEmpty() ? m_word : CellText(cell);
}

bool BoardReadOut::Focused(QPoint cell, const QWidget& board) const {
    return m_cursorShown && cell == m_cursor && board.window()->focusWidget() == &board &&
           board.isEnabled();
}

QRect BoardReadOut::CellRect(QPoint cell) const {
    return QRect(BorderPixels + CellPixels * cell.x(), BorderPixels + CellPixels * cell.y(),
                 CellPixels, CellPixels);
}

QPoint BoardReadOut::CellAt(QPoint point) const {
    const QPoint at = point - QPoint(BorderPixels, BorderPixels);
    if (m_startup || at.x() < 0 || at.y() < 0)
        return QPoint(-1, -1);
    const QPoint cell(at.x() / CellPixels, at.y() / CellPixels);
    return Contains(cell) ? cell : QPoint(-1, -1);
}
