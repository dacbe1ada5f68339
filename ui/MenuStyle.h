#pragma once

#include <QProxyStyle>

// The style of the main window's menus: the application's own, but the
// arrow keys stop on greyed items too, as they do in Windows menus, so that
// a screen reader says them ("Подсказка", greyed) rather than skipping what
// cannot be used now.
class MenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    MenuStyle();
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};
