#include "MainWindowTest.h"

#include "BoardSurface.h"
#include "UiHelpers.h"

#include <QAction>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

MainWindowTest::MainWindowTest() : w(dir / "hs.dat") {
    ShowAndWait(w);
}

void MainWindowTest::NewGame(int width, int height) {
    w.SetFieldWidth(width);
    w.SetFieldHeight(height);
    w.mnuGameNew->trigger();
}

void MainWindowTest::Key(int key, Qt::KeyboardModifiers mods) {
    QWidget* to = w.focusWidget();
    QTest::keyClick(to ? to : static_cast<QWidget*>(&w), Qt::Key(key), mods);
}

void MainWindowTest::WalkTo(int x, int y) {
    while (w.picScr->Cursor().x() < x)
        Key(Qt::Key_Right);
    while (w.picScr->Cursor().x() > x)
        Key(Qt::Key_Left);
    while (w.picScr->Cursor().y() < y)
        Key(Qt::Key_Down);
    while (w.picScr->Cursor().y() > y)
        Key(Qt::Key_Up);
}

void MainWindowTest::WaitForHint() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Hints().Pending(); }, 20000));
}

namespace {
// Qt takes a plain function as its update handler: the one recorder alive.
HeardRecorder* g_recorder = nullptr;
} // namespace

HeardRecorder::HeardRecorder()
    : m_platform(QGuiApplicationPrivate::platformIntegration()->accessibility()) {
    g_recorder = this;
    QAccessible::installUpdateHandler(&HeardRecorder::Record);
    if (m_platform)
        m_platform->setActive(true);
}

HeardRecorder::~HeardRecorder() {
    QAccessible::installUpdateHandler(nullptr);
    if (m_platform)
        m_platform->setActive(false);
    g_recorder = nullptr;
}

void HeardRecorder::Record(QAccessibleEvent* e) {
    if (!g_recorder)
        return;
    if (e->type() != QAccessible::Focus && e->type() != QAccessible::NameChanged)
        return;
    if (QAccessibleInterface* i = e->accessibleInterface())
        g_recorder->heard.push_back(
            {e->type(), i->text(QAccessible::Name), QAccessible::uniqueId(i)});
}

std::vector<QString> HeardRecorder::Focused() {
    std::vector<QString> names;
    for (const Heard& h : heard)
        if (h.type == QAccessible::Focus)
            names.push_back(h.name);
    heard.clear();
    return names;
}
