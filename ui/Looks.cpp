#include "Looks.h"

#include "Arithmetic.h"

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

} // namespace Looks
