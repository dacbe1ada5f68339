#include "Looks.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorlen-tisk"));
    Looks::InstallQtTranslation();
    Looks::InstallFontFallback();

    frmMain window;
    window.show();
    return app.exec();
}
