#include "Looks.h"
#include "frmMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorlen-tisk"));
    // Qt's own texts (standard buttons, the line edit's menu) in Russian.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral(":/i18n/qtbase_ru.qm")))
        QApplication::installTranslator(&qtTexts);
    Looks::InstallFontFallback();

    frmMain window;
    window.show();
    return app.exec();
}
