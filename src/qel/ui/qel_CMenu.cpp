/*
 * Keeps menus as trees of items and runs popup menus over them. An item owns its submenu, the
 * submenu points back to its parent, and a separate list records the submenus in order of
 * attachment; AddSubmenu and DeleteSubmenuOfItem keep the three in step. Tracking hands a tree to
 * the installed service, turns the menu id and item it reports into a command, and returns that or
 * also posts it to the window for later delivery. Item indices start at 0, and a command of 0
 * means none throughout.
 */
#include "qel_CMenu.h"

#include "qel_CHostWindow.h"
#include "qel_CResourceFile.h"
#include "qel_CSystemEvent.h"
#include "qel_Exceptions.h"
#include "qel_UDeferredCalls.h"
#include "qel_UEventServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// Shortcut comparison looks at these four modifiers alone; other bits of an event are masked off.
constexpr uint16_t kShortcutModifierMask = kCommandKey | kShiftKey | kOptionKey | kControlKey;
constexpr int32_t kMissingResource = -192;

// Characters outside A to Z come back unchanged, so accented letters still differ by case.
char32_t FoldAsciiCase(char32_t c)
{
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

// Clamps an insertion index to 0 ... count.
size_t InsertionPoint(int32_t index, size_t count)
{
    if (index <= 0)
        return 0;
    return std::min(static_cast<size_t>(index), count);
}

// Drops the fraction toward zero, so -3.7 gives -3. The limits are tested first because converting
// an out-of-range double to an integer is undefined; the negated test also catches NaN, which
// gives the minimum.
int32_t TruncatedCoordinate(double value)
{
    if (!(value > -2147483648.0))
        return std::numeric_limits<int32_t>::min();
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(value));
}

} // namespace

// The four modifiers must agree exactly: a shortcut with command alone does not match command with
// shift. A nonzero key code decides by itself, and the character is compared only when there is
// none.
bool qel_SMenuShortcut::Matches(uint16_t eventModifiers, uint8_t eventKeyCode, char32_t eventCharacter) const
{
    if (IsEmpty() || (eventModifiers & kShortcutModifierMask) != (modifiers & kShortcutModifierMask))
        return false;
    if (keyCode != 0)
        return keyCode == eventKeyCode;
    return eventCharacter != 0 && FoldAsciiCase(character) == FoldAsciiCase(eventCharacter);
}

// "&File" becomes "File" and "A && B" becomes "A & B". An ampersand before a space or at the end
// of the text is no marker and stays, as in "R & D".
qel_CString StripMnemonicMarkers(const qel_CString& text)
{
    qel_CString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != ' ') {
            // The character after the marker stays and is not read as a marker itself.
            out.push_back(text[++i]);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Returns the offset in the stripped text, not in the given one, so its marker rules must stay the
// same as in StripMnemonicMarkers. In "A && &B" the pair counts as one kept character and the
// result is 4, the place of B in "A & B". Without a marked character it is -1.
int32_t FindMnemonicOffset(const qel_CString& text)
{
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i, ++kept) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != ' ') {
            if (text[i + 1] != '&')
                return static_cast<int32_t>(kept);
            ++i;
        }
    }
    return -1;
}

// qel_CMenu

qel_CMenu::qel_CMenu(const qel_CResourceFile& file, int16_t menuId) : mMenuId(menuId)
{
    const qel_SMenuTable* table = file.FindMenu(menuId);
    if (table == nullptr)
        throw qel_XPlatformError(kMissingResource, "there is no menu " + std::to_string(menuId));
    // The path starts with this menu's own id, so an item that names it again is caught.
    std::vector<int16_t> inside{menuId};
    LoadItems(file, *table, inside);
}

qel_CMenu::qel_CMenu(const qel_CResourceFile& file, const qel_SMenuTable& table, std::vector<int16_t>& inside)
    : mMenuId(table.id)
{
    LoadItems(file, table, inside);
}

// The mnemonic is taken from the title as given, because the stored title has lost its markers.
qel_CMenu::qel_CMenu(int16_t menuId, const qel_CString& title)
    : mMenuId(menuId), mTitle(StripMnemonicMarkers(title)), mTitleMnemonic(FindMnemonicOffset(title))
{
}

qel_CMenu::~qel_CMenu()
{
    // Submenus first, while this menu is whole: each tells its receivers it is going.
    for (SItem& item : mItems)
        item.submenu.reset();
}

// Loads depth first. The list named inside holds the ids from the outermost menu down to this one,
// which stops endless recursion: if menu 5 holds 6 and 6 names 5, loading throws.
void qel_CMenu::LoadItems(const qel_CResourceFile& file, const qel_SMenuTable& table, std::vector<int16_t>& inside)
{
    mTitle = StripMnemonicMarkers(qel_CString(table.title));
    mTitleMnemonic = FindMnemonicOffset(qel_CString(table.title));
    for (const qel_SMenuItemTable& row : table.items) {
        SItem item;
        item.separator = row.separator;
        if (!row.separator) {
            item.text = StripMnemonicMarkers(qel_CString(row.text));
            item.command = row.command;
            item.shortcut = qel_SMenuShortcut{row.shortcutModifiers, row.shortcutKeyCode, row.shortcutCharacter};
        }
        // The item goes in before its submenu is looked at, since the messages and AddSubmenu
        // below use its index, the last one.
        mItems.push_back(std::move(item));
        if (row.separator || row.submenuId == 0)
            continue;
        if (std::find(inside.begin(), inside.end(), row.submenuId) != inside.end())
            throw qel_XFormatError("menu " + std::to_string(table.id) + " item " + std::to_string(mItems.size() - 1) +
                                   " names menu " + std::to_string(row.submenuId) + ", which it lies inside");
        const qel_SMenuTable* sub = file.FindMenu(row.submenuId);
        if (sub == nullptr)
            throw qel_XFormatError("menu " + std::to_string(table.id) + " item " + std::to_string(mItems.size() - 1) +
                                   " names menu " + std::to_string(row.submenuId) + ", which does not exist");
        inside.push_back(row.submenuId);
        std::unique_ptr<qel_CMenu> submenu(new qel_CMenu(file, *sub, inside));
        // Leaving the path again lets a later item of this menu name the same submenu; just
        // nesting within itself is refused.
        inside.pop_back();
        AddSubmenu(static_cast<int32_t>(mItems.size() - 1), std::move(submenu));
    }
}

void qel_CMenu::SetItemMark(int32_t index, bool marked)
{
    if (IsValidIndex(index))
        mItems[static_cast<size_t>(index)].marked = marked;
}

void qel_CMenu::GetItemText(int32_t index, qel_CString& text) const
{
    text = IsValidIndex(index) ? mItems[static_cast<size_t>(index)].text : qel_CString();
}

// The text is compared with the stored, stripped one, case included, so it must be given without
// markers. The first match wins, and a miss sets the index to -1.
bool qel_CMenu::FindItemByText(const qel_CString& text, int32_t& index) const
{
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (!mItems[i].separator && mItems[i].text == text) {
            index = static_cast<int32_t>(i);
            return true;
        }
    }
    index = -1;
    return false;
}

int32_t qel_CMenu::GetItemCommand(int32_t index) const
{
    return IsValidIndex(index) ? mItems[static_cast<size_t>(index)].command : 0;
}

bool qel_CMenu::FindCommand(int32_t command, int32_t& index) const
{
    // Items without a command hold 0, so searching for 0 would find one of those; it counts as not
    // found. Submenus are not searched.
    if (command != 0) {
        for (size_t i = 0; i < mItems.size(); ++i) {
            if (mItems[i].command == command) {
                index = static_cast<int32_t>(i);
                return true;
            }
        }
    }
    index = -1;
    return false;
}

bool qel_CMenu::IsItemMarked(int32_t index) const
{
    return IsValidIndex(index) && mItems[static_cast<size_t>(index)].marked;
}

bool qel_CMenu::IsItemEnabled(int32_t index) const
{
    // A separator reports disabled even when EnableAllItems has set its flag.
    return IsValidIndex(index) && mItems[static_cast<size_t>(index)].enabled &&
           !mItems[static_cast<size_t>(index)].separator;
}

bool qel_CMenu::IsSeparator(int32_t index) const
{
    return IsValidIndex(index) && mItems[static_cast<size_t>(index)].separator;
}

qel_SMenuShortcut qel_CMenu::GetItemShortcut(int32_t index) const
{
    return IsValidIndex(index) ? mItems[static_cast<size_t>(index)].shortcut : qel_SMenuShortcut();
}

// Takes the first matching item of this menu alone. Disabled items match too, and submenus are not
// entered.
bool qel_CMenu::FindShortcut(uint16_t modifiers, uint8_t keyCode, char32_t character, int32_t& index) const
{
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i].shortcut.Matches(modifiers, keyCode, character)) {
            index = static_cast<int32_t>(i);
            return true;
        }
    }
    index = -1;
    return false;
}

// The order is that of attachment, which can differ from the order of the items.
std::vector<qel_CMenu*> qel_CMenu::GetSubmenus() const
{
    std::vector<qel_CMenu*> submenus;
    for (const qel_CMenu* submenu : mAttachOrder)
        submenus.push_back(const_cast<qel_CMenu*>(submenu));
    return submenus;
}

qel_CMenu* qel_CMenu::GetSubmenuOfItem(int32_t index) const
{
    return IsValidIndex(index) ? mItems[static_cast<size_t>(index)].submenu.get() : nullptr;
}

// Searches this menu first, then each submenu with all below it before the next, so with a
// repeated id the first one met is returned.
qel_CMenu* qel_CMenu::FindMenuByID(int16_t menuId)
{
    if (mMenuId == menuId)
        return this;
    for (const qel_CMenu* submenu : mAttachOrder) {
        if (qel_CMenu* found = const_cast<qel_CMenu*>(submenu)->FindMenuByID(menuId))
            return found;
    }
    return nullptr;
}

void qel_CMenu::SetItemText(int32_t index, const qel_CString& text)
{
    // The setters for text, command and shortcut pass over separators, which keep the values they
    // were made with.
    if (IsValidIndex(index) && !mItems[static_cast<size_t>(index)].separator)
        mItems[static_cast<size_t>(index)].text = StripMnemonicMarkers(text);
}

void qel_CMenu::SetTitle(const qel_CString& text)
{
    mTitle = StripMnemonicMarkers(text);
    mTitleMnemonic = FindMnemonicOffset(text);
}

void qel_CMenu::SetItemCommand(int32_t index, int32_t command)
{
    if (IsValidIndex(index) && !mItems[static_cast<size_t>(index)].separator)
        mItems[static_cast<size_t>(index)].command = command;
}

void qel_CMenu::SetItemShortcut(int32_t index, const qel_SMenuShortcut& shortcut)
{
    if (IsValidIndex(index) && !mItems[static_cast<size_t>(index)].separator)
        mItems[static_cast<size_t>(index)].shortcut = shortcut;
}

void qel_CMenu::EnableItem(int32_t index, bool enabled)
{
    if (!IsValidIndex(index))
        return;
    mItems[static_cast<size_t>(index)].enabled = enabled;
    // Enabling one item also enables the title, but disabling items, singly or all together,
    // leaves the title's state alone.
    if (enabled)
        mTitleEnabled = true;
}

void qel_CMenu::EnableAllItems()
{
    for (SItem& item : mItems)
        item.enabled = true;
    mTitleEnabled = true;
}

void qel_CMenu::DisableAllItems()
{
    for (SItem& item : mItems)
        item.enabled = false;
}

void qel_CMenu::ClearAllMarks()
{
    for (SItem& item : mItems)
        item.marked = false;
}

// Later items move up by one and take their submenus along, because each submenu is held by its
// item; the attachment list stores no indices and needs no change.
void qel_CMenu::InsertEntry(int32_t index, SItem item)
{
    mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(InsertionPoint(index, mItems.size())),
                  std::move(item));
}

void qel_CMenu::InsertItem(int32_t index, const qel_CString& text, int32_t command)
{
    SItem item;
    item.text = StripMnemonicMarkers(text);
    item.command = command;
    InsertEntry(index, std::move(item));
}

int32_t qel_CMenu::AppendItem(const qel_CString& text, int32_t command)
{
    InsertItem(CountItems(), text, command);
    return CountItems() - 1;
}

void qel_CMenu::InsertSeparator(int32_t index)
{
    SItem item;
    item.separator = true;
    InsertEntry(index, std::move(item));
}

int32_t qel_CMenu::AppendSeparator()
{
    InsertSeparator(CountItems());
    return CountItems() - 1;
}

void qel_CMenu::RemoveItem(int32_t index)
{
    if (!IsValidIndex(index))
        return;
    // The submenu goes first, so that the attachment list keeps no pointer to a menu destroyed
    // with its item.
    DeleteSubmenuOfItem(index);
    mItems.erase(mItems.begin() + index);
}

void qel_CMenu::RemoveAllItems()
{
    // Counting down keeps the remaining indices valid: with 3 items it removes 2, 1 and 0.
    for (int32_t i = CountItems(); i-- > 0;)
        RemoveItem(i);
}

// Takes ownership and replaces a submenu the item already has. The checks come before that
// deletion, so a refused submenu leaves the old one in place. A null submenu does nothing.
void qel_CMenu::AddSubmenu(int32_t index, std::unique_ptr<qel_CMenu> submenu)
{
    if (!submenu)
        return;
    if (!IsValidIndex(index) || mItems[static_cast<size_t>(index)].separator)
        throw qel_XFormatError("menu " + std::to_string(mMenuId) + " has no item " + std::to_string(index) +
                               " to hang a submenu from");
    // Walks from this menu up through its parents; taking one of them, or itself, as a submenu
    // would close a ring of ownership.
    bool holdsThis = false;
    for (const qel_CMenu* menu = this; menu != nullptr; menu = menu->mParent)
        holdsThis = holdsThis || menu == submenu.get();
    if (holdsThis || submenu->mParent != nullptr) {
        // Handed over all the same: the caller no longer holds it.
        submenu.release();
        throw qel_XFormatError("menu " + std::to_string(mMenuId) + " cannot take a submenu that holds it or "
                               "hangs from another menu");
    }
    DeleteSubmenuOfItem(index);
    qel_CMenu* added = submenu.get();
    // Reserving first means the later push_back cannot fail for lack of memory, after the item
    // already owns the submenu.
    mAttachOrder.reserve(mAttachOrder.size() + 1);
    added->mParent = this;
    mItems[static_cast<size_t>(index)].submenu = std::move(submenu);
    mAttachOrder.push_back(added);
    // Sent last, so that receivers find the submenu attached and its parent set.
    qel_CSubmenuNotification notification(index, added);
    Broadcast(notification);
}

void qel_CMenu::AttachSubmenuFromResource(int32_t index, int16_t menuId)
{
    AddSubmenu(index, std::make_unique<qel_CMenu>(qel_CResourceFile::Get(), menuId));
}

void qel_CMenu::DeleteSubmenuOfItem(int32_t index)
{
    if (!IsValidIndex(index))
        return;
    // Moved out first, so the item already has no submenu when the old one is destroyed at the end
    // of this method.
    std::unique_ptr<qel_CMenu> submenu = std::move(mItems[static_cast<size_t>(index)].submenu);
    if (!submenu)
        return;
    // AddSubmenu enters each submenu it attaches, so the search finds it; erasing at the end
    // position would be undefined.
    mAttachOrder.erase(std::find(mAttachOrder.begin(), mAttachOrder.end(), submenu.get()));
    submenu->mParent = nullptr;
}

void qel_CMenu::CopyItemsFrom(const qel_CMenu& menu)
{
    // Read by index: copying a menu into itself sees only the items it had.
    const int32_t count = menu.CountItems();
    for (int32_t i = 0; i < count; ++i) {
        const SItem& item = menu.mItems[static_cast<size_t>(i)];
        if (item.separator) {
            AppendSeparator();
            continue;
        }
        // Text and command are carried over, while mark, shortcut and enabled state keep a new
        // item's defaults. InsertEntry is used because InsertItem would strip the text a second
        // time.
        SItem copy;
        copy.text = item.text;
        copy.command = item.command;
        InsertEntry(CountItems(), std::move(copy));
        if (item.submenu) {
            auto submenu = std::make_unique<qel_CMenu>(item.submenu->mMenuId, qel_CString());
            // The title is already stripped and is assigned directly: "A &B", stored from "A &&B",
            // would shrink to "A B" if it went through the constructor.
            submenu->mTitle = item.submenu->mTitle;
            submenu->mTitleMnemonic = item.submenu->mTitleMnemonic;
            submenu->CopyItemsFrom(*item.submenu);
            // Attached once filled, so receivers of the broadcast see a complete submenu.
            AddSubmenu(CountItems() - 1, std::move(submenu));
        }
    }
}

// qel_CPopupMenu

void qel_CPopupMenu::SetItemMark(int32_t index, bool marked)
{
    // With a single mark the others are cleared whatever the arguments, so unmarking, or an index
    // out of range, leaves no item marked.
    if (mSingleMark)
        ClearAllMarks();
    qel_CMenu::SetItemMark(index, marked);
}

// Tracking

namespace {

// Stands in while no service is installed: it reports that nothing was chosen, so callers of Get
// need no null test.
class CNoPopupMenus : public qel_MPopupMenuService {
public:
    bool TrackMenu(const qel_CMenu&, qel_CHostWindow*, const qel_CPoint&, int32_t, int16_t&, int32_t&) override
    {
        return false;
    }
};

CNoPopupMenus gNoPopupMenus;
qel_MPopupMenuService* gPopupMenus = nullptr;

struct SPostedCommand {
    int32_t command;
    int16_t menuId;
    int32_t item;
    qel_CHostWindow* window;
};

// Owns the posted data from here on and frees it on each way out.
void DeliverPostedCommand(void* data)
{
    std::unique_ptr<SPostedCommand> posted(static_cast<SPostedCommand*>(data));
    // The window may have closed between posting and delivery, so its pointer is only compared
    // with the open windows before it is used.
    const auto& windows = qel_CHostWindow::GetAllWindows();
    if (std::find(windows.begin(), windows.end(), posted->window) == windows.end())
        return;
    // The event numbers items from 1: index 0 is sent as 1. The largest 16-bit value is the
    // ceiling, so adding 1 cannot overflow.
    const int16_t item = posted->item < std::numeric_limits<int16_t>::max()
                             ? static_cast<int16_t>(posted->item + 1)
                             : std::numeric_limits<int16_t>::max();
    const qel_CMenuEvent event(posted->command, posted->menuId, item, posted->window);
    posted->window->DispatchEvent(kEventMenuCommand, event.GetRecord());
}

} // namespace

qel_MPopupMenuService& qel_MPopupMenuService::Get()
{
    return gPopupMenus != nullptr ? *gPopupMenus : gNoPopupMenus;
}

// Returns the service installed before, or null, so that a caller can put it back. Installing null
// brings back the one that chooses nothing.
qel_MPopupMenuService* qel_MPopupMenuService::Install(qel_MPopupMenuService* service)
{
    return std::exchange(gPopupMenus, service);
}

namespace {

// The chosen command with the menu and item it came from.
struct SChoice {
    int32_t command = 0;
    int16_t menuId = 0;
    int32_t item = -1;
};

// Shows the menu and settles the choice. A dismissed menu, a menu id or item not in the tree, and
// an item without a command all give the same empty choice, with command 0.
SChoice Track(qel_CPopupMenu& menu, qel_CHostWindow* window, const qel_CPoint& globalPoint)
{
    int32_t initial = -1;
    // A single-mark menu passes its first marked item as the initial one, or item 0 when none is
    // marked; other menus pass -1.
    if (menu.GetSingleMark()) {
        initial = 0;
        for (int32_t i = 0; i < menu.CountItems(); ++i) {
            if (menu.IsItemMarked(i)) {
                initial = i;
                break;
            }
        }
    }
    const qel_CPoint topLeft(TruncatedCoordinate(globalPoint.x), TruncatedCoordinate(globalPoint.y));
    SChoice choice;
    if (!qel_MPopupMenuService::Get().TrackMenu(menu, window, topLeft, initial, choice.menuId, choice.item))
        return SChoice();
    // The choice may lie in a submenu, so the reported menu id is looked up through the whole
    // tree.
    const qel_CMenu* chosen = menu.FindMenuByID(choice.menuId);
    if (chosen == nullptr || !chosen->IsValidIndex(choice.item))
        return SChoice();
    choice.command = chosen->GetItemCommand(choice.item);
    if (choice.command == 0)
        return SChoice();
    int32_t own = -1;
    // Marks only an item of the top menu. A command chosen in a submenu leaves the marks alone
    // unless the top menu has an item with the same command.
    if (menu.GetMarkChosen() && menu.FindCommand(choice.command, own))
        menu.SetItemMark(own, true);
    return choice;
}

} // namespace

int32_t TrackPopupMenu(qel_CPopupMenu& menu, qel_CHostWindow* window, const qel_CPoint& globalPoint)
{
    return Track(menu, window, globalPoint).command;
}

int32_t TrackPopupMenuAndPost(qel_CPopupMenu& menu, qel_CHostWindow* window, const qel_CPoint& globalPoint)
{
    const SChoice choice = Track(menu, window, globalPoint);
    // Without a window there is nowhere to deliver, and the command is just returned.
    if (choice.command != 0 && window != nullptr) {
        auto posted = std::make_unique<SPostedCommand>(SPostedCommand{choice.command, choice.menuId, choice.item, window});
        // Ownership passes to the callback only when posting succeeds; otherwise the pointer frees
        // the data here. The command is returned either way.
        if (PostDeferredCallback(&DeliverPostedCommand, posted.get()))
            posted.release();
    }
    return choice.command;
}
