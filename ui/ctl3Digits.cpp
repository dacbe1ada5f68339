#include "ctl3Digits.h"

#include "Artwork.h"
#include "CounterValueError.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstdlib>

ctl3Digits::ctl3Digits(QWidget* parent)
    : QWidget(parent), m_glyphs(Artwork::GlyphCount, [](int index, qreal dpr) {
          return Artwork::DigitGlyph(index + 1, dpr);
      }) {
    setFixedSize(WidthPx, HeightPx);       // any later resize is held to this
    setAttribute(Qt::WA_OpaquePaintEvent); // repainting never touches the parent
    setAccessibleName(QStringLiteral("Счётчик"));
    DrawDigits();
}

std::array<int, 3> ctl3Digits::GlyphsFor(int value) {
    if (value >= 0)
        return {value / 100 + 1, (value / 10) % 10 + 1, value % 10 + 1};
    const int a = std::abs(value);
    return {11, (a / 10) % 10 + 1, a % 10 + 1};
}

void ctl3Digits::SetValue(int New_Value) {
    if (New_Value < MinValue || New_Value > MaxValue)
        throw CounterValueError();
    m_value = New_Value;
    DrawDigits();
}

void ctl3Digits::DrawDigits() {
    const qreal dpr = devicePixelRatioF();
    if (m_image.isNull() || m_image.devicePixelRatio() != dpr) {
        m_image =
            QImage(int(WidthPx * dpr + 0.999), int(HeightPx * dpr + 0.999), QImage::Format_RGB32);
        m_image.setDevicePixelRatio(dpr);
    }
    m_image.fill(QColor::fromRgb(Artwork::GlyphBackground));
    QPainter p(&m_image);
    const auto glyphs = GlyphsFor(m_value);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        p.drawImage(QPointF(GlyphX[i], 0), m_glyphs.At(glyphs[i] - 1, dpr));
    p.end();
    setAccessibleDescription(QString::number(m_value));
    Refresh();
}

void ctl3Digits::Refresh() {
    update();
}

void ctl3Digits::paintEvent(QPaintEvent* event) {
    if (m_image.devicePixelRatio() != devicePixelRatioF())
        DrawDigits(); // moved to a screen of another density
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(QPoint(0, 0), m_image);
}
