#include "AccessibleFactory.h"

#include "ArtLabel.h"
#include "ArtLabelAccessible.h"
#include "BoardAccessible.h"
#include "BoardSurface.h"
#include "LineEditAccessible.h"
#include "MenuItemAccessible.h"
#include "ScoresTable.h"
#include "ScoresTableAccessible.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QLineEdit>

namespace {
QAccessibleInterface* Make(const QString& key, QObject* object) {
    if (key == QLatin1String("QAction")) { // an item of a menu or the menu bar
        auto* action = static_cast<QAction*>(object);
        QWidget* owner = MenuItemAccessible::OwnerOf(action);
        return owner ? new MenuItemAccessible(action, owner) : nullptr;
    }
    QWidget* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (key == QLatin1String("BoardSurface"))
        return new BoardAccessible(w, static_cast<BoardSurface*>(w)->ReadOut());
    if (key == QLatin1String("ctl3Digits")) // its name carries its value
        return new QAccessibleWidget(w, QAccessible::StaticText);
    if (key == QLatin1String("ArtLabel"))
        return new ArtLabelAccessible(static_cast<ArtLabel*>(w));
    if (key == QLatin1String("PauseCover")) // pressed to go on
        return new QAccessibleWidget(w, QAccessible::Button);
    if (key == QLatin1String("ClickLabel")) // named with its caption and text
        return new QAccessibleWidget(w, QAccessible::Link);
    if (key == QLatin1String("ScoresTable"))
        return new ScoresTableAccessible(static_cast<ScoresTable*>(w));
    if (key == QLatin1String("QLineEdit"))
        return new LineEditAccessible(static_cast<QLineEdit*>(w));
    if (key == QLatin1String("frmMain")) // named with its title
        return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
}
} // namespace

void AccessibleFactory::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&Make);
        return true;
    }();
    (void)installed;
}
