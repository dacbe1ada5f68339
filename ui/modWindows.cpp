#include "modWindows.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QRegion>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace modWindows {
namespace {

// Moves a window along with the pointer until the left button is released.
class ManualMove : public QObject {
public:
    ManualMove(QWidget* window)
        : QObject(window), m_window(window), m_offset(QCursor::pos() - window->pos()) {
        window->installEventFilter(this);
        window->grabMouse();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseMove) {
            const auto* me = static_cast<QMouseEvent*>(e);
            m_window->move(me->globalPosition().toPoint() - m_offset);
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            m_window->releaseMouse();
            m_window->removeEventFilter(this);
            deleteLater();
            return true;
        }
        return false;
    }

private:
    QWidget* m_window;
    QPoint m_offset;
};

} // namespace

void SetWindowPolygon(QWidget* window, const QPolygon& polygon) {
    window->setMask(QRegion(polygon, Qt::WindingFill));
}

bool NeedsTransparentOutside() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void BeginWindowMove(QWidget* window) {
    QWindow* handle = window->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    new ManualMove(window);
}

bool ShellOpen(const QString& target) {
    return QDesktopServices::openUrl(QUrl(target, QUrl::TolerantMode));
}

} // namespace modWindows
