/*
 * Keeps one QMenu for each installed framework menu and sends choices back to the framework.
 * InstallMenu builds the pair, while UninstallMenu, the dying notification and the destructor all
 * end it through Drop. Opening a menu runs UpdateMenus before Fill, so the items are built from
 * the state the update pass has just set. A triggered item goes through Choose to the serving
 * window; submenus and chosen items are remembered by menu ID and looked up again when used.
 */
#include "qel_qt_CMenuBar.h"

#include "qel_CHostWindow.h"
#include "qel_CMenu.h"
#include "qel_CSystemEvent.h"
#include "qel_qt_UMenus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <limits>

qel_qt_CMenuBar::qel_qt_CMenuBar(QMenuBar* menuBar) : mMenuBar(menuBar)
{
}

qel_qt_CMenuBar::~qel_qt_CMenuBar()
{
    // The QMenus go before the framework menus they show.
    while (!mMirrors.empty()) {
        // Drop erases the entry it finds, so the list shrinks on each pass and the loop ends.
        Drop(mMirrors.back().menu);
    }
}

void qel_qt_CMenuBar::InstallMenu(int16_t beforeId, qel_CMenu* menu)
{
    qel_CMenuBar::InstallMenu(beforeId, menu);
    auto qmenu = std::make_unique<QMenu>();
    QMenu* shown = qmenu.get();
    Fill(*shown, *menu);
    // The raw QMenu pointer stays good after the unique_ptr moves into mMirrors below: the owner
    // moves, the QMenu does not.
    QObject::connect(shown, &QMenu::aboutToShow, this, [this, shown, menu] {
        UpdateMenus();
        Fill(*shown, *menu);
    });
    // Escape leaves the QMenuBar with the keyboard only once the menu has gone.
    QObject::connect(shown, &QMenu::aboutToHide, this, [this] {
        // The zero timer fires from the event loop, after the hiding has finished. With this as
        // its context, the call is dropped if the bar is destroyed first.
        QTimer::singleShot(0, this, [this] { ReturnKeyboard(); });
    });
    auto before = std::find_if(mMirrors.begin(), mMirrors.end(),
                               [beforeId](const SMirror& mirror) { return mirror.menu->GetMenuID() == beforeId; });
    // ID 0 means the end of the bar, even if an installed menu has that ID; an ID that matches no
    // menu also lands there.
    if (beforeId == 0) {
        before = mMirrors.end();
    }
    if (mMenuBar) {
        if (before != mMirrors.end()) {
            mMenuBar->insertMenu(before->qmenu->menuAction(), shown);
        } else {
            mMenuBar->addMenu(shown);
        }
    }
    const qel_CHostWindow* owner = GetMenuWindow(menu);
    if (owner != nullptr)
        shown->menuAction()->setVisible(owner == GetServingWindow());
    // The same position as in the QMenuBar, so that mMirrors stays in bar order.
    mMirrors.insert(before, SMirror{menu, std::move(qmenu), owner});
}

void qel_qt_CMenuBar::SetServingWindow(qel_CHostWindow* window)
{
    qel_CMenuBar::SetServingWindow(window);
    const qel_CHostWindow* serving = GetServingWindow();
    for (SMirror& mirror : mMirrors) {
        if (mirror.owner != nullptr)
            mirror.qmenu->menuAction()->setVisible(mirror.owner == serving);
    }
}

void qel_qt_CMenuBar::UninstallMenu(qel_CMenu* menu)
{
    Drop(menu);
    qel_CMenuBar::UninstallMenu(menu);
}

void qel_qt_CMenuBar::ReceiveNotification(qel_CNotification& notification)
{
    // A top menu being destroyed: its QMenu goes first (the menu is compared, not used).
    if (notification.GetCode() == kNotifyNotifierDying) {
        Drop(notification.GetSender());
    }
    qel_CMenuBar::ReceiveNotification(notification);
}

void qel_qt_CMenuBar::Drop(const qel_MNotifier* menu)
{
    const auto it = std::find_if(mMirrors.begin(), mMirrors.end(),
                                 [menu](const SMirror& mirror) { return mirror.menu == menu; });
    // ReceiveNotification passes on the sender of every dying notification, so a sender without a
    // QMenu is a normal case here.
    if (it == mMirrors.end()) {
        return;
    }
    // The QPointer reads null once the QMenuBar is destroyed; then only the QMenu is left to
    // delete, which the erase does through its unique_ptr.
    if (mMenuBar) {
        mMenuBar->removeAction(it->qmenu->menuAction());
    }
    mMirrors.erase(it);
}

void qel_qt_CMenuBar::UpdateMenus()
{
    if (qel_CHostWindow* window = GetServingWindow()) {
        window->UpdateMenuBar(this);
    } else {
        DisableAllItems();
    }
    // Only the titles and their enabled state are carried over here; the items follow in Fill when
    // a menu is about to show.
    for (SMirror& mirror : mMirrors) {
        mirror.qmenu->setTitle(qel_qt_UMenus::ToMenuTitle(*mirror.menu));
        mirror.qmenu->setEnabled(mirror.menu->IsTitleEnabled());
    }
}

QMenu* qel_qt_CMenuBar::GetQMenu(const qel_CMenu* menu) const
{
    for (const SMirror& mirror : mMirrors) {
        if (mirror.menu == menu) {
            return mirror.qmenu.get();
        }
    }
    return nullptr;
}

void qel_qt_CMenuBar::Fill(QMenu& qmenu, const qel_CMenu& menu)
{
    qel_qt_UMenus::FillQMenu(
        qmenu, menu,
        [this](QAction& action, int16_t menuId, int32_t index) {
            // The action keeps numbers, not a menu pointer, so Choose can find that the menu is no
            // longer there and do nothing.
            QObject::connect(&action, &QAction::triggered, this, [this, menuId, index] { Choose(menuId, index); });
        },
        [this](QMenu& qsub, const qel_CMenu& submenu) {
            const int16_t id = submenu.GetMenuID();
            QObject::connect(&qsub, &QMenu::aboutToShow, this, [this, &qsub, id] {
                UpdateMenus();
                if (const qel_CMenu* current = FindMenu(id)) {
                    // The item that opens the submenu keeps its own text: filling sets the
                    // submenu's title, which is often shorter ("Size" under "Text Size").
                    const QString itemText = qsub.title();
                    Fill(qsub, *current);
                    qsub.setTitle(itemText);
                }
            });
        });
}

void qel_qt_CMenuBar::Choose(int16_t menuId, int32_t index)
{
    const qel_CMenu* menu = FindMenu(menuId);
    qel_CHostWindow* window = GetServingWindow();
    if (menu == nullptr || window == nullptr || menu->GetItemCommand(index) == 0) {
        return;
    }
    // The event counts items from 1 in 16 bits: index 0 is sent as item 1 and index 32766 as
    // 32767. Larger indexes are also sent as 32767 instead of wrapping to a negative number.
    const int16_t item = index < std::numeric_limits<int16_t>::max() ? static_cast<int16_t>(index + 1)
                                                                      : std::numeric_limits<int16_t>::max();
    const qel_CMenuEvent event(menu->GetItemCommand(index), menuId, item, window);
    window->DispatchEvent(kEventMenuCommand, event.GetRecord());
}

void qel_qt_CMenuBar::ReturnKeyboard()
{
    // The bar's own window is asked, not the application: the keyboard returns to it also
    // while the window system has not yet given that window back its activation.
    if (!mMenuBar || QApplication::activePopupWidget() != nullptr || mMenuBar->window()->focusWidget() != mMenuBar)
        return;
    // The cast gives null both without a serving window and for one that is not a QWidget; the
    // bar's top-level window then takes the keyboard.
    auto* window = dynamic_cast<QWidget*>(GetServingWindow());
    if (window == nullptr || !window->isVisible())
        window = mMenuBar->window();
    window->setFocus(Qt::OtherFocusReason);
}
