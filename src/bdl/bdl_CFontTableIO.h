// bdl_CFontTableIO: the font table a document carries inside its content root, and the
// helper that collects the fonts used while a document is written or read.
#pragma once

#include "qel_CString.h"
#include "qel_MStreamable.h"

#include <cstdint>
#include <vector>

// A font as the table stores it: its family name and its text encoding (base, kind).
struct bdl_SFontEntry {
    qel_CString name;
    uint16_t encodingBase = 0;
    uint16_t encodingKind = 1;
    bool operator==(const bdl_SFontEntry&) const = default;
};

// The fonts of one write (the used list, in the order entered; a font entered twice is
// listed once) or one read (the read list, in table order, so that stored font positions
// name entries of it). While a document's content is written or read, one helper is the
// current one (bdl_CFontHelperScope). Main thread only.
class bdl_CFontIOHelper {
public:
    // The position of the font in the used list, entering it first when new.
    int32_t EnterFont(const bdl_SFontEntry& font);
    const std::vector<bdl_SFontEntry>& GetUsedFonts() const { return mUsed; }
    const std::vector<bdl_SFontEntry>& GetReadFonts() const { return mRead; }
    void AppendReadFont(const bdl_SFontEntry& font) { mRead.push_back(font); }
    void ClearReadFonts() { mRead.clear(); }

    // The current helper, or null.
    static bdl_CFontIOHelper* GetCurrent();

private:
    friend class bdl_CFontHelperScope;
    static bdl_CFontIOHelper*& Current();

    std::vector<bdl_SFontEntry> mUsed;
    std::vector<bdl_SFontEntry> mRead;
};

// Makes a helper current for its scope and puts the previous one back at its end, also
// when an exception passes.
class bdl_CFontHelperScope {
public:
    explicit bdl_CFontHelperScope(bdl_CFontIOHelper& helper) : mPrevious(bdl_CFontIOHelper::Current())
    {
        bdl_CFontIOHelper::Current() = &helper;
    }
    ~bdl_CFontHelperScope() { bdl_CFontIOHelper::Current() = mPrevious; }
    bdl_CFontHelperScope(const bdl_CFontHelperScope&) = delete;
    bdl_CFontHelperScope& operator=(const bdl_CFontHelperScope&) = delete;

private:
    bdl_CFontIOHelper* mPrevious;
};

// 'FnTb': a compact count of the current helper's used fonts (one byte below 254; 254
// and a uint16 below 65536; else 255 and a uint32), then one 'FnIO' object per font: the
// family name (string), then a 'TxEn' object (encoding base, kind: two uint16). Reading
// appends each font to the current helper's read list; a count larger than the bytes left
// could hold is a format error. Without a current helper it writes an empty table and
// reads into nothing.
class bdl_CFontTableIO : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("FnTb");

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
};
