#include "ScoresTable.h"

#include "AccessibleFactory.h"
#include "ScoresTableAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

ScoresTable::ScoresTable(QWidget* parent) : QWidget(parent) {
    AccessibleFactory::Install();
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Таблица рекордов"));
}

void ScoresTable::SetHeaders(std::vector<QLabel*> headers) {
    m_headers = std::move(headers);
}

void ScoresTable::AddRow(std::vector<QWidget*> cells) {
    cells.resize(m_headers.size());
    m_rows.push_back(std::move(cells));
}

QString ScoresTable::CellText(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns())
        return {};
    const QWidget* w = m_rows[std::size_t(row)][std::size_t(column)];
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text().trimmed();
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text().trimmed(); // as the table shows a name once stored
    return {};
}

QString ScoresTable::HeaderText(int column) const {
    if (column < 0 || column >= Columns())
        return {};
    return m_headers[std::size_t(column)]->text();
}

QRect ScoresTable::CellRect(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns())
        return {};
    const QWidget* w = m_rows[std::size_t(row)][std::size_t(column)];
    if (!w) // an empty cell: under its column's header, in the row's height
        w = m_headers[std::size_t(column)];
    const QWidget* any = m_rows[std::size_t(row)][0];
    const QRect col(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QRect line(any->mapToGlobal(QPoint(0, 0)), any->size());
    return QRect(col.left(), line.top(), col.width(), line.height());
}

bool ScoresTable::HasAccessibleFocus(int row, int column) const {
    return hasFocus() && m_current == QPoint(column, row);
}

void ScoresTable::keyPressEvent(QKeyEvent* event) {
    QPoint to = m_current;
    switch (event->key()) {
    case Qt::Key_Up:
        to.ry() -= 1;
        break;
    case Qt::Key_Down:
        to.ry() += 1;
        break;
    case Qt::Key_Left:
        to.rx() -= 1;
        break;
    case Qt::Key_Right:
        to.rx() += 1;
        break;
    case Qt::Key_Home:
        to = QPoint(0, 0);
        break;
    case Qt::Key_End:
        to = QPoint(0, Rows() - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_current = QPoint(std::clamp(to.x(), 0, Columns() - 1), std::clamp(to.y(), 0, Rows() - 1));
    Speak(); // at an edge, the same cell again
    event->accept();
}

void ScoresTable::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Qt tells readers of the table's focus after this handler: its
    // current cell follows.
    QMetaObject::invokeMethod(this, &ScoresTable::Speak, Qt::QueuedConnection);
}

void ScoresTable::Speak() {
    if (!QAccessible::isActive() || !hasFocus() || Rows() == 0)
        return;
    auto* table = static_cast<ScoresTableAccessible*>(QAccessible::queryAccessibleInterface(this));
    const int index = m_current.y() * Columns() + m_current.x();
    table->Renewed(index);
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}
