#pragma once

#include "ChildlessAccessible.h"

#include <QAccessibleInterface>
#include <QPoint>
#include <QPointer>

class BoardReadOut;
class QWidget;

// One cell of the board as a screen reader sees it: a table cell with no
// object of its own, named by the board's read-out ("E4, свободна"). The board's
// interface owns it through Qt's accessibility cache; a cell that has to
// be spoken again is replaced by a new one, because readers stay silent
// on a focus event for the object they already stand on.
class CellAccessible : public ChildlessAccessible, public QAccessibleTableCellInterface {
public:
    // readOut belongs to surface, and is read only while surface lives.
    CellAccessible(QWidget* surface, const BoardReadOut* readOut, QPoint cell);

    QPoint Cell() const { return m_cell; }

    // QAccessibleInterface (what ChildlessAccessible leaves)
    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_cell.x(); }
    int rowIndex() const override { return m_cell.y(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<QWidget> m_surface;
    const BoardReadOut* m_readOut;
    QPoint m_cell;
};
