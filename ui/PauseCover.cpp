#include "PauseCover.h"

#include "BoardSurface.h"
#include "Looks.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

const QString PauseCover::PausedText = QStringLiteral("Пауза");
const QString PauseCover::ContinueText = QStringLiteral("Продолжить: пробел или щелчок");

PauseCover::PauseCover(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(Looks::WindowFont());
    SetLine({});
}

void PauseCover::SetLine(const QString& line) {
    m_line = line;
    QString name = PausedText + QStringLiteral(". ");
    if (!line.isEmpty())
        name += line + QStringLiteral(". ");
    setAccessibleName(name + ContinueText);
    update();
}

void PauseCover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BoardSurface::Background);
    // The board's sunken edge, so the window keeps its shape.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(Qt::white);
    p.drawLine(1, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 1, width() - 1, height() - 1);

    const QRect room = rect().adjusted(6, 6, -6, -6);
    QFont title = font();
    p.setPen(Qt::black);
    p.setFont(title);
    const int titleHeight = QFontMetrics(title).height();
    QString rest = m_line.isEmpty() ? ContinueText : m_line + QStringLiteral("\n\n") + ContinueText;
    p.setFont(font());
    const QRect restBox = p.boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, rest);
    const int top =
        room.top() + std::max(0, (room.height() - titleHeight - 8 - restBox.height()) / 2);
    p.setFont(title);
    p.drawText(QRect(room.left(), top, room.width(), titleHeight), Qt::AlignCenter, PausedText);
    p.setFont(font());
    p.drawText(QRect(room.left(), top + titleHeight + 8, room.width(), room.bottom() - top),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, rest);
}

void PauseCover::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit ContinueRequested();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PauseCover::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
         event->key() == Qt::Key_Enter)) {
        event->accept();
        emit ContinueRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
