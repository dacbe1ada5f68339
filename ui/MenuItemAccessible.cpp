#include "MenuItemAccessible.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace {
// A caption as it shows: each "&" that marks the next letter dropped, "&&"
// one "&".
QString Shown(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// The letter a caption marks with "&", as a key's name, or empty.
QString Letter(const QString& caption) {
    const QKeySequence alt = QKeySequence::mnemonic(caption);
    if (alt.isEmpty())
        return {};
    return QKeySequence(alt[0].key()).toString(QKeySequence::NativeText);
}

QString AltLetter(const QString& caption) {
    return QKeySequence::mnemonic(caption).toString(QKeySequence::NativeText);
}

bool Holds(QWidget* w, QAction* action) {
    return (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w)) && w->actions().contains(action);
}
} // namespace

MenuItemAccessible::MenuItemAccessible(QAction* action, QWidget* owner)
    : m_action(action), m_owner(owner) {}

QWidget* MenuItemAccessible::OwnerOf(QAction* action) {
    for (QObject* o : action->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && Holds(w, action))
            return w;
    return nullptr;
}

QString MenuItemAccessible::Mnemonic() const {
    if (!isValid())
        return {};
    if (qobject_cast<QMenuBar*>(m_owner.data()))
        return AltLetter(m_action->text());
    return Letter(m_action->text());
}

QString MenuItemAccessible::MnemonicPath() const {
    if (!isValid() || Mnemonic().isEmpty())
        return {};
    QStringList path{Mnemonic()};
    // Up through the menus that open one another to the menu bar; a menu
    // the bar does not reach (a context menu) has no path beyond itself.
    QWidget* owner = m_owner;
    while (auto* menu = qobject_cast<QMenu*>(owner)) {
        QAction* opener = menu->menuAction();
        QWidget* above = OwnerOf(opener);
        if (!above)
            return {};
        const QString letter =
            qobject_cast<QMenuBar*>(above) ? AltLetter(opener->text()) : Letter(opener->text());
        if (letter.isEmpty())
            return {};
        path.prepend(letter);
        owner = above;
    }
    return path.join(u':');
}

QString MenuItemAccessible::Accelerator() const {
    if (!isValid())
        return {};
    QStringList keys;
    for (const QKeySequence& k : m_action->shortcuts())
        keys << k.toString(QKeySequence::NativeText);
    if (keys.isEmpty() && qobject_cast<QMenuBar*>(m_owner.data()))
        return AltLetter(m_action->text()); // opens its menu from anywhere in the window
    return keys.join(QStringLiteral(", "));
}

bool MenuItemAccessible::isValid() const {
    return m_action && m_owner;
}

QObject* MenuItemAccessible::object() const {
    return m_action;
}

QWindow* MenuItemAccessible::window() const {
    return m_owner ? m_owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface* MenuItemAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(m_owner.data());
}

QAccessibleInterface* MenuItemAccessible::child(int index) const {
    if (index == 0 && childCount() == 1)
        return QAccessible::queryAccessibleInterface(m_action->menu());
    return nullptr;
}

int MenuItemAccessible::childCount() const {
    return m_action && m_action->menu() ? 1 : 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child && childCount() == 1 && child->object() == m_action->menu())
        return 0;
    return -1;
}

QAccessibleInterface* MenuItemAccessible::childAt(int x, int y) const {
    QAccessibleInterface* menu = child(0);
    return menu && menu->rect().contains(x, y) ? menu : nullptr;
}

QString MenuItemAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        return Shown(m_action->text());
    case QAccessible::Accelerator: {
        const QString keys = Accelerator();
        return keys.isEmpty() ? AltLetter(m_action->text()) : keys;
    }
    default:
        return {};
    }
}

QRect MenuItemAccessible::rect() const {
    if (!isValid())
        return {};
    QRect r;
    if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()))
        r = bar->actionGeometry(m_action);
    else if (auto* menu = qobject_cast<QMenu*>(m_owner.data()))
        r = menu->actionGeometry(m_action);
    return r.translated(m_owner->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role MenuItemAccessible::role() const {
    return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    if (!m_owner->testAttribute(Qt::WA_WState_Visible) || !m_action->isVisible())
        s.invisible = true;
    QAction* active = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()))
        active = bar->activeAction();
    else if (auto* menu = qobject_cast<QMenu*>(m_owner.data()))
        active = menu->activeAction();
    if (!m_action->isSeparator())
        s.focusable = true; // the arrows stop on it, greyed or not (MenuStyle)
    if (active == m_action)
        s.focused = true;
    if (m_owner->style()->styleHint(QStyle::SH_Menu_MouseTracking))
        s.hotTracked = true;
    if (m_action->isSeparator() || !m_action->isEnabled())
        s.disabled = true;
    if (m_action->isCheckable())
        s.checkable = true;
    if (m_action->isChecked())
        s.checked = true;
    if (m_action->menu())
        s.hasPopup = true;
    return s;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList MenuItemAccessible::actionNames() const {
    if (!m_action || m_action->isSeparator())
        return {};
    return {m_action->menu() ? showMenuAction() : pressAction()};
}

void MenuItemAccessible::doAction(const QString& actionName) {
    if (!isValid() || !m_action->isEnabled())
        return;
    if (actionName == pressAction()) {
        m_action->trigger();
    } else if (actionName == showMenuAction() && m_action->menu()) {
        if (m_action->menu()->isVisible())
            m_action->menu()->hide();
        else if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()))
            bar->setActiveAction(m_action);
        else if (auto* menu = qobject_cast<QMenu*>(m_owner.data()))
            menu->setActiveAction(m_action);
    }
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString&) const {
    // The bridge joins the list with ";": AT-SPI's three fields.
    return {Mnemonic(), MnemonicPath(), Accelerator()};
}
