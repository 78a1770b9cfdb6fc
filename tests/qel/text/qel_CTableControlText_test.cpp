/*
 * Checks how static text with tabs and line ends becomes nuggets whose tab widths line up the
 * columns. Appending leaves the layout open; the next read of nuggets or text computes it.
 * Neighbouring lines with tabs form one block, a line without tabs ends it, and each block is
 * aligned by itself.
 */
#include "qel_CTableControlText.h"

#include "qel_CNotifyingValueNugget.h"
#include "qel_NuggetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The nuggets as text: tabs as "<tab N>", line ends as "<nl>", others as their text.
std::vector<std::string> Describe(qel_CTableControlText& text)
{
    std::vector<std::string> out;
    for (qel_CTextNugget* n = text.GetFirstNugget(); n != nullptr; n = text.GetNextNugget(n)) {
        if (auto* tab = dynamic_cast<qel_CTabNugget*>(n))
            out.push_back("<tab " + std::to_string(tab->GetWidth()) + ">");
        else if (dynamic_cast<qel_CNewLineNugget*>(n))
            out.push_back("<nl>");
        else
            out.push_back(n->GetText());
    }
    return out;
}

TEST(QelTableControlText, SplitsTabsAndLinesAndAlignsColumns)
{
    qel_CTableControlText text;
    CCodeRecorder recorder;
    recorder.Watch(&text, {kControlTextTablesLaidOut});
    text.AppendStaticText("a\tbb\tc\r1\t2\t3");
    EXPECT_FALSE(text.IsLaidOut());
    // A column is as wide as its longest cell plus 2. The second holds bb, which makes 2 + 2 = 4,
    // so the cell 2 below it needs a tab of 3.
    EXPECT_EQ(Describe(text), (std::vector<std::string>{"a", "<tab 2>", "bb", "<tab 2>", "c", "<nl>", "1", "<tab 2>",
                                                        "2", "<tab 3>", "3"}));
    EXPECT_EQ(text.GetText(), "a  bb  c\r1  2   3");
    // One layout served both reads above.
    EXPECT_EQ(recorder.codes.size(), 1u);
    EXPECT_EQ(text.GetTableBlocks().size(), 1u);
}

TEST(QelTableControlText, BlocksAndLimits)
{
    // Rows: the static text, the nuggets after layout, the number of blocks.
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> nuggets;
        size_t blocks;
    };
    // Longer than a column may get: the tab behind it is 0, and the z below is filled only up to
    // 60 (1 + 59), not to 72.
    const std::string longCell(70, 'x');
    const std::vector<Row> rows = {
        {"no tabs", "plain\rtext", {"plain", "<nl>", "text"}, 0},
        {"starts with a tab", "\tx", {"<tab 2>", "x"}, 1},
        {"a long cell", longCell + "\ty\rz\tw", {longCell, "<tab 0>", "y", "<nl>", "z", "<tab 59>", "w"}, 1},
        {"a plain line between", "a\tb\rmiddle\rccc\td",
         {"a", "<tab 2>", "b", "<nl>", "middle", "<nl>", "ccc", "<tab 2>", "d"}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CTableControlText text;
        text.AppendStaticText(row.text);
        EXPECT_EQ(Describe(text), row.nuggets);
        EXPECT_EQ(text.GetTableBlocks().size(), row.blocks);
    }
}

TEST(QelTableControlText, ValueChangesWaitForTheNextRead)
{
    qel_LNotifyingValue<int32_t> value(qel_FourChar("Vchg"), 7);
    qel_CTableControlText text;
    text.AppendStaticText("n\t");
    text.AppendNugget(std::make_unique<qel_CNotifyingLongNugget>(&value, false));
    text.AppendStaticText("\rmean\t2");
    // The first column is mean plus 2, so 6 wide, and n is followed by 5 spaces.
    EXPECT_EQ(text.GetText(), "n     7\rmean  2");
    qel_CTextNugget* label = text.GetFirstNugget();
    EXPECT_TRUE(text.IsInTable(label));
    // The change only marks the layout as open; the GetText below makes it again.
    value.Set(123456);
    EXPECT_FALSE(text.IsLaidOut());
    EXPECT_EQ(text.GetText(), "n     123456\rmean  2");
}

} // namespace
