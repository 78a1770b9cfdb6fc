// The formula items of a summary table's formulas: which are offered for the selected
// formula, editing it in the (scripted) formula editor with OK, Apply and Cancel, refused
// formulas, and Cut, Copy, Paste and Clear with their undo.
#include "vl_CMeasEditFormulaHandler.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CUndoHistory.h"
#include "qel_HistoryOwner.h"
#include "qel_UMFSClipboard.h"
#include "vl_CFormula.h"
#include "vl_CMTModel.h"
#include "vl_CMTView.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CNamespace.h"
#include "vl_SummaryTestSupport.h"
#include "vl_TestClipboard.h"
#include "../formulaeditor/views/vl_ScriptedFormulaEditor.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Step = CScriptedFormulaEditor::Step;
using Strings = std::vector<std::string>;

// Types the text into a formula and reads it back, so an expected string has the same stored form
// that GetText gives for the table's own formulas. A comparison with the raw text would also test
// how typing rewrites it.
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

// The view's super view: the document's place in the view tree, giving the history.
class COwnerView : public qel_CSuperView {
public:
    COwnerView() : qel_CSuperView(nullptr, qel_CRect(0, 0, 400, 300), qel_FourChar("tOwn")) {}
    qel_MCommandOwner* GetCommandOwner() const override { return &owner; }
    // Mutable because GetCommandOwner is const yet must hand out a pointer through which the
    // history can be changed.
    mutable CHistoryOwner owner;
};

// A summary table without categories over x = 1, 2, 3, 10 with S1 = mean(x) and
// S2 = count(), its view and the handler; the scripted editor, a clipboard and alerts.
class VlMeasEditFormulaHandler : public vl_CSummaryTest {
protected:
    void SetUp() override
    {
        vl_CSummaryTest::SetUp();
        // The analysis must be attached first: analysis() dereferences the model's pointer without
        // a check.
        model.AttachAnalysis();
        model.SourceNodeChanged(&source);
        for (const char* text : {"mean(x)", "count()"}) {
            // The formula gets the analysis's namespace before its text is typed, unlike the bare
            // formula in Stored.
            vl_CFormula formula(analysis().GetFormulaNamespace());
            formula.TypeTextClassic(text);
            // Inserting at the current count appends, so mean(x) lands at index 0 (S1) and count()
            // at index 1 (S2).
            analysis().InsertFormula(analysis().GetFormulaCount(), formula);
        }
        ASSERT_EQ(Formulas(), StoredAll({"mean(x)", "count()"}));
        // The view sits under top, whose command owner holds the history that History() reads.
        view = new vl_CMTView(&top, qel_CRect(0, 0, 300, 200), model, nullptr);
        handler = std::make_unique<vl_CMeasEditFormulaHandler>(model, *view);
        // The append order fixes the item positions that Enabled() reports: Edit, Cut, Copy,
        // Paste, Clear. The command numbers do not run in that order, as Copy is 7168.
        for (const int32_t command : {7164, 7165, 7168, 7166, 7167})
            menu.AppendItem(qel_CString("item"), command);
    }
    vl_CMeasuresAnalysis& analysis() { return *model.GetAnalysis(); }
    Strings Formulas()
    {
        Strings texts;
        for (int16_t i = 0; i < analysis().GetFormulaCount(); ++i)
            texts.push_back(std::string(analysis().GetFormula(i)->GetText()));
        return texts;
    }
    // The value S<n> shows in the table's one cell.
    std::string Cell(int16_t formula)
    {
        // The index is zero-based, so S1 is formula 0. Without categories the table has the single
        // cell (0, 0).
        qel_CString text;
        analysis().GetCellText(qel_STableCell(0, 0), formula, text);
        return text;
    }
    // The items enabled after the update pass, as "E", "X", "C", "P", "L" in menu order
    // (Edit, Cut, Copy, Paste, Clear); "-" for one left off.
    std::string Enabled()
    {
        // Everything is switched off first, so an item shows as enabled only if this update pass
        // enabled it, not a previous one.
        menu.DisableAllItems();
        DeliverUpdateMenus(handler.get(), &bar, true);
        std::string shown;
        // One letter for each menu item, in the order SetUp appends them. An item added there
        // needs its letter here, or the index runs past the text.
        const char letters[] = "EXCPL";
        for (int32_t i = 0; i < menu.CountItems(); ++i)
            shown += menu.IsItemEnabled(i) ? letters[i] : '-';
        return shown;
    }
    // Sends the command straight to the handler, past the menu's enabled state, and returns
    // whether the handler took it.
    bool Choose(int32_t command) { return DeliverCommand(handler.get(), qel_CMenuEvent(command, 1, 1, nullptr)); }
    qel_CUndoHistory& History() { return top.owner.history; }
    std::string UndoText()
    {
        qel_CString undo, redo;
        History().GetUndoRedoTexts(undo, redo);
        return undo;
    }

    // Declared first, so the program texts are in place before the model and view are made and
    // outlast them.
    vl_CProgramListsScope programTexts{{768, 769, 772, 773, 774, 775, 1155, 1156, 1169, 1170, 1171, 1408},
                                       {21506, 21580}};
    vl_CSummarySource source{std::vector<double>{1, 2, 3, 10}};
    vl_CMTModel model{nullptr, true};
    COwnerView top;
    vl_CMTView* view = nullptr;
    // Declared after the model and top, so the handler is destroyed before either of them.
    std::unique_ptr<vl_CMeasEditFormulaHandler> handler;
    CScriptedFormulaEditor editor;
    CTestClipboard clipboard;
    CAlertRecorder alerts;
    qel_CMenu menu{0, qel_CString("Edit")};
    qel_CTempMenuBar bar{menu};
};

} // namespace

TEST_F(VlMeasEditFormulaHandler, OffersTheItemsForTheSelectedFormula)
{
    // Nothing selected (-2): every item is off.
    EXPECT_EQ(Enabled(), "-----");
    // A command that is off is also declined when sent directly, and no editor opens.
    EXPECT_FALSE(Choose(7164));
    EXPECT_TRUE(editor.runs.empty());
    analysis().SelectFormula(1);
    EXPECT_EQ(Enabled(), "EXC-L") << "the clipboard holds no formula";
    // Filling the clipboard changes just the Paste letter, from "EXC-L" to "EXCPL", with the
    // selection left as it was.
    clipboard.formatsHeld[qel_UMFSClipboard::kFormulaFormat] = Stored("max(x)");
    EXPECT_EQ(Enabled(), "EXCPL");
    // -1 stands for a new formula: it can be edited or pasted, there is nothing to copy.
    analysis().SetIndex(-1);
    EXPECT_EQ(Enabled(), "E--P-");
    // Copy is declined for a new formula, and a command number the handler does not know is passed
    // on as not handled.
    EXPECT_FALSE(Choose(7168));
    EXPECT_FALSE(Choose(12345));
}

TEST_F(VlMeasEditFormulaHandler, EditsTheSelectedFormulaAsOneUndoableChange)
{
    // R: x <- c(1, 2, 3, 10); median(x) is 2.5, max(x) 10.
    struct SRow {
        const char* name;
        std::deque<Step> script;
        Strings after;
        bool accepted;
    };
    // Apply takes effect at once and a later Cancel does not take it back: in the second row
    // max(x) stays and the min(x) typed after it is dropped. In the third row OK replaces what
    // Apply had set.
    const SRow rows[] = {
        {"OK", {Step::Type("median(x)"), Step::OK()}, StoredAll({"mean(x)", "median(x)"}), true},
        {"Apply, then Cancel", {Step::Type("max(x)"), Step::Apply(), Step::Type("min(x)"), Step::Cancel()},
         StoredAll({"mean(x)", "max(x)"}), false},
        {"Apply, then OK", {Step::Type("max(x)"), Step::Apply(), Step::Type("median(x)"), Step::OK()},
         StoredAll({"mean(x)", "median(x)"}), true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        analysis().SelectFormula(1);
        editor.script = row.script;
        // The editor's runs pile up over the rows, so this row's run is found at the count before
        // the command.
        const size_t run = editor.runs.size();
        ASSERT_TRUE(Choose(7164));
        ASSERT_EQ(editor.runs.size(), run + 1);
        EXPECT_EQ(editor.runs[run].title, "Expression for value");
        EXPECT_EQ(editor.runs[run].prompt, "S2 =");
        EXPECT_EQ(editor.runs[run].openedText, Stored("count()"));
        EXPECT_EQ(editor.runs[run].accepted, row.accepted);
        EXPECT_EQ(Formulas(), row.after);
        // Over 1, 2, 3, 10 the median is (2 + 3) / 2 = 2.5 and the maximum is 10, so the cell
        // shows that the table was recalculated with the new formula.
        EXPECT_EQ(Cell(1), row.after[1] == Stored("max(x)") ? "10" : "2.5");
        // One record even where Apply and OK each changed the formula, so a single Undo goes back
        // to count() and not to the applied max(x).
        EXPECT_EQ(History().CountRecords(), 1);
        EXPECT_EQ(UndoText(), "&Undo Formula Change");
        History().Undo();
        EXPECT_EQ(Formulas(), StoredAll({"mean(x)", "count()"}));
        EXPECT_EQ(Cell(1), "4");
        History().Redo();
        EXPECT_EQ(Formulas(), row.after);
        // This second Undo puts count() back for the next row, which opens the editor on it, and
        // clearing the history lets that row count its records from zero.
        History().Undo();
        History().Clear();
    }
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(VlMeasEditFormulaHandler, RefusedOrAbandonedEditsChangeNothing)
{
    // A bare case attribute, a name the table does not know (each refused on Apply and
    // OK, the window staying open with the reason), a cancel without Apply, and emptying
    // an existing formula without Apply before a Cancel.
    const std::string caseFree = "Case attributes here must occur inside \nfunctions such as max or mean.";
    // The refusal for a name outside the table's namespace, here y. The line break is part of the
    // message, as it is in the other one.
    const std::string unknown = "Summary table formulas may only use case\n attributes inside summary functions.";
    struct SRow {
        const char* name;
        std::deque<Step> script;
        Strings refusals;
    };
    const SRow rows[] = {
        {"a bare case attribute", {Step::Type("x"), Step::Apply(), Step::OK(), Step::Cancel()}, {caseFree, caseFree}},
        {"a case attribute beside a function", {Step::Type("mean(x) + x"), Step::OK(), Step::Cancel()}, {caseFree}},
        {"an unknown name", {Step::Type("mean(y)"), Step::OK(), Step::Cancel()}, {unknown}},
        {"cancelled", {Step::Type("max(x)"), Step::Cancel()}, {}},
        {"emptied, then cancelled", {Step::Type(""), Step::Cancel()}, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        analysis().SelectFormula(0);
        editor.script = row.script;
        editor.refusals.clear();
        ASSERT_TRUE(Choose(7164));
        // An empty script shows that the steps after a refusal ran too, so the window stayed open
        // until its Cancel.
        EXPECT_TRUE(editor.script.empty());
        // One reason for each refused attempt: the first row tries Apply and then OK, so it
        // collects two.
        EXPECT_EQ(editor.refusals, row.refusals);
        EXPECT_EQ(Formulas(), StoredAll({"mean(x)", "count()"}));
        EXPECT_EQ(History().CountRecords(), 0);
    }
    // The reasons appear in the editor window and not as alerts.
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(VlMeasEditFormulaHandler, AFormulaEmptiedAndAcceptedIsRemovedAndComesBackWithUndo)
{
    analysis().SelectFormula(0);
    editor.script = {Step::Type(""), Step::OK()};
    ASSERT_TRUE(Choose(7164));
    EXPECT_EQ(Formulas(), StoredAll({"count()"}));
    // With mean(x) gone, count() has moved to index 0 and counts the four cases.
    EXPECT_EQ(Cell(0), "4");
    History().Undo();
    EXPECT_EQ(Formulas(), StoredAll({"mean(x)", "count()"}));
    // The mean is 16 / 4 = 4, the same as the count, so it is the formula list above that shows
    // the two are back in their order.
    EXPECT_EQ(Cell(0), "4");
    EXPECT_EQ(Cell(1), "4");
}

TEST_F(VlMeasEditFormulaHandler, ANewFormulaTakesTheNextNumberAndGoesWithUndo)
{
    analysis().SetIndex(-1);
    editor.script = {Step::Type("median(x)"), Step::Apply(), Step::OK()};
    ASSERT_TRUE(Choose(7164));
    // The number is the one the formula will get: two formulas exist, so the new one is S3.
    EXPECT_EQ(editor.runs.at(0).prompt, "S3 =");
    EXPECT_EQ(editor.runs.at(0).openedText, "");
    EXPECT_EQ(Formulas(), StoredAll({"mean(x)", "count()", "median(x)"})) << "one new formula, not two";
    EXPECT_EQ(Cell(2), "2.5");
    History().Undo();
    EXPECT_EQ(Formulas(), StoredAll({"mean(x)", "count()"}));

    // Applied, then emptied and accepted: no formula stays behind.
    analysis().SetIndex(-1);
    // Apply has already added max(x) as a third formula, so accepting the empty text must remove
    // it again.
    editor.script = {Step::Type("max(x)"), Step::Apply(), Step::Type(""), Step::OK()};
    ASSERT_TRUE(Choose(7164));
    EXPECT_EQ(Formulas(), StoredAll({"mean(x)", "count()"}));
    // The first edit's record is still counted although it has been undone.
    EXPECT_EQ(History().CountRecords(), 1) << "only the first edit";
}

TEST_F(VlMeasEditFormulaHandler, CutCopyPasteAndClearGoThroughTheClipboardAndUndo)
{
    struct SRow {
        const char* name;
        int32_t command;
        Strings after;
        const char* undoText;
        const char* copied;
    };
    // Cut and Copy put the selected mean(x) on the clipboard, while Paste and Clear leave the
    // max(x) placed there. Paste replaces the selected formula and does not insert beside it. Copy
    // changes nothing, so it has no undo text.
    const SRow rows[] = {
        {"copy", 7168, StoredAll({"mean(x)", "count()"}), "", "mean(x)"},
        {"cut", 7165, StoredAll({"count()"}), "&Undo Cut Formula", "mean(x)"},
        {"paste", 7166, StoredAll({"max(x)", "count()"}), "&Undo Paste Formula", "max(x)"},
        {"clear", 7167, StoredAll({"count()"}), "&Undo Clear Formula", "max(x)"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        clipboard.formatsHeld.clear();
        clipboard.formatsHeld[qel_UMFSClipboard::kFormulaFormat] = Stored("max(x)");
        analysis().SelectFormula(0);
        ASSERT_TRUE(Choose(row.command));
        EXPECT_EQ(Formulas(), row.after);
        EXPECT_EQ(clipboard.formatsHeld[qel_UMFSClipboard::kFormulaFormat], Stored(row.copied));
        EXPECT_EQ(UndoText(), row.undoText);
        // Copy leaves no record, so there is nothing to undo in its row.
        if (History().CountRecords() > 0)
            History().Undo();
        EXPECT_EQ(Formulas(), StoredAll({"mean(x)", "count()"}));
        History().Clear();
    }
    EXPECT_TRUE(editor.runs.empty());
}

TEST_F(VlMeasEditFormulaHandler, APastedFormulaTheTableRefusesIsExplained)
{
    clipboard.formatsHeld[qel_UMFSClipboard::kFormulaFormat] = Stored("x");
    analysis().SelectFormula(0);
    // The command counts as handled even though the formula is refused. No editor window is open
    // to show the reason, so it comes as an alert.
    ASSERT_TRUE(Choose(7166));
    EXPECT_EQ(alerts.alerts, Strings{"note: Case attributes here must occur inside \nfunctions such as max or mean."});
    EXPECT_EQ(Formulas(), StoredAll({"mean(x)", "count()"}));
    EXPECT_EQ(History().CountRecords(), 0);
}
