#pragma once

#include "MainLayout.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// The program's shared looks: the layout unit, the fonts, the colours and
// the application title.
namespace Looks {

// Windows are laid out in twips, 15 to a logical pixel.
inline constexpr int TwipsPerPixel = MainLayout::TwipsPerPixel;
// twips -> logical pixels, to the nearest pixel (halves to even).
int Px(int twips);

inline const QString AppTitle = QStringLiteral("Vorlen Tisk");
inline constexpr QColor FaceColour{214, 211, 206};

// The width a label or a text box of the given size leaves for its text.
int TextRoom(const QWidget* w, QSize box);
// Gives w the designed box, widened where the widest of the texts it can
// show needs more room in its font (the fallback font runs wider than
// Verdana): on both sides when centred, to the right when left-aligned.
void PlaceFitting(QWidget* w, QRect designed, const QStringList& texts, Qt::Alignment align);

// Places a secondary window, frame and all, with its centre on its owner's.
void CentreOn(QWidget* window, const QWidget& owner);
// Moves a top-level window, frame and all, so that its frame's top-left
// corner is at `frameTopLeft`, or as near as keeps the frame inside the
// available area (the screen less the task bars and panels) of the screen
// the frame's centre is on: the menu and the title bar are never out of
// reach. A frame larger than the area keeps its top and left on the area's.
void MoveInsideScreen(QWidget* window, QPoint frameTopLeft);

// Verdana 8.25 pt (DejaVu Sans where Verdana is missing).
QFont WindowFont(qreal pointSize = 8.25, bool bold = false);
// Makes DejaVu Sans stand in for Verdana; once, before any window.
void InstallFontFallback();
// Qt's own texts (standard buttons, the text boxes' menu) in Russian; once,
// before any window. False if the built-in translation could not be loaded.
bool InstallQtTranslation();

} // namespace Looks
