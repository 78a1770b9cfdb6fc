// qel_CMenuItemInstaller: items recorded by string-list text and command, appended to a
// menu later in the order they were recorded.
#pragma once

#include <cstdint>
#include <vector>

class qel_CMenu;

// A value type; main thread.
class qel_CMenuItemInstaller {
public:
    void AddItem(int32_t command, int16_t listId, int16_t index);
    // An item that opens the menu resource submenuId as its submenu.
    void AddSubmenuItem(int32_t command, int16_t listId, int16_t index, int16_t submenuId);
    void AddSeparator();
    int32_t Count() const { return static_cast<int32_t>(mEntries.size()); }
    bool IsEmpty() const { return mEntries.empty(); }

    // Appends the entries to the menu in order: separators, items with their texts read
    // from the application's string lists (mnemonic markers go as AppendItem removes
    // them), submenu items with their submenus loaded from the application's resources.
    // A missing text throws qel_XPlatformError -192; the entries before it stay appended.
    void InstallInto(qel_CMenu& menu) const;

private:
    enum class EKind : int32_t { kItem = 0, kSeparator = 1, kSubmenuItem = 2 };
    struct SEntry {
        EKind kind;
        int16_t listId;
        int16_t index;
        int32_t command;
        int16_t submenuId;
    };

    std::vector<SEntry> mEntries;
};
