// The summary table's commands on its analysis: Add Basic Statistics and the number-format
// change, through Do, Undo and Redo of an undo history.
#include "vl_CChangeCellCountCmd.h"
#include "vl_CChangeMTFormatCmd.h"
#include "vl_CPreserveMTStateCmd.h"
#include "vl_CRenameCategoryCommand.h"
#include "vl_CShowBasicStatsCmd.h"

#include "qel_CPropertyList.h"
#include "qel_CTable.h"
#include "qel_HistoryOwner.h"
#include "qel_UFormatProperties.h"
#include "ViewTestSupport.h"
#include "vl_CFormula.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CNamespace.h"
#include "vl_SummaryTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Runs the typed text through the engine and returns the text it reports back, so expectations
// compare stored forms and don't depend on how the engine spells a formula.
std::string Serialized(const std::string& text)
{
    vl_CFormula formula;
    formula.TypeTextClassic(text);
    return std::string(formula.GetText());
}

// Starts each test with an attached analysis over three cases and one formula, mean(). The tests
// make commands with new and never delete them, and still ask them for texts and indexes after
// Do(true).
class VlSummaryCommands : public vl_CSummaryTest {
protected:
    void SetUp() override
    {
        vl_CSummaryTest::SetUp();
        // The analysis has to be attached first, because analysis() dereferences the pointer the
        // model returns.
        model.AttachAnalysis();
        model.SourceNodeChanged(&source);
        analysis().AddFormulaFromList(vl_CMeasuresAnalysis::kTextsList, 10); // mean()
    }
    vl_CMeasuresAnalysis& analysis() { return *model.GetAnalysis(); }
    Strings Formulas()
    {
        Strings texts;
        for (int16_t i = 0; i < analysis().GetFormulaCount(); ++i)
            texts.push_back(std::string(analysis().GetFormula(i)->GetText()));
        return texts;
    }

    // Declared before the model, so it is destroyed after it: members go in reverse order, and the
    // model works on this source.
    vl_CSummarySource source{std::vector<double>{1, 2, 3}};
    vl_CMTModel model{nullptr, true};
    // Declared last, so the history and its commands go first, while the model they were made for
    // is still there.
    CHistoryOwner owner;
};

} // namespace

TEST_F(VlSummaryCommands, AddBasicStatisticsAddsWhatIsMissingAndUndoRemovesOnlyThat)
{
    const Strings before{Serialized("mean()")};
    ASSERT_EQ(Formulas(), before);
    // The formula already present keeps its place at the front and the four missing ones follow
    // it.
    const Strings after{Serialized("mean()"), Serialized("count()"), Serialized("stdDev()"),
                        Serialized("stdError()"), Serialized("count(missing())")};
    auto* command = new vl_CShowBasicStatsCmd(&owner, model);
    command->Do(true);
    EXPECT_EQ(Formulas(), after);
    // These are not positions in the table, where 0 is the mean() that was there before. The gap
    // at 1 stands for the one statistic that did not have to be added.
    EXPECT_EQ(command->GetAddedIndexes(), (std::vector<int32_t>{0, 2, 3, 4}));
    EXPECT_TRUE(model.HasBasicStatistics());
    EXPECT_EQ(command->GetUndoText(), "&Undo Add Basic Statistics");
    EXPECT_EQ(command->GetRedoText(), "&Redo Add Basic Statistics");

    // Undo takes away just the four added formulas; a plain clearing of the list would lose mean()
    // as well.
    owner.history.Undo();
    EXPECT_EQ(Formulas(), before);
    EXPECT_FALSE(model.HasBasicStatistics());
    owner.history.Redo();
    EXPECT_EQ(Formulas(), after);
}

TEST_F(VlSummaryCommands, FormatChangeUndoesOneFormulaOrTheWholeTable)
{
    // A second formula, index 1, is needed to tell a change of one formula from a change of all.
    analysis().AddFormulaFromList(vl_CMeasuresAnalysis::kTextsList, 9); // count()
    qel_CSimplePropertyList three;
    qel_UFormatProperties::SetFormatDigits(three, 3);
    qel_CSimplePropertyList nine;
    qel_UFormatProperties::SetFormatDigits(nine, 9);
    // Reads the digits in effect for one formula in a cell, which may come from the formula's own
    // format or from the shared list.
    const auto digits = [this](int16_t f) {
        return qel_UFormatProperties::GetFormatDigits(analysis().GetCellFormat(qel_STableCell(), f));
    };

    // Table: the formula index and the digits of formula 0, formula 1 and the shared list
    // after Do and after Undo.
    struct SRow {
        const char* name;
        int16_t formula;
        // A reference, so the property lists three and nine must outlive the rows.
        const qel_CSimplePropertyList& format;
        std::vector<int32_t> done, undone;
    };
    // All three values start at 6. Changing formula 1 gives 6, 3, 6: its neighbour and the shared
    // list stay. With kNoFormula the shared list changes too, giving 9, 9, 9.
    const SRow rows[] = {
        {"formula 1 only", 1, three, {6, 3, 6}, {6, 6, 6}},
        {"the whole table", vl_CMeasuresAnalysis::kNoFormula, nine, {9, 9, 9}, {6, 6, 6}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* command = new vl_CChangeMTFormatCmd(&owner, analysis(), row.format, row.formula);
        command->Do(true);
        EXPECT_EQ((std::vector<int32_t>{digits(0), digits(1),
                                        qel_UFormatProperties::GetFormatDigits(analysis().GetFormatList())}),
                  row.done);
        EXPECT_EQ(command->GetUndoText(), "&Undo Format Change");
        owner.history.Undo();
        EXPECT_EQ((std::vector<int32_t>{digits(0), digits(1),
                                        qel_UFormatProperties::GetFormatDigits(analysis().GetFormatList())}),
                  row.undone);
        // A second round trip that ends undone, so the next row starts from 6, 6, 6 again; a
        // format left behind by this row would show up there.
        owner.history.Redo();
        owner.history.Undo();
    }
}

TEST_F(VlSummaryCommands, RenamingATypedInCategorySwapsTheNames)
{
    vl_CMeasuresAnalysis& table = analysis();
    table.SetEntryColumnCount(2);
    table.SetEntryRowCount(2);
    // Axis 0 is the columns and axis 1 the rows. The index counts from 0 but the default names
    // count from 1, so index 1 on axis 1 is "RowCategory2".
    const auto name = [&table](int32_t axis, int32_t index) {
        qel_CString text;
        table.GetCategoryName(axis, 0, index, text);
        return std::string(text);
    };
    auto* command = new vl_CRenameCategoryCommand(&owner, table, 1, 1, "Smokers");
    command->Do(true);
    EXPECT_EQ(name(1, 1), "Smokers");
    // The other row and the column with the same index must keep their names, which catches a
    // mixed-up axis or index.
    EXPECT_EQ(name(1, 0), "RowCategory1");
    EXPECT_EQ(name(0, 1), "ColumnCategory2");
    EXPECT_EQ(command->GetUndoText(), "&Undo Category Change");
    owner.history.Undo();
    EXPECT_EQ(name(1, 1), "RowCategory2");
    owner.history.Redo();
    EXPECT_EQ(name(1, 1), "Smokers");

    // The same on the other axis, with the row rename still in the history below it; the single
    // undo that follows takes back only this one.
    auto* columns = new vl_CRenameCategoryCommand(&owner, table, 0, 0, "Left");
    columns->Do(true);
    EXPECT_EQ(name(0, 0), "Left");
    owner.history.Undo();
    EXPECT_EQ(name(0, 0), "ColumnCategory1");
}

// A count typed into a cell of a typed-in table: each step swaps the count with the one it
// replaced, so undo and redo give back either; what is no count is refused with the note
// and leaves neither the cell nor the history changed.
TEST_F(VlSummaryCommands, TypedInCountsChangeUndoablyAndNegativeOnesAreRefused)
{
    vl_CMeasuresAnalysis& table = analysis();
    table.SetEntryColumnCount(2);
    table.SetEntryRowCount(2);
    const qel_STableCell cell(1, 0);
    // The count that every undo below must give back.
    table.SetCellNumber(cell, 4);
    // In the accepted rows, stored is the count expected after Do; in the refused rows it is the
    // untouched 4.
    struct SRow {
        const char* name;
        double typed;
        double stored;
    };
    // A whole count, zero, a fraction (the table keeps whole counts), a large count.
    const SRow accepted[] = {
        {"a count", 12, 12},
        {"zero", 0, 0},
        {"a fraction is cut to its whole count", 7.9, 7},
        {"a large count", 2147483647.0, 2147483647.0},
    };
    for (const SRow& row : accepted) {
        SCOPED_TRACE(row.name);
        auto* command = new vl_CChangeCellCountCmd(&owner, table, cell, row.typed);
        ASSERT_TRUE(command->Do(true));
        EXPECT_EQ(command->GetUndoText(), "&Undo Frequency Change");
        EXPECT_EQ(table.GetCellNumber(cell), row.stored);
        EXPECT_EQ(table.GetCellNumber(qel_STableCell(0, 0)), 0) << "other cells keep theirs";
        owner.history.Undo();
        EXPECT_EQ(table.GetCellNumber(cell), 4);
        // The swap at work: for 7.9, Do leaves 7 in the cell, undo puts 4 back and redo brings 7
        // again, the cut count and not the typed fraction.
        owner.history.Redo();
        EXPECT_EQ(table.GetCellNumber(cell), row.stored);
        // Puts the cell back to 4 for the next row.
        owner.history.Undo();
    }

    // Less than zero, and no number at all: the note, nothing changed, no undo step.
    const SRow refused[] = {{"a negative count", -3, 4}, {"a missing number", std::nan(""), 4}};
    for (const SRow& row : refused) {
        SCOPED_TRACE(row.name);
        // Emptied first, so that CanUndo() below can only be true if the refused command entered
        // the history.
        owner.history.Clear();
        // A new recorder for each row, so exactly one note is expected in it.
        CAlertRecorder alerts;
        EXPECT_FALSE((new vl_CChangeCellCountCmd(&owner, table, cell, row.typed))->Do(true));
        EXPECT_EQ(alerts.alerts, Strings{"note: Use numbers greater than or equal to zero."});
        EXPECT_EQ(table.GetCellNumber(cell), row.stored);
        EXPECT_FALSE(owner.history.CanUndo());
    }
}

TEST_F(VlSummaryCommands, PreservedStateComesBackOnUndoAndGoesAgainOnRedo)
{
    // Two different texts make two rows, and "a" occurs twice, which gives the first cell its
    // count of 2 further down.
    const vl_CAttributeReference group = source.AddTexts("Group", {"a", "b", "a"});
    model.AppendAttribute(group, 1, -1);
    ASSERT_EQ(model.GetCellTable().GetRowCount(), 2);
    // Must be made before the changes below: undo returns to the state at this point, not to the
    // state when Do is called.
    auto* command = new vl_CPreserveMTStateCmd(&owner, model, 772, 6, 7);
    // What another object changes after the state was saved.
    model.RemoveAttribute(1, 0);
    analysis().AddFormulaFromList(vl_CMeasuresAnalysis::kTextsList, 11); // stdDev()
    ASSERT_EQ(model.GetCellTable().GetRowCount(), 1);
    // Do comes after the changes, so redo has to lead back to the table as it stands here: no row
    // attribute and two formulas.
    command->Do(true);
    EXPECT_EQ(command->GetUndoText(), "&Undo Add Attribute");

    owner.history.Undo();
    EXPECT_EQ(model.GetCellTable().GetRowCount(), 2);
    EXPECT_EQ(analysis().GetAttributeCount(1), 1);
    // Restoring must not leave the model in its reading state.
    EXPECT_FALSE(model.IsReading());
    EXPECT_EQ(analysis().GetCellCaseCount(qel_STableCell(0, 0)), 2);
    // The categorical rows had replaced mean() by count().
    EXPECT_EQ(Formulas(), Strings{Serialized("count()")});

    // Both changes return together, the removed attribute and the added stdDev(), though the
    // command made neither itself.
    owner.history.Redo();
    EXPECT_EQ(model.GetCellTable().GetRowCount(), 1);
    EXPECT_EQ(analysis().GetAttributeCount(1), 0);
    EXPECT_EQ(Formulas(), (Strings{Serialized("count()"), Serialized("stdDev()")}));
}
