#include "vl_UFormulaClipboard.h"

#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEFormulaText.h"
#include "vl_METestSupport.h"
#include "vl_TestClipboard.h"

#include "qel_UInterchangeFormats.h"
#include "qel_UMFSClipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An open expression holding a + b, current for the test, over a test clipboard.
class VlFormulaClipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
        METypeText("a+b");
    }
    void TearDown() override
    {
        MECloseExpression(expr);
        MEClearEngineBuffers();
    }
    std::string Text() const { return WriteFormulaText(expr->root); }

    METestEnvironment env;
    CTestClipboard clipboard;
    MEExpression* expr = nullptr;
};

TEST_F(VlFormulaClipboard, CopiesTheSelectionAsFormulaText)
{
    MEDispatchCommand(kMECmdMoveOut);  // b selected
    ASSERT_TRUE(MEHasCopyableSelection());
    vl_UFormulaClipboard::CopyFormulaToClipboard();
    ASSERT_EQ(clipboard.formatsHeld.count(qel_UMFSClipboard::kFormulaFormat), 1u);
    EXPECT_EQ(clipboard.formatsHeld.at(qel_UMFSClipboard::kFormulaFormat), "string[(**)\"b\"]");
    EXPECT_EQ(clipboard.formatsHeld.size(), 1u);
}

TEST_F(VlFormulaClipboard, CopiesNothingWithoutASelection)
{
    // An empty formula: its prompt is all there is.
    MECloseExpression(expr);
    expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
    ASSERT_FALSE(MEHasCopyableSelection());
    clipboard.formatsHeld[qel_UInterchangeFormats::kTextFormat] = "kept";
    vl_UFormulaClipboard::CopyFormulaToClipboard();
    EXPECT_EQ(clipboard.formatsHeld.count(qel_UMFSClipboard::kFormulaFormat), 0u);
    EXPECT_EQ(clipboard.formatsHeld.at(qel_UInterchangeFormats::kTextFormat), "kept");
}

// What a paste does with each clipboard: formula text that reads is pasted over the
// selection; text that does not read pastes nothing but is still the formula's; plain
// text alone is left to the caller.
TEST_F(VlFormulaClipboard, PastesFormulaTextAndLeavesPlainTextToTheCaller)
{
    const std::string before = "plus[(**)string[(**)\"a\"],string[(**)\"b\"]]";
    ASSERT_EQ(Text(), before);
    const struct {
        const char* name;
        qel_FourCC format;
        std::string bytes;
        bool taken;
        bool changed;
    } rows[] = {
        {"formula text", qel_UMFSClipboard::kFormulaFormat, "string[\"z\"]", true, true},
        {"formula text that does not read", qel_UMFSClipboard::kFormulaFormat, "plus[", true, false},
        {"plain text only", qel_UInterchangeFormats::kTextFormat, "z", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MECloseExpression(expr);
        MEClearEngineBuffers();
        expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
        METypeText("a+b");
        MEDispatchCommand(kMECmdMoveOut);  // b selected
        clipboard.formatsHeld.clear();
        clipboard.formatsHeld[row.format] = row.bytes;
        EXPECT_EQ(vl_UFormulaClipboard::PasteFormulaFromClipboard(), row.taken);
        if (row.changed)
            EXPECT_EQ(Text(), "plus[(**)string[(**)\"a\"],string[(**)\"z\"]]");
        else
            EXPECT_EQ(Text(), before);
    }
}

} // namespace
