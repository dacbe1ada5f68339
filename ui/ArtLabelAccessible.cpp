#include "ArtLabelAccessible.h"

#include "ArtLabel.h"

ArtLabelAccessible::ArtLabelAccessible(ArtLabel* picture)
    : QAccessibleWidget(picture, QAccessible::Graphic) {}

QAccessible::Role ArtLabelAccessible::role() const {
    return widget()->focusPolicy() == Qt::NoFocus ? QAccessible::Graphic : QAccessible::Button;
}
