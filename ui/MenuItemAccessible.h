#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QStringList>

class QAction;
class QWidget;

// A menu item (an action in a QMenu or the QMenuBar) as a screen reader
// sees it. Qt's own item hands AT-SPI its shortcut as one bare text
// ("Ctrl+N"), which Orca takes for the whole path of mnemonics and never
// says; here the key binding is the three fields AT-SPI defines,
// "mnemonic;path;accelerator", so Orca says the accelerator after the name.
// An item also says it takes the keyboard's place (focusable), which Orca's
// Qt handling asks of every focus it follows.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The item of `action` in `owner`, a QMenu or a QMenuBar holding it.
    MenuItemAccessible(QAction* action, QWidget* owner);

    // The menu or menu bar that shows `action`, or null.
    static QWidget* OwnerOf(QAction* action);

    // What the item's key binding says, field by field: the letter that
    // picks it where it shows (with Alt on the menu bar), the letters from
    // the menu bar down to it, and the keys that act on it from the
    // window: its shortcuts, or a menu bar item's Alt+letter.
    QString Mnemonic() const;
    QString MnemonicPath() const;
    QString Accelerator() const;

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<QAction> m_action;
    QPointer<QWidget> m_owner;
};
