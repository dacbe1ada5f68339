#pragma once

#include <QAccessibleWidget>

class ArtLabel;

// A picture as a screen reader sees it: a graphic, or a button where it
// takes the keyboard (the About window's "OK").
class ArtLabelAccessible : public QAccessibleWidget {
public:
    explicit ArtLabelAccessible(ArtLabel* picture);
    QAccessible::Role role() const override;
};
