// The program's compiled string lists, text resources and menus, and the application's set of them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// One string list: item i is items[i]. An empty item counts as missing.
struct qel_SStringListTable {
    int16_t id;
    std::span<const std::string_view> items;
};

// One text resource: its bytes exactly, no terminator.
struct qel_STextResourceTable {
    int32_t id;
    std::string_view bytes;
};

// One item of a menu resource. The text keeps its mnemonic markers; a separator has no
// text and command 0. The shortcut is empty when its key code and character are both 0;
// its modifiers are the framework's modifier bits. A submenu id of 0 names no submenu.
struct qel_SMenuItemTable {
    int32_t command;
    std::string_view text;
    bool separator;
    uint16_t shortcutModifiers;
    uint8_t shortcutKeyCode;
    char32_t shortcutCharacter;
    int16_t submenuId;
};

// One menu resource: its id (1 to 32767), its title (with mnemonic markers) and its items.
struct qel_SMenuTable {
    int16_t id;
    std::string_view title;
    std::span<const qel_SMenuItemTable> items;
};

// A set of string lists, text resources and menus addressed by number: what a resource file is
// to the other builds. Refers to the tables without copying their texts, so the tables
// must outlive it (compiled tables live in static storage). Immutable after construction;
// any thread may read it. The application's file is a service (qel_UServices.h).
class qel_CResourceFile {
public:
    // A file without any list or text.
    qel_CResourceFile() = default;
    // Throws qel_XFormatError when two lists, or two texts, share an id.
    qel_CResourceFile(std::span<const qel_SStringListTable> lists,
                      std::span<const qel_STextResourceTable> texts);
    // The same, with menus; two menus with one id are refused likewise.
    qel_CResourceFile(std::span<const qel_SStringListTable> lists,
                      std::span<const qel_STextResourceTable> texts, std::span<const qel_SMenuTable> menus);

    // Item index (from 0) of the list; nothing when the list or the item does not exist,
    // or the index is negative. An empty item is returned as it is.
    std::optional<std::string_view> FindStringListItem(int16_t listId, int32_t index) const;
    // The bytes of the text resource; nothing when there is none.
    std::optional<std::string_view> FindText(int32_t id) const;
    // The menu resource with the id; null when there is none.
    const qel_SMenuTable* FindMenu(int16_t id) const;

    // The application's resources: the file installed, or an empty file while none is.
    static const qel_CResourceFile& Get();
    // Makes file the application's resources (borrowed; null: none) and answers the one it
    // replaces (null when none was installed). The resource library's registration routine
    // installs the program's file at start-up, before any text is read; tests install
    // tables of their own. Call it while no other thread reads texts.
    static const qel_CResourceFile* Install(const qel_CResourceFile* file);
    // A number that changes with every Install (0 before the first). Code that keeps what
    // it read from the resources compares it with the number it read under, and reads
    // again when another file was installed since: the address of a file alone cannot
    // tell, since a file installed later may live where an earlier one did.
    static uint64_t GetGeneration();

private:
    std::vector<qel_SStringListTable> mLists; // by id
    std::vector<qel_STextResourceTable> mTexts; // by id
    std::vector<qel_SMenuTable> mMenus; // by id
};

