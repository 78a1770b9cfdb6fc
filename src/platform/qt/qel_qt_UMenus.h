// Framework menus shown as Qt menus: the texts, shortcuts and items of a qel_CMenu copied
// into a QMenu.
#pragma once

#include "qel_CMenu.h"

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace qel_qt_UMenus {

// The item text as Qt shows it: taken literally, so every '&' is doubled (the framework's
// texts have their mnemonic markers removed already).
QString ToMenuText(const qel_CString& text);
// The menu's title as Qt shows it: literal as ToMenuText, with the marker before the
// character the title names as its mnemonic, so that Alt with that key opens the menu
// from the menu bar.
QString ToMenuTitle(const qel_CMenu& menu);
// The key sequence of a shortcut (Ctrl for command, Alt option, Meta control); empty for
// an empty shortcut.
QKeySequence ToKeySequence(const qel_SMenuShortcut& shortcut);

// Called for each item action made: the action, the id of the menu it belongs to and its
// 0-based index there.
using ActionHook = std::function<void(QAction& action, int16_t menuId, int32_t index)>;
// Called for each submenu made, with the framework menu it shows.
using SubmenuHook = std::function<void(QMenu& qmenu, const qel_CMenu& menu)>;

// Replaces the QMenu's title and items by the menu's: texts, the shortcut shown after a
// tab (the framework handles the keys itself, so Qt gets no shortcut to act on), enabled
// states, check marks, separators, and a new QMenu for each submenu, filled likewise (the
// previous submenus of target are deleted: the menu must not be showing them).
void FillQMenu(QMenu& target, const qel_CMenu& menu, const ActionHook& onAction, const SubmenuHook& onSubmenu);

} // namespace qel_qt_UMenus
