/*
 * Copies a framework menu into a QMenu, calling itself for each submenu. FillQMenu drives the
 * work: it takes texts from ToMenuText and ToMenuTitle and shortcuts from ToKeySequence, and hands
 * the new actions and submenus to the caller's hooks. The result is a snapshot, so a later change
 * to the framework menu shows only after another fill.
 */
#include "qel_qt_UMenus.h"

#include "qel_CSystemEvent.h"
#include "qel_UEventServices.h"

#include <QAction>
#include <QMenu>

namespace {

int ToQtKey(uint8_t keyCode)
{
    switch (keyCode) {
    case kKeyReturn: return Qt::Key_Return;
    case kKeyEnter: return Qt::Key_Enter;
    case kKeyTab: return Qt::Key_Tab;
    case kKeySpace: return Qt::Key_Space;
    case kKeyBackspace: return Qt::Key_Backspace;
    case kKeyEscape: return Qt::Key_Escape;
    case kKeyForwardDelete: return Qt::Key_Delete;
    case kKeyHome: return Qt::Key_Home;
    case kKeyEnd: return Qt::Key_End;
    case kKeyPageUp: return Qt::Key_PageUp;
    case kKeyPageDown: return Qt::Key_PageDown;
    case kKeyLeftArrow: return Qt::Key_Left;
    case kKeyRightArrow: return Qt::Key_Right;
    case kKeyUpArrow: return Qt::Key_Up;
    case kKeyDownArrow: return Qt::Key_Down;
    // 0 means that there is no matching Qt key; ToKeySequence then answers an empty sequence.
    default: return 0;
    }
}

} // namespace

QString qel_qt_UMenus::ToMenuText(const qel_CString& text)
{
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return shown;
}

QString qel_qt_UMenus::ToMenuTitle(const qel_CMenu& menu)
{
    const qel_CString& title = menu.GetTitle();
    const int32_t mnemonic = menu.GetTitleMnemonic();
    // A mnemonic outside the title, negative or past its end, leaves the title without a marker.
    if (mnemonic < 0 || static_cast<size_t>(mnemonic) >= title.size())
        return ToMenuText(title);
    const size_t at = static_cast<size_t>(mnemonic);
    // The two parts are escaped separately so that the marker itself stays single: "R&D" with
    // mnemonic 2 becomes "R&&&D", a literal ampersand followed by the marked D.
    return ToMenuText(qel_CString(title.substr(0, at))) + QLatin1Char('&') + ToMenuText(qel_CString(title.substr(at)));
}

QKeySequence qel_qt_UMenus::ToKeySequence(const qel_SMenuShortcut& shortcut)
{
    int key = 0;
    // A key code takes precedence; the character counts only without one.
    if (shortcut.keyCode != 0) {
        key = ToQtKey(shortcut.keyCode);
    } else if (shortcut.character != 0) {
        // Qt's codes of printable keys are their upper-case characters.
        key = static_cast<int>(QChar::toUpper(static_cast<char32_t>(shortcut.character)));
    }
    if (key == 0) {
        return QKeySequence();
    }
    Qt::KeyboardModifiers modifiers;
    if (shortcut.modifiers & kCommandKey) {
        modifiers |= Qt::ControlModifier;
    }
    if (shortcut.modifiers & kShiftKey) {
        modifiers |= Qt::ShiftModifier;
    }
    if (shortcut.modifiers & kOptionKey) {
        modifiers |= Qt::AltModifier;
    }
    if (shortcut.modifiers & kControlKey) {
        modifiers |= Qt::MetaModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

void qel_qt_UMenus::FillQMenu(QMenu& target, const qel_CMenu& menu, const ActionHook& onAction,
                              const SubmenuHook& onSubmenu)
{
    target.clear();
    // Clearing removes the actions, but submenus are children of target and would pile up with
    // each fill. Only direct children are listed, because deleting one deletes its own submenus
    // with it.
    for (QMenu* old : target.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        delete old;
    }
    target.setTitle(ToMenuTitle(menu));
    target.setEnabled(menu.IsTitleEnabled());
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
        if (menu.IsSeparator(i)) {
            target.addSeparator();
            continue;
        }
        qel_CString text;
        menu.GetItemText(i, text);
        QString shown = ToMenuText(text);
        const QKeySequence keys = ToKeySequence(menu.GetItemShortcut(i));
        if (!keys.isEmpty()) {
            shown += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
        }
        QAction* action = nullptr;
        if (const qel_CMenu* submenu = menu.GetSubmenuOfItem(i)) {
            auto* qsub = new QMenu(&target);
            FillQMenu(*qsub, *submenu, onAction, onSubmenu);
            // Must follow the recursive fill, which gave the submenu its own menu title; the
            // parent's item text replaces that.
            qsub->setTitle(shown);
            action = target.addMenu(qsub);
            if (onSubmenu) {
                // Runs once the submenu is filled, so the hooks of inner submenus come before
                // those of the outer one.
                onSubmenu(*qsub, *submenu);
            }
        } else {
            action = target.addAction(shown);
            if (onAction) {
                onAction(*action, menu.GetMenuID(), i);
            }
        }
        action->setEnabled(menu.IsItemEnabled(i));
        // Only marked items become checkable; the others are left as plain actions.
        if (menu.IsItemMarked(i)) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}
