#pragma once

#include "PictureCache.h"

#include <QImage>
#include <QWidget>

#include <array>

// Three seven-segment digits, red on black, showing a whole number from
// -99 to 999; 39 x 25 pixels whatever it is asked to be.
class ctl3Digits : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue)
public:
    static constexpr int MinValue = -99;
    static constexpr int MaxValue = 999;
    static constexpr int WidthPx = 39;
    static constexpr int HeightPx = 25;
    static constexpr std::array<int, 3> GlyphX = {0, 12, 24};

    explicit ctl3Digits(QWidget* parent = nullptr);

    int Value() const { return m_value; }
    // Outside -99..999 throws CounterValueError and changes nothing.
    void SetValue(int New_Value);

    // The glyph numbers (1..10 the digits 0..9, 11 the minus) drawn at
    // x = 0, 12 and 24 for a value.
    static std::array<int, 3> GlyphsFor(int value);

    // Repaints the control from its kept image.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawDigits();

    int m_value = 888;
    PictureCache m_glyphs; // index = glyph number - 1
    QImage m_image;        // the kept image, at the device pixel ratio it was drawn for
};
