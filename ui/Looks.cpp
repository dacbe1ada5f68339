#include "Looks.h"

#include "Arithmetic.h"

#include <QCoreApplication>
#include <QTranslator>

namespace Looks {

int Px(int twips) {
    return static_cast<int>(arith::RoundHalfEven(twips / double(TwipsPerPixel)));
}

QFont WindowFont(qreal pointSize, bool bold) {
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

void InstallFontFallback() {
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

bool InstallQtTranslation() {
    static QTranslator qtTexts;
    return qtTexts.load(QStringLiteral(":/i18n/qtbase_ru.qm")) &&
           QCoreApplication::installTranslator(&qtTexts);
}

} // namespace Looks
