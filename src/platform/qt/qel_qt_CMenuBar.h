// qel_qt_CMenuBar: the application's menu bar mirrored onto a QMenuBar.
#pragma once

#include "qel_CMenuBar.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QMenu;
class QMenuBar;
class qel_CHostWindow;

// Each installed top menu shows as a QMenu of the QMenuBar, in bar order. Before a QMenu
// shows (aboutToShow) the update pass runs for the serving window (qel_CMenuBar), so that
// its target chain enables, checks and retitles the items, and the QMenu is filled from
// the framework menu; a chosen item goes to the serving window as a menu-command event,
// through its dispatcher's guard. Without a serving window every item is disabled and
// nothing is sent. A menu of one window (a selected frame's own menu) shows only while
// that window serves, so that documents side by side never show each other's menus.
// Shortcuts are shown in the items but not given to Qt: windows whose dispatcher has this
// bar take a menu key through their target chain first (qel_qt_CWindow). Once the last
// open menu has closed, the serving window takes the keyboard back from the QMenuBar
// (which holds it after Escape), so that its keys and menu keys work at once.
//
// The QMenuBar is not owned (the widget tree owns it) and may go first; the QMenus are the
// bar's. Main thread only.
class qel_qt_CMenuBar : public QObject, public qel_CMenuBar {
public:
    explicit qel_qt_CMenuBar(QMenuBar* menuBar);
    ~qel_qt_CMenuBar() override;

    void InstallMenu(int16_t beforeId, qel_CMenu* menu) override;
    void UninstallMenu(qel_CMenu* menu) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // The base's, then the menus of the window show and those of other windows hide.
    void SetServingWindow(qel_CHostWindow* window) override;
    // The update pass for the serving window (every item disabled without one), then every
    // QMenu filled from its framework menu.
    void UpdateMenus();
    // The QMenu that shows an installed top menu; none for other menus.
    QMenu* GetQMenu(const qel_CMenu* menu) const;
    QMenuBar* GetQMenuBar() const { return mMenuBar.data(); }

private:
    struct SMirror {
        qel_CMenu* menu;
        std::unique_ptr<QMenu> qmenu;
        // The window it was installed for (compared, never used); null for every window.
        const qel_CHostWindow* owner = nullptr;
    };

    void Fill(QMenu& qmenu, const qel_CMenu& menu);
    void Choose(int16_t menuId, int32_t index);
    // After a menu closed: when no menu is open any more and the QMenuBar has the
    // keyboard, the serving window takes it (its top-level window when it is hidden).
    void ReturnKeyboard();
    // Takes the QMenu of the menu out of the bar and deletes it; nothing for other menus.
    void Drop(const qel_MNotifier* menu);

    QPointer<QMenuBar> mMenuBar;
    std::vector<SMirror> mMirrors;
};
