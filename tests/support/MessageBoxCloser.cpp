#include "MessageBoxCloser.h"

#include <QAbstractButton>
#include <QApplication>

MessageBoxCloser::MessageBoxCloser() {
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxCloser::Poll);
    m_timer.start();
}

void MessageBoxCloser::Poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible())
            continue;
        seen.push_back({box->windowTitle(), box->text(), box->icon()});
        if (whileOpen)
            whileOpen();
        if (!box->isVisible())
            continue; // whileOpen answered it
        // OK, or where a box asks, its safe answer (its Escape button).
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else if (QAbstractButton* safe = box->escapeButton())
            safe->click();
    }
}
