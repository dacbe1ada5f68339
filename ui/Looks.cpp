#include "Looks.h"

#include "Arithmetic.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTranslator>

namespace Looks {

int Px(int twips) {
    return static_cast<int>(arith::RoundHalfEven(twips / double(TwipsPerPixel)));
}

int TextRoom(const QWidget* w, QSize box) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        // As QLineEdit lays out its text: the style's contents rectangle,
        // less the text margins, its own 2 pixels on each side and the cursor.
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = QRect(QPoint(0, 0), box);
        opt.lineWidth = edit->hasFrame()
                            ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit)
                            : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        const QRect contents = edit->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &opt, edit)
                                   .marginsRemoved(edit->textMargins());
        return contents.width() - 2 * 2 - 1;
    }
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return box.width() - 2 * (label->frameWidth() + label->margin());
    return box.width();
}

void PlaceFitting(QWidget* w, QRect designed, const QStringList& texts, Qt::Alignment align) {
    const QFontMetrics fm(w->font());
    int need = 0;
    for (const QString& t : texts)
        need = std::max(need, fm.horizontalAdvance(t));
    const int missing = need - TextRoom(w, designed.size());
    if (missing > 0) {
        if (align & Qt::AlignHCenter)
            designed.adjust(-(missing + 1) / 2, 0, (missing + 1) / 2, 0);
        else
            designed.adjust(0, 0, missing, 0);
    }
    w->setGeometry(designed);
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

void MoveInsideScreen(QWidget* window, QPoint frameTopLeft) {
    const QSize frame = window->frameGeometry().size();
    QScreen* screen =
        QGuiApplication::screenAt(frameTopLeft + QPoint(frame.width() / 2, frame.height() / 2));
    if (!screen)
        screen = window->screen();
    if (!screen) {
        window->move(frameTopLeft);
        return;
    }
    const QRect area = screen->availableGeometry();
    const auto within = [](int at, int size, int first, int room) {
        return std::max(first, std::min(at, first + room - size));
    };
    window->move(within(frameTopLeft.x(), frame.width(), area.left(), area.width()),
                 within(frameTopLeft.y(), frame.height(), area.top(), area.height()));
}

void CentreOn(QWidget* window, const QWidget& owner) {
    const QSize frame = window->frameGeometry().size();
    window->move(owner.frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

} // namespace Looks
