/*
 * Keeps menu items as plain entries and turns them into real items on request. The string lists
 * are read only during installation, so a missing text shows up then and not while recording.
 * Installing leaves the entries in place, so it can be repeated for another menu.
 */
#include "qel_CMenuItemInstaller.h"

#include "qel_CMenu.h"
#include "qel_UStringLists.h"

void qel_CMenuItemInstaller::AddItem(int32_t command, int16_t listId, int16_t index)
{
    mEntries.push_back({EKind::kItem, listId, index, command, 0});
}

void qel_CMenuItemInstaller::AddSubmenuItem(int32_t command, int16_t listId, int16_t index, int16_t submenuId)
{
    mEntries.push_back({EKind::kSubmenuItem, listId, index, command, submenuId});
}

void qel_CMenuItemInstaller::AddSeparator()
{
    mEntries.push_back({EKind::kSeparator, 0, 0, 0, 0});
}

void qel_CMenuItemInstaller::InstallInto(qel_CMenu& menu) const
{
    for (const SEntry& entry : mEntries) {
        if (entry.kind == EKind::kSeparator) {
            menu.AppendSeparator();
            continue;
        }
        qel_CString text;
        LoadIndexedString(text, entry.listId, entry.index);
        const int32_t item = menu.AppendItem(text, entry.command);
        // Runs after AppendItem because the submenu is attached by the item number it answers.
        if (entry.kind == EKind::kSubmenuItem)
            menu.AttachSubmenuFromResource(item, entry.submenuId);
    }
}
