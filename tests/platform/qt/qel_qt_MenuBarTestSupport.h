// The menu bar used as a user uses it: a click on a menu's title opens it, a click on an
// item chooses it, Escape closes it; what the menu offers is read as the user reads it.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

namespace qel_qt_MenuBarTestSupport {

// A menu's items as the user reads them: "text" (the shortcut after a tab), "text ~" when
// disabled, "text *" when checked; separators left out.
inline std::vector<std::string> Items(const QMenu& menu)
{
    std::vector<std::string> items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        items.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " ~") +
                        (action->isChecked() ? " *" : ""));
    }
    return items;
}

// A closed menu leaves the bar's window active, as a window system does (the offscreen
// platform leaves the closed menu the active window instead).
inline void MenuClosed(QMenuBar& bar)
{
    QApplication::processEvents();
    if (QApplication::activePopupWidget() == nullptr && qobject_cast<QMenu*>(QApplication::activeWindow()) != nullptr)
        QApplication::setActiveWindow(bar.window());
    QApplication::processEvents();
}

// Clicks the title of the bar's menu that shows; the menu that opened, or null.
inline QMenu* OpenMenu(QMenuBar& bar, const QString& title)
{
    for (QAction* action : bar.actions()) {
        if (action->isVisible() && QString(action->text()).remove(QLatin1Char('&')) == title) {
            QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(action).center());
            return qobject_cast<QMenu*>(QApplication::activePopupWidget());
        }
    }
    return nullptr;
}

// Clicks the enabled item of the open menu whose text, shortcut aside, is the text; false
// (the menu closed) when there is none.
inline bool ClickItem(QMenuBar& bar, QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == text && action->isEnabled()) {
            QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(action).center());
            MenuClosed(bar);
            return true;
        }
    }
    menu.close();
    MenuClosed(bar);
    return false;
}

// Escape in the open menu.
inline void Escape(QMenuBar& bar, QMenu& menu)
{
    QTest::keyClick(&menu, Qt::Key_Escape);
    MenuClosed(bar);
}

// Opens the bar's menu, notes its items and clicks the item of the text; the items noted
// (none when the menu did not open). `chosen` tells whether the item was there, enabled.
inline std::vector<std::string> Choose(QMenuBar& bar, const QString& title, const QString& item,
                                       bool* chosen = nullptr)
{
    QMenu* menu = OpenMenu(bar, title);
    if (menu == nullptr)
        return {};
    std::vector<std::string> items = Items(*menu);
    const bool clicked = ClickItem(bar, *menu, item);
    if (chosen != nullptr)
        *chosen = clicked;
    return items;
}

} // namespace qel_qt_MenuBarTestSupport
