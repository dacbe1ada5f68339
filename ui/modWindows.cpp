#include "modWindows.h"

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
// The grab offset is the press's own: by the time the press is handled the
// pointer may have moved on, and an offset taken from where it is now would
// leave the window behind it for the whole drag.
class ManualMove : public QObject {
public:
    ManualMove(QWidget* window, QPoint pressedAt)
        : QObject(window), m_window(window), m_offset(pressedAt - window->pos()) {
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
            // Where the button went up, whatever moves were merged or lost.
            m_window->move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - m_offset);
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

namespace {
// The system's own move, where it holds the window where the press grabbed
// it. Windows' move loop, as Qt starts it, begins from wherever the pointer
// is once the loop runs, which on a busy machine is steps past the press
// (under Wine a quick drag did not move the window at all): there the
// program moves the window itself.
bool SystemMove(QWidget* window) {
#ifdef _WIN32
    (void)window;
    return false;
#else
    QWindow* handle = window->windowHandle();
    return handle && handle->startSystemMove();
#endif
}
} // namespace

void BeginWindowMove(QWidget* window, const QMouseEvent& press) {
    if (!SystemMove(window))
        new ManualMove(window, press.globalPosition().toPoint());
}

bool ShellOpen(const QString& target) {
    return QDesktopServices::openUrl(QUrl(target, QUrl::TolerantMode));
}

} // namespace modWindows
