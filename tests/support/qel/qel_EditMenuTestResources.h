// The Edit menu and the texts its handlers and the undo history show, as the program's
// resources have them, for the tests of menus, menu handlers and commands.
#pragma once

#include "qel_CResourceFile.h"

#include <array>
#include <cstdint>
#include <string_view>

// The undo history's texts (string list 129, items 0-3): the Undo and Redo items with and
// without something to undo or redo.
inline constexpr int16_t kUndoTextList = 129;
inline constexpr std::array<std::string_view, 4> kUndoTexts = {"&Undo", "Can't &Undo", "&Redo", "Can't &Redo"};

// The edit handlers' texts (string list 136): Hide (1), Cut, Copy, Paste (7-9), Delete (11)
// and Select All (12) with the name of what they act on, and the text palette's items
// (22, 23).
inline constexpr int16_t kEditTextList = 136;
inline constexpr std::array<std::string_view, 24> kEditTexts = {
    "", "&Hide <1>", "", "", "", "", "", "Cu&t <1>", "&Copy <1>", "&Paste <1>", "", "D&elete <1>",
    "Select &All <1>", "", "", "", "", "", "", "", "", "", "Show Text &Palette", "Hide Text &Palette"};

// The Edit menu (130): Undo, Redo, -, Cut, Copy, Paste, Delete, -, Select All, with their
// commands and shortcuts (0x0100 Ctrl, 0x0200 Shift).
inline constexpr int16_t kEditMenuId = 130;
inline constexpr qel_SMenuItemTable kEditMenuItems[] = {
    {11, "&Undo", false, 0x0100, 0, U'z', 0},
    {2536, "&Redo", false, 0x0300, 0, U'z', 0},
    {0, "", true, 0, 0, 0, 0},
    {12, "Cu&t", false, 0x0100, 0, U'x', 0},
    {13, "&Copy", false, 0x0100, 0, U'c', 0},
    {14, "&Paste", false, 0x0100, 0, U'v', 0},
    {15, "D&elete", false, 0, 0x75, 0, 0},
    {0, "", true, 0, 0, 0, 0},
    {16, "Select &All", false, 0x0100, 0, U'a', 0},
};

// Lists 129 and 136 as above.
inline constexpr std::array<qel_SStringListTable, 2> kEditMenuTextLists = {
    {{kUndoTextList, kUndoTexts}, {kEditTextList, kEditTexts}}};

// Installs the texts and the Edit menu while it lives, and puts the previous resources back.
class CEditMenuResources {
public:
    CEditMenuResources() : mPrevious(qel_CResourceFile::Install(&mFile)) {}
    ~CEditMenuResources() { qel_CResourceFile::Install(mPrevious); }
    CEditMenuResources(const CEditMenuResources&) = delete;
    CEditMenuResources& operator=(const CEditMenuResources&) = delete;

private:
    static constexpr qel_SMenuTable kMenus[] = {{kEditMenuId, "&Edit", kEditMenuItems}};
    const qel_CResourceFile mFile{kEditMenuTextLists, {}, kMenus};
    const qel_CResourceFile* mPrevious;
};
