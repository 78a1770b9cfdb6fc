// qel_CTableControlText: a control text that may hold tables written as plain text, with
// tabs between cells and carriage returns ending lines.
#pragma once

#include "qel_CControlText.h"

#include <utility>
#include <vector>

// Layout code: the table text has been laid out (tabs split and widths set).
inline constexpr qel_FourCC kControlTextTablesLaidOut = qel_FourChar("CTtc");

// Before the text is read, every tab and carriage return inside static text becomes a tab
// or new-line nugget; the blocks of consecutive lines holding tabs are found, and each
// tab nugget's width is set so the cells of a block line up in columns (in a fixed-width
// font): column width = the longest cell of the column (at most 58 characters), and the
// tab after a cell pads it to that width plus 2. Layout is deferred: a change only marks
// the text, and the next GetText, GetFirstNugget or LayOut does the work, then announces
// 'CTtc'. Main thread only.
class qel_CTableControlText : public qel_CControlText {
public:
    static constexpr int32_t kMaxColumnWidth = 58;

    class CMakeNuggetFunc {
    public:
        virtual ~CMakeNuggetFunc() = default;
        virtual std::unique_ptr<qel_CTextNugget> Make() const = 0;
    };

    qel_CTableControlText() = default;

    void TextChanged() override { mLaidOut = false; }
    qel_CString GetText() override;
    qel_CTextNugget* GetFirstNugget() override;

    void LayOut();
    bool IsLaidOut() const { return mLaidOut; }
    // The nugget lies in a table block of the last layout.
    bool IsInTable(const qel_CTextNugget* nugget) const;
    // (first nugget position, end position) of each block.
    const std::vector<std::pair<int32_t, int32_t>>& GetTableBlocks() const { return mBlocks; }

private:
    void Split(char separator, const CMakeNuggetFunc& make);
    void LayOutBlock(const std::vector<qel_CTextNugget*>& nuggets, int32_t first, int32_t end);

    std::vector<std::pair<int32_t, int32_t>> mBlocks;
    bool mLaidOut = true;
};
