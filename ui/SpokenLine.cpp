#include "SpokenLine.h"

#include <QWidget>
#include <QWindow>

SpokenLine::SpokenLine(QWidget* where, QString text) : m_where(where), m_text(std::move(text)) {}

bool SpokenLine::isValid() const {
    return !m_where.isNull();
}

QWindow* SpokenLine::window() const {
    return m_where ? m_where->window()->windowHandle() : nullptr;
}

QAccessibleInterface* SpokenLine::parent() const {
    return m_where ? QAccessible::queryAccessibleInterface(m_where.data()) : nullptr;
}

QString SpokenLine::text(QAccessible::Text t) const {
    return t == QAccessible::Name && isValid() ? m_text : QString();
}

QRect SpokenLine::rect() const {
    if (!m_where)
        return {};
    return QRect(m_where->mapToGlobal(QPoint(0, 0)), m_where->size());
}

QAccessible::State SpokenLine::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    // Readers take a focus event only for what can hold the focus.
    s.focusable = true;
    s.focused = true;
    return s;
}
