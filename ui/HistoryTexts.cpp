#include "HistoryTexts.h"

#include <cstdio>

namespace HistoryTexts {

namespace {
const QString None = QStringLiteral("—");
}

QString Size(int w, int h) {
    return QStringLiteral("%1 × %2").arg(w).arg(h);
}

QString Seconds(std::optional<double> s) {
    if (!s)
        return None;
    // Whole seconds, or halves (the median of an even count).
    const long long halves = static_cast<long long>(*s * 2 + 0.5);
    QString n = QString::number(halves / 2);
    if (halves % 2)
        n += QStringLiteral(",5");
    return n + QStringLiteral(" с");
}

QString Percent(std::optional<int> tenths) {
    if (!tenths)
        return None;
    return QStringLiteral("%1,%2 %").arg(*tenths / 10).arg(*tenths % 10);
}

QString Count(std::optional<int> n) {
    return n ? QString::number(*n) : None;
}

QString When(const RecordTime& t) {
    // Written at once: a long history's table asks for a thousand of these
    // as it measures its columns.
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year,
                  t.hour, t.minute, t.second);
    return QString::fromLatin1(text);
}

QString Outcome(GameRecord::Outcome o) {
    switch (o) {
    case GameRecord::Outcome::Tour:
        return QStringLiteral("обход");
    case GameRecord::Outcome::Stuck:
        return QStringLiteral("тупик");
    case GameRecord::Outcome::Left:
        break;
    }
    return QStringLiteral("не доиграна");
}

QString AidsUsed(const Aids& a) {
    if (a.hint && a.undo)
        return QStringLiteral("подсказка, отмена ходов");
    if (a.hint)
        return QStringLiteral("подсказка");
    if (a.undo)
        return QStringLiteral("отмена ходов");
    return QStringLiteral("нет");
}

} // namespace HistoryTexts
