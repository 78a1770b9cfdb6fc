// The undoable change of a summary table's formula: editing, adding, clearing, cutting and
// pasting one formula through Do, Undo and Redo of an undo history.
#include "vl_CChangeFunctionCommand.h"

#include "qel_HistoryOwner.h"
#include "vl_CFormula.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CNamespace.h"
#include "vl_SummaryTestSupport.h"

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

std::string Stored(const std::string& text)
{
    vl_CFormula formula;
    formula.TypeTextClassic(text);
    return std::string(formula.GetText());
}

Strings StoredAll(std::initializer_list<const char*> texts)
{
    Strings out;
    for (const char* text : texts)
        out.push_back(Stored(text));
    return out;
}

class VlChangeFunctionCommand : public vl_CSummaryTest {
protected:
    void SetUp() override
    {
        vl_CSummaryTest::SetUp();
        model.AttachAnalysis();
        model.SourceNodeChanged(&source);
        // S1 = mean(), S2 = count().
        analysis().AddFormulaFromList(vl_CMeasuresAnalysis::kTextsList, 10);
        analysis().InsertFormula(1, Typed("count()"));
        ASSERT_EQ(Formulas(), StoredAll({"mean()", "count()"}));
    }
    vl_CMeasuresAnalysis& analysis() { return *model.GetAnalysis(); }
    vl_CFormula Typed(const std::string& text)
    {
        vl_CFormula formula(analysis().GetFormulaNamespace());
        if (!text.empty())
            formula.TypeTextClassic(text);
        return formula;
    }
    Strings Formulas()
    {
        Strings texts;
        for (int16_t i = 0; i < analysis().GetFormulaCount(); ++i)
            texts.push_back(std::string(analysis().GetFormula(i)->GetText()));
        return texts;
    }

    vl_CSummarySource source{std::vector<double>{1, 2, 3}};
    vl_CMTModel model{nullptr, true};
    CHistoryOwner owner;
};

} // namespace

TEST_F(VlChangeFunctionCommand, DoUndoAndRedoEachChangeOfOneFormula)
{
    // An existing formula replaced, a new one at the end (-1), one cleared, cut or
    // replaced by a paste; the first, the last and a new index.
    struct SRow {
        const char* name;
        int16_t index;
        const char* formula;
        int32_t command;
        Strings done;
        const char* undoText;
        const char* redoText;
    };
    const SRow rows[] = {
        {"edit the first", 0, "max()", 7164, StoredAll({"max()", "count()"}), "&Undo Formula Change",
         "&Redo Formula Change"},
        {"add at the end", -1, "median()", 7164, StoredAll({"mean()", "count()", "median()"}),
         "&Undo Formula Change", "&Redo Formula Change"},
        {"cut the last", 1, "", 7165, StoredAll({"mean()"}), "&Undo Cut Formula", "&Redo Cut Formula"},
        {"paste over the last", 1, "min()", 7166, StoredAll({"mean()", "min()"}), "&Undo Paste Formula",
         "&Redo Paste Formula"},
        {"clear the first", 0, "", 7167, StoredAll({"count()"}), "&Undo Clear Formula", "&Redo Clear Formula"},
        {"a number without texts", 0, "min()", 9999, StoredAll({"min()", "count()"}), "", ""},
    };
    const Strings before = Formulas();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* command = new vl_CChangeFunctionCommand(&owner, model, 0, row.index, Typed(row.formula), row.command);
        EXPECT_EQ(command->GetUndoText(), row.undoText);
        EXPECT_EQ(command->GetRedoText(), row.redoText);
        command->Do(true);
        EXPECT_EQ(Formulas(), row.done);
        owner.history.Undo();
        EXPECT_EQ(Formulas(), before) << "the old formula is back at its place";
        owner.history.Redo();
        EXPECT_EQ(Formulas(), row.done);
        owner.history.Undo();
        ASSERT_EQ(Formulas(), before);
    }
}

TEST_F(VlChangeFunctionCommand, AFormulaTheEditorAppliedIsNotSetAgainByTheFirstDo)
{
    // The editor added S3 while it was open and told the command where it stands.
    int16_t index = -1;
    ASSERT_NE(analysis().AddNewFormula(index), nullptr);
    analysis().SetFormula(index, Typed("median()"), false);
    auto* command = new vl_CChangeFunctionCommand(&owner, model, 0, -1, Typed(""), 7164);
    command->SetIndex(index);
    command->SetNewFormula(Typed("median()"));
    EXPECT_TRUE(command->IsAlreadyApplied());
    command->Do(true);
    EXPECT_EQ(Formulas(), StoredAll({"mean()", "count()", "median()"})) << "no second new formula";
    owner.history.Undo();
    EXPECT_EQ(Formulas(), StoredAll({"mean()", "count()"}));
    owner.history.Redo();
    EXPECT_EQ(Formulas(), StoredAll({"mean()", "count()", "median()"}));
}

// The editor applied an emptied S1 while it was open and kept its row: the change removes
// it, and undo puts count() back in its place, once.
TEST_F(VlChangeFunctionCommand, AnEmptiedFormulaTheEditorAppliedGoesWithTheChange)
{
    // As the editor does it: the command is made, then the editor applies the empty text.
    auto* change = new vl_CChangeFunctionCommand(&owner, model, 0, 1, Typed(""), 7164);
    analysis().SetFormula(1, Typed(""), false);
    ASSERT_EQ(analysis().GetFormulaCount(), 2) << "the editor keeps the emptied row";
    change->SetNewFormula(Typed(""));
    change->Do(true);
    EXPECT_EQ(Formulas(), StoredAll({"mean()"}));
    owner.history.Undo();
    EXPECT_EQ(Formulas(), StoredAll({"mean()", "count()"}));
    owner.history.Redo();
    EXPECT_EQ(Formulas(), StoredAll({"mean()"}));
}

TEST_F(VlChangeFunctionCommand, TheOldFormulaIsCopiedWhenTheCommandIsMade)
{
    auto* command = new vl_CChangeFunctionCommand(&owner, model, 0, 1, Typed("max()"), 7164);
    EXPECT_EQ(std::string(command->GetOldFormula().GetText()), Stored("count()"));
    // Changed again before the command runs: undo brings back what was there when it was made.
    analysis().SetFormula(1, Typed("min()"), true);
    command->Do(true);
    owner.history.Undo();
    EXPECT_EQ(Formulas(), StoredAll({"mean()", "count()"}));
    EXPECT_TRUE(vl_CChangeFunctionCommand(&owner, model, 0, -1, Typed("max()"), 7164).GetOldFormula().IsEmpty());
}

TEST_F(VlChangeFunctionCommand, AListTheOwnerDoesNotHaveChangesNothing)
{
    auto* command = new vl_CChangeFunctionCommand(&owner, model, 7, 0, Typed("max()"), 7164);
    command->Do(true);
    owner.history.Undo();
    owner.history.Redo();
    EXPECT_EQ(Formulas(), StoredAll({"mean()", "count()"}));
}
