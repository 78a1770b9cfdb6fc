/*
 * Fills a menu bar whose items act on one formula field. The Edit and Insert menus come from fixed
 * tables here, the algebra menus from the engine's command table, read row by row. Keys are only
 * written into the item texts, never bound as shortcuts. Clicking an item passes its command
 * number to the field or its view, and handlers on a menu's aboutToShow bring enabled states, the
 * Undo and Redo texts and the check mark up to date just before they are seen.
 */
#include "vl_qt_UFormulaEditMenus.h"

#include "qel_CEditMenuHandler.h"
#include "qel_UResourceIDs.h"
#include "qel_UStringLists.h"
#include "vl_CFormulaEditView.h"
#include "vl_MEAlgebra.h"
#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEOperatorTable.h"
#include "vl_qt_CFormulaEditViewWidget.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace {

// The Undo and Redo texts (list 129: 0 "&Undo", 1 "Can't &Undo", 2 "&Redo", 3 "Can't &Redo")
// and the Edit items' texts of the Edit menu's list.
constexpr int16_t kUndoTexts = qel_UResourceIDs::kUndoRedoList;
// Positions in the Edit menu's text list, not command numbers; AddEditMenu's table pairs the two,
// so a change to the list's order must be followed here.
constexpr int32_t kCutItem = 2;
constexpr int32_t kCopyItem = 3;
constexpr int32_t kPasteItem = 4;
constexpr int32_t kDeleteItem = 6;
constexpr int32_t kSelectAllItem = 19;

QString ListText(int16_t list, int32_t item)
{
    const qel_CString text = qel_CStringListItem(list, item).GetString();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The item's title with its key after a tab, which QMenu shows as the item's shortcut
// without binding it: the key reaches the formula as a key press, where the engine decides
// (the command keys work only while they are switched on).
QString ItemText(const QString& title, const QString& key)
{
    // Without a key, as for Delete, the title stands alone, with no tab after it.
    return key.isEmpty() ? title : title + QLatin1Char('\t') + key;
}

void AddEditMenu(QMenuBar& bar, vl_qt_CFormulaEditViewWidget& field)
{
    QMenu* menu = bar.addMenu(QStringLiteral("&Edit"));
    menu->setObjectName(QStringLiteral("editMenu"));
    struct SItem {
        int32_t command;
        QString title;
        QKeySequence keys;
    };
    // The Undo and Redo texts here last until the menu first opens. The handler below then writes
    // the whole text anew, key included, so a changed key for either must be changed in both
    // places.
    const SItem items[] = {
        {kCommandUndo, ListText(kUndoTexts, 0), QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {kCommandRedo, ListText(kUndoTexts, 2), QKeySequence(Qt::CTRL | Qt::Key_R)},
        {kCommandCut, ListText(kEditMenuTextsList, kCutItem), QKeySequence(Qt::CTRL | Qt::Key_X)},
        {kCommandCopy, ListText(kEditMenuTextsList, kCopyItem), QKeySequence(Qt::CTRL | Qt::Key_C)},
        {kCommandPaste, ListText(kEditMenuTextsList, kPasteItem), QKeySequence(Qt::CTRL | Qt::Key_V)},
        {kCommandClear, ListText(kEditMenuTextsList, kDeleteItem), QKeySequence()},
        {kCommandSelectAll, ListText(kEditMenuTextsList, kSelectAllItem), QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    std::vector<std::pair<QAction*, int32_t>> actions;
    for (const SItem& item : items) {
        // The separators go before the item, which gives three groups: Undo and Redo, Cut to
        // Delete, and Select All.
        if (item.command == kCommandCut || item.command == kCommandSelectAll)
            menu->addSeparator();
        QAction* action =
            menu->addAction(ItemText(item.title, item.keys.toString(QKeySequence::NativeText)));
        action->setObjectName(QStringLiteral("edit%1").arg(item.command));
        // Copied because the handler runs long after the items array is gone.
        const int32_t command = item.command;
        QObject::connect(action, &QAction::triggered, &field, [&field, command] { field.RunCommand(command); });
        actions.emplace_back(action, command);
    }
    // The handler holds its own copy of the list, as the local one ends with this function. With
    // field as the context object, Qt drops the connection when field is destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, &field, [&field, actions] {
        vl_CFormulaEditView& view = field.GetView();
        for (const auto& [action, command] : actions) {
            switch (command) {
            case kCommandUndo:
                action->setEnabled(view.CanUndo());
                action->setText(ItemText(ListText(kUndoTexts, view.CanUndo() ? 0 : 1),
                                         QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText)));
                break;
            case kCommandRedo:
                action->setEnabled(view.CanRedo());
                action->setText(ItemText(ListText(kUndoTexts, view.CanRedo() ? 2 : 3),
                                         QKeySequence(Qt::CTRL | Qt::Key_R).toString(QKeySequence::NativeText)));
                break;
            // Delete needs what Cut and Copy need, so the three share one test; Paste and Select
            // All fall to the default and stay enabled.
            case kCommandCut:
            case kCommandCopy:
            case kCommandClear: action->setEnabled(view.CanCopy()); break;
            default: action->setEnabled(true); break;
            }
        }
    });
}

// The structures that have no key of their own on the keypad: a derivative (d/dx or the
// partial one, of the selection or of a placeholder) and a matrix (the selection as its
// first cell), which then grows by rows and columns at the caret.
void AddInsertMenu(QMenuBar& bar, vl_qt_CFormulaEditViewWidget& field)
{
    QMenu* menu = bar.addMenu(QStringLiteral("&Insert"));
    menu->setObjectName(QStringLiteral("insertMenu"));
    struct SItem {
        int32_t code;
        const char* title;
    };
    const SItem items[] = {
        {kMECmdTotalDerivative, "&Derivative d/dx"},
        {kMECmdPartialDerivative, "&Partial Derivative \u2202/\u2202x"},
        {kMEMatrix, "&Matrix"},
        {kMECmdAddRow, "Add Matrix &Row"},
        {kMECmdAddColumn, "Add Matrix &Column"},
    };
    for (const SItem& item : items) {
        // Sets the two derivatives apart from the three matrix items.
        if (item.code == kMEMatrix)
            menu->addSeparator();
        QAction* action = menu->addAction(QString::fromUtf8(item.title));
        action->setObjectName(QStringLiteral("insert%1").arg(item.code));
        const int32_t code = item.code;
        QObject::connect(action, &QAction::triggered, &field, [&field, code] {
            // The command goes straight to the view, so the widget is refreshed here afterwards.
            field.GetView().DoEngineCommand(code);
            field.Refresh();
        });
    }
}

} // namespace

// Translates the engine's modifier bits and key into one Qt key combination and lets Qt write it.
// For example, Control and Option with 'y' become META, ALT and Key_Y, "Meta+Alt+Y"; with 'Y'
// SHIFT is added as well.
QString vl_qt_UFormulaEditMenus::KeyText(int32_t modifiers, char32_t key)
{
    // ItemText turns the empty result into a title without a key.
    if (key == 0)
        return QString();
    int combined = 0;
    if (modifiers & kMEModCommand)
        combined |= Qt::CTRL;
    if (modifiers & kMEModOption)
        combined |= Qt::ALT;
    // CTRL already stands for the engine's Command, so its Control needs a modifier of its own to
    // stay distinct.
    if (modifiers & kMEModControl)
        combined |= Qt::META;
    if ((modifiers & kMEModShift) || (key >= U'A' && key <= U'Z'))
        combined |= Qt::SHIFT;
    // The engine's arrows are the control characters 28 to 31, which are not Qt's arrow codes, so
    // they are mapped one by one. Letters are shifted to upper case: 'a' is 97 - 97 + 65 = 65,
    // Key_A.
    switch (key) {
    case kMEKeyLeft: combined |= Qt::Key_Left; break;
    case kMEKeyRight: combined |= Qt::Key_Right; break;
    case kMEKeyUp: combined |= Qt::Key_Up; break;
    case kMEKeyDown: combined |= Qt::Key_Down; break;
    default:
        // Qt names a letter's key by its upper case; every other key by its character.
        combined |= static_cast<int>(key >= U'a' && key <= U'z' ? key - U'a' + U'A' : key);
        break;
    }
    return QKeySequence(combined).toString(QKeySequence::NativeText);
}

// One pass over the table opens a new menu wherever the menu title differs from the row before.
// Rows of one menu must therefore stand together: titles A, B, A would give three menus, two of
// them with the same object name.
void vl_qt_UFormulaEditMenus::Build(QMenuBar& bar, vl_qt_CFormulaEditViewWidget& field)
{
    AddEditMenu(bar, field);
    AddInsertMenu(bar, field);
    int32_t count = 0;
    const MEAlgebraCommandInfo* table = MEAlgebraCommandTable(count);
    QMenu* menu = nullptr;
    QString menuTitle;
    std::vector<std::pair<QAction*, int32_t>> actions;
    // Called once a menu has all its rows, since the handler keeps a copy of the list as it is
    // then: in the loop when the next menu begins, and after it for the last one.
    const auto finish = [&field](QMenu* done, std::vector<std::pair<QAction*, int32_t>> items) {
        QObject::connect(done, &QMenu::aboutToShow, &field, [&field, items] {
            for (const auto& [action, code] : items)
                action->setEnabled(field.GetView().CanDoAlgebraCommand(code));
        });
    };
    for (int32_t i = 0; i < count; ++i) {
        const MEAlgebraCommandInfo& row = table[i];
        const QString title = QString::fromUtf8(row.menu);
        if (menu == nullptr || title != menuTitle) {
            if (menu != nullptr)
                finish(menu, std::move(actions));
            // A moved-from vector is valid, but its contents are unspecified; clearing it makes
            // sure that the new menu starts with an empty list.
            actions.clear();
            menu = bar.addMenu(title);
            // The Rules menu is found again below by this name, so its title in the table must be
            // exactly "Rules".
            menu->setObjectName(QStringLiteral("algebra") + title);
            menuTitle = title;
        }
        QAction* action = menu->addAction(ItemText(QString::fromUtf8(row.title), KeyText(row.modifiers, row.key)));
        action->setObjectName(QStringLiteral("algebra%1").arg(row.code));
        const int32_t code = row.code;
        QObject::connect(action, &QAction::triggered, &field, [&field, code] { field.RunAlgebraCommand(code); });
        actions.emplace_back(action, code);
    }
    if (menu != nullptr)
        finish(menu, std::move(actions));

    // The command keys' switch stands in the Rules menu (in the last menu without one).
    QMenu* rules = bar.findChild<QMenu*>(QStringLiteral("algebraRules"));
    QMenu* home = rules != nullptr ? rules : menu;
    // With an empty table there is no menu to hold the switch, and it is left out.
    if (home == nullptr)
        return;
    home->addSeparator();
    QAction* keys = home->addAction(
        ItemText(QStringLiteral("Algebra Keys"),
                 KeyText(kMEModCommand | kMEModShift | kMEModOption, kMEExpertToggleKey)));
    keys->setObjectName(QStringLiteral("algebraKeys"));
    keys->setCheckable(true);
    // The engine's key can flip the switch too, so the check mark is read afresh at each opening.
    QObject::connect(home, &QMenu::aboutToShow, keys, [keys] { keys->setChecked(MEIsExpertKeys()); });
    // Qt has already flipped the check mark when triggered arrives. Reading the state back makes
    // the mark show what the engine holds, and setChecked does not emit triggered, so the handler
    // does not call itself.
    QObject::connect(keys, &QAction::triggered, keys, [keys](bool on) {
        MESetExpertKeys(on);
        keys->setChecked(MEIsExpertKeys());
    });
}
