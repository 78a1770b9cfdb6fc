// qel_CFontRegistryIOHelper: turns font numbers into positions of a document's font table
// and back while one document is written or read.
#pragma once

#include "qel_CFontFamilyRegistry.h"

#include <cstdint>
#include <vector>

// Font numbers are only valid on the machine that made them, so documents store the
// position of each font in their font table instead. Before a write the used list is
// filled (ascending, without duplicates); while a font table is read, the read list
// receives the local font number of each entry in table order. One helper at a time is
// current (SetCurrentFontIOHelper); none outside a document read or write, and then
// numbers pass through unchanged. Main thread only.
class qel_CFontRegistryIOHelper {
public:
    const std::vector<int32_t>& GetUsedFonts() const { return mUsed; }
    const std::vector<int32_t>& GetReadFonts() const { return mRead; }
    void ClearUsedFonts() { mUsed.clear(); }
    // Keeps the list ascending; a font already there is not added again.
    void AddUsedFont(int32_t font);
    void AppendReadFont(int32_t font) { mRead.push_back(font); }

private:
    std::vector<int32_t> mUsed;
    std::vector<int32_t> mRead;
};

qel_CFontRegistryIOHelper* GetCurrentFontIOHelper();
// Installs the helper (or none) and answers the one it replaces.
qel_CFontRegistryIOHelper* SetCurrentFontIOHelper(qel_CFontRegistryIOHelper* helper);
// The font's position in the current helper's used list, the list's length for a font not
// in it, or the font itself when no helper is current.
int32_t FontToTableIndex(int32_t font);
// The read list's entry at the index; the index itself when no helper is current or the
// index is not a position of the list (past its end, or negative in a damaged stream).
int32_t TableIndexToFont(int32_t index);
void AddFont(qel_CFontRegistryIOHelper& helper, int32_t font);

// Makes a helper current for its lifetime and restores the previous one on every exit.
class qel_StFontIOHelper {
public:
    explicit qel_StFontIOHelper(qel_CFontRegistryIOHelper* helper) : mPrevious(SetCurrentFontIOHelper(helper)) {}
    ~qel_StFontIOHelper() { SetCurrentFontIOHelper(mPrevious); }
    qel_StFontIOHelper(const qel_StFontIOHelper&) = delete;
    qel_StFontIOHelper& operator=(const qel_StFontIOHelper&) = delete;

private:
    qel_CFontRegistryIOHelper* mPrevious;
};
