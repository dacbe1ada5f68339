#include "UiHelpers.h"

#include "Artwork.h"
#include "BoardSurface.h"
#include "HintService.h"
#include "frmMain.h"

#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

using namespace BoardGeometry;

QImage CellShot(frmMain& w, int x, int y) {
    const QRect cell(BorderPixels + CellPixels * x, BorderPixels + CellPixels * y, CellPixels,
                     CellPixels);
    return w.picScr->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
}

bool ShowsPicture(frmMain& w, int x, int y, int k) {
    const QImage shot = CellShot(w, x, y);
    const QImage art = Artwork::Cell(PictureNumbered(k), shot.devicePixelRatio())
                           .convertToFormat(QImage::Format_RGB32);
    return shot.size() == art.size() && shot == art;
}

void ClickCell(frmMain& w, int x, int y, int button) {
    const Qt::MouseButton b = button == 1   ? Qt::LeftButton
                              : button == 2 ? Qt::RightButton
                                            : Qt::MiddleButton;
    QTest::mouseClick(
        w.picScr, b, {},
        QPointF(BorderPixels + CellCentre(x), BorderPixels + CellCentre(y)).toPoint());
}

bool ShowAndWait(QWidget& w, std::source_location caller) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        ADD_FAILURE_AT(caller.file_name(), int(caller.line()))
            << "the window \"" << w.windowTitle().toStdString() << "\" was never shown";
        return false;
    }
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) {
        ADD_FAILURE_AT(caller.file_name(), int(caller.line()))
            << "the window \"" << w.windowTitle().toStdString() << "\" never became active";
        return false;
    }
    return true;
}

bool WaitForHintWorkers() {
    const bool ended = QTest::qWaitFor([] { return HintService::Workers() == 0; }, 10000);
    QCoreApplication::sendPostedEvents();
    return ended;
}

void TypeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        const bool ascii = c.unicode() < 0x80 && c.isPrint();
        const Qt::Key key = ascii ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, target, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(c), Qt::NoModifier);
    }
}
