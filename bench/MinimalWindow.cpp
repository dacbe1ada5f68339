// The floor the game's start-up is measured against: a Qt Widgets window
// with a menu bar and a 256 x 256 painted widget, and nothing else.
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace {
class Painted : public QWidget {
public:
    Painted() { setFixedSize(256, 256); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(224, 224, 224));
        p.drawLine(0, 0, 255, 255);
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("[Минимальное окно]"));
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    bar->addMenu(QStringLiteral("Игра"))->addAction(QStringLiteral("Новая"));
    layout->setMenuBar(bar);
    layout->addWidget(new Painted);
    window.show();
    return app.exec();
}
