#include "vl_CEditFormulaHandler.h"

#include "vl_ScriptedFormulaEditor.h"

#include "qel_CCommand.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_HistoryOwner.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UMFSClipboard.h"
#include "qel_UStringLists.h"
#include "vl_CChangeOperandFormulaCmd.h"
#include "vl_CFormula.h"
#include "vl_EngineTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_TestClipboard.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Step = CScriptedFormulaEditor::Step;

// What holds a formula in these tests: a formula (or none), its undo history, and every
// formula put on it by the handler, as (text form, final).
struct STarget : CHistoryOwner {
    std::unique_ptr<vl_CFormula> formula;
    std::vector<std::pair<std::string, bool>> stored;

    std::string Text() const { return formula ? std::string(formula->GetText()) : std::string(); }
};

// The change command of the tests: exchanges the target's formula, skipping the first run
// when the editor applied the formula already; undo texts of string list 1408 by kind.
class CTargetFormulaCmd : public vl_CChangeFormulaCommand {
public:
    CTargetFormulaCmd(STarget& target, const vl_CFormula& oldFormula, const vl_CFormula& newFormula, int32_t kind)
        : vl_CChangeFormulaCommand(&target, true, true), mTarget(target), mOld(oldFormula)
    {
        *mNewFormula = newFormula;
        const int32_t pair = kind >= 7164 && kind <= 7167 ? kind - 7164 : 0;
        qel_CString undo;
        qel_CString redo;
        LoadIndexedString(undo, 1408, 23 + 2 * pair);
        LoadIndexedString(redo, 1408, 24 + 2 * pair);
        SetUndoRedoTexts(undo, redo);
    }
    void DoIt() override
    {
        if (!mAlreadyApplied)
            Put(*mNewFormula);
    }
    void UndoIt() override { Put(mOld); }
    void RedoIt() override { Put(*mNewFormula); }

private:
    void Put(const vl_CFormula& formula)
    {
        if (formula.IsEmpty())
            mTarget.formula.reset();
        else
            mTarget.formula = std::make_unique<vl_CFormula>(formula);
    }
    STarget& mTarget;
    vl_CFormula mOld;
};

// A handler over one target, named "x", whose names resolve over a table with the column
// x; it checks strictly, like the measure handler, when `strict` is set.
class CTestHandler : public vl_CEditFormulaHandler {
public:
    CTestHandler(STarget& target, std::shared_ptr<vl_EngineTest::CTestNamespace::STable> table, int32_t base = 0)
        : vl_CEditFormulaHandler(base), mTarget(target), mTable(std::move(table))
    {
    }

    bool CheckFormula(vl_CFormula& formula, qel_CString& message) override
    {
        return !strict || ValidateFormula(formula, message, true);
    }
    bool CanEditFormula() override { return canEdit; }
    qel_CHostWindow* GetOwnerWindow() override { return nullptr; }
    qel_MCommandOwner* GetCommandTarget() override { return &mTarget; }
    const vl_CFormula* GetFormula() override { return mTarget.formula.get(); }
    void SetTargetFormula(const vl_CFormula& formula, bool final) override
    {
        mTarget.stored.emplace_back(formula.GetText(), final);
        mTarget.formula = std::make_unique<vl_CFormula>(formula);
    }
    std::unique_ptr<vl_CNamespace> GetNamespace() override
    {
        return std::make_unique<vl_EngineTest::CTestNamespace>(mTable, &mTarget);
    }
    void GetEditorTitle(qel_CString& title) override { title = "Formula for x"; }
    void GetEditorPrompt(qel_CString& prompt) override { prompt = "x ="; }
    std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t commandNumber, qel_MCommandOwner*,
                                                    const vl_CFormula& oldFormula,
                                                    const vl_CFormula& newFormula) override
    {
        kinds.push_back(commandNumber);
        return std::make_unique<CTargetFormulaCmd>(mTarget, oldFormula, newFormula, commandNumber);
    }
    void EditAbandoned(bool wasEmpty) override { abandoned.push_back(wasEmpty); }

    bool canEdit = true;
    bool strict = false;
    std::vector<int32_t> kinds;
    std::vector<bool> abandoned;

private:
    STarget& mTarget;
    std::shared_ptr<vl_EngineTest::CTestNamespace::STable> mTable;
};

// A target with the formula text typed as given (none for an empty text), a handler over it
// with the scripted editor, a test clipboard and an alert recorder; the program's texts.
class VlEditFormulaHandler : public ::testing::Test {
protected:
    void Give(std::string_view typed)
    {
        target.formula = std::make_unique<vl_CFormula>(handler.GetNamespace());
        target.formula->TypeText(typed);
    }
    static std::string Typed(std::string_view typed)
    {
        vl_CFormula formula;
        formula.TypeText(typed);
        return formula.GetText();
    }
    std::string UndoText() const
    {
        qel_CString undo;
        qel_CString redo;
        target.history.GetUndoRedoTexts(undo, redo);
        return undo;
    }
    std::string RedoText() const
    {
        qel_CString undo;
        qel_CString redo;
        target.history.GetUndoRedoTexts(undo, redo);
        return redo;
    }
    bool Obey(int32_t command) { return handler.ObeyCommand(qel_CMenuEvent(command, 1, 1, nullptr)); }

    // The test functions install texts of their own once; the program's are installed after.
    const bool functionsReady = (vl_EngineTest::Functions(), true);
    std::shared_ptr<vl_EngineTest::CTestNamespace::STable> table = vl_EngineTest::MakeTable({{"x", {1, 2, 3}}});
    vl_CStringListsScope texts{{1408, 1170}, {21506, 21580}};
    STarget target;
    CTestHandler handler{target, table};
    CScriptedFormulaEditor editor;
    CTestClipboard clipboard;
    CAlertRecorder alerts;
};

TEST_F(VlEditFormulaHandler, OkRecordsOneUndoableChange)
{
    Give("x+1");
    const std::string before = target.Text();
    editor.script = {Step::Type("2*x"), Step::OK()};
    ASSERT_TRUE(Obey(7164));

    ASSERT_EQ(editor.runs.size(), 1u);
    EXPECT_EQ(editor.runs[0].title, "Formula for x");
    EXPECT_EQ(editor.runs[0].prompt, "x =");
    EXPECT_EQ(editor.runs[0].openedText, before);
    EXPECT_TRUE(editor.runs[0].hadReceiver);
    EXPECT_TRUE(editor.runs[0].hadValidator);
    EXPECT_FALSE(editor.runs[0].applyCloses);
    EXPECT_TRUE(editor.runs[0].accepted);

    const std::string after = Typed("2*x");
    EXPECT_EQ(target.Text(), after);
    // OK applies the version once while the window closes, then it is stored as final.
    const std::vector<std::pair<std::string, bool>> stored = {{after, false}, {after, true}};
    EXPECT_EQ(target.stored, stored);
    EXPECT_EQ(handler.kinds, std::vector<int32_t>{7164});
    EXPECT_EQ(target.history.CountRecords(), 1);
    EXPECT_EQ(UndoText(), "&Undo Formula Change");
    EXPECT_EQ(handler.GetPendingCommand(), nullptr);

    target.history.Undo();
    EXPECT_EQ(target.Text(), before);
    EXPECT_EQ(RedoText(), "&Redo Formula Change");
    target.history.Redo();
    EXPECT_EQ(target.Text(), after);
}

TEST_F(VlEditFormulaHandler, TheEditedFormulaResolvesTheTargetsNames)
{
    // The target has no formula: the working copy gets the handler's namespace, so the
    // edited formula evaluates over the target's cases.
    editor.script = {Step::Type("x*10"), Step::OK()};
    handler.EditFormula();
    ASSERT_NE(target.formula, nullptr);
    EXPECT_EQ(target.formula->GetNamespaceOwner(), &target);
    EXPECT_DOUBLE_EQ(target.formula->EvaluateReal(1), 20.0);
}

TEST_F(VlEditFormulaHandler, ApplyThenCancelKeepsTheAppliedFormula)
{
    Give("x+1");
    const std::string before = target.Text();
    editor.script = {Step::Type("x-1"), Step::Apply(), Step::Type("x*7"), Step::Cancel()};
    handler.EditFormula();

    EXPECT_FALSE(editor.runs.at(0).accepted);
    const std::string applied = Typed("x-1");
    EXPECT_EQ(target.Text(), applied);
    // The working copy keeps the applied version, which is stored as the outcome.
    const std::vector<std::pair<std::string, bool>> stored = {{applied, false}, {applied, true}};
    EXPECT_EQ(target.stored, stored);
    EXPECT_TRUE(handler.abandoned.empty());
    EXPECT_EQ(target.history.CountRecords(), 1);
    EXPECT_EQ(UndoText(), "&Undo Formula Change");
    target.history.Undo();
    EXPECT_EQ(target.Text(), before);
    target.history.Redo();
    EXPECT_EQ(target.Text(), applied);
}

// Edits that end without a change: no command is kept, EditAbandoned hears whether the
// formula was empty, and the target is as it was.
TEST_F(VlEditFormulaHandler, EditsWithoutAChangeAreAbandoned)
{
    struct SRow {
        const char* name;
        const char* formula;  // typed into the target; null: none
        std::vector<Step> script;
        bool wasEmpty;
    };
    const SRow rows[] = {
        {"empty, OK without typing", nullptr, {Step::OK()}, true},
        {"empty, typed nothing but blanks, OK", nullptr, {Step::Type("  "), Step::OK()}, true},
        {"empty, cleared after an Apply", nullptr, {Step::Type("x"), Step::Apply(), Step::Type(""), Step::OK()}, true},
        {"empty, cancelled", nullptr, {Step::Type("x"), Step::Cancel()}, true},
        {"formula, cancelled without Apply", "x+1", {Step::Type("x*2"), Step::Cancel()}, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        target.formula.reset();
        target.stored.clear();
        target.history.Clear();
        handler.abandoned.clear();
        if (row.formula != nullptr)
            Give(row.formula);
        const std::string before = target.Text();
        editor.script.assign(row.script.begin(), row.script.end());
        handler.EditFormula();
        EXPECT_TRUE(editor.script.empty());
        EXPECT_EQ(handler.abandoned, std::vector<bool>{row.wasEmpty});
        EXPECT_EQ(target.history.CountRecords(), 0);
        EXPECT_FALSE(target.history.CanUndo());
        EXPECT_EQ(handler.GetPendingCommand(), nullptr);
        if (row.script.size() < 3) {
            EXPECT_EQ(target.Text(), before);
        }
    }
}

TEST_F(VlEditFormulaHandler, OkAfterClearingStoresNoFinalFormula)
{
    Give("x+1");
    const std::string before = target.Text();
    editor.script = {Step::Type(""), Step::OK()};
    handler.EditFormula();

    // OK applied the empty formula; no final store follows, the command records the change.
    ASSERT_EQ(target.stored.size(), 1u);
    EXPECT_EQ(target.stored[0], std::make_pair(std::string(), false));
    EXPECT_TRUE(target.formula == nullptr || target.formula->IsEmpty());
    EXPECT_TRUE(handler.abandoned.empty());
    EXPECT_EQ(UndoText(), "&Undo Formula Change");
    target.history.Undo();
    EXPECT_EQ(target.Text(), before);
}

TEST_F(VlEditFormulaHandler, RefusedVersionsKeepTheWindowOpen)
{
    handler.strict = true;
    const std::string refusal = "Case attributes here must occur inside \nfunctions such as max or mean.";
    const std::string unreadable = "This formula could not be read. Check what was typed for a missing operand or an unknown sign, then "
                                   "try again.";
    // A bare case attribute is refused by the check on Apply and on OK; a sign that cannot
    // be typed is refused as the text is read. Each refusal leaves the window open, nothing
    // is applied, and the accepted version is the last one.
    editor.script = {Step::Type("x"),     Step::Apply(), Step::OK(),    Step::Type("x+}"),
                     Step::Type("mean(x)"), Step::OK()};
    handler.EditFormula();

    EXPECT_EQ(editor.refusals, (std::vector<std::string>{refusal, refusal, unreadable}));
    EXPECT_TRUE(alerts.alerts.empty());
    const std::string accepted = Typed("mean(x)");
    const std::vector<std::pair<std::string, bool>> stored = {{accepted, false}, {accepted, true}};
    EXPECT_EQ(target.stored, stored);
    EXPECT_DOUBLE_EQ(target.formula->EvaluateReal(0), 2.0);
}

TEST_F(VlEditFormulaHandler, EditingDoesNothingWhereTheTargetIsLocked)
{
    handler.canEdit = false;
    editor.script = {Step::OK()};
    EXPECT_FALSE(Obey(7164));
    handler.EditFormula();
    EXPECT_TRUE(editor.runs.empty());
    EXPECT_EQ(editor.script.size(), 1u);
}

TEST_F(VlEditFormulaHandler, WithoutAnEditorTheEditFails)
{
    CScriptedFormulaEditor* none = nullptr;
    qel_StInstalled<vl_MFormulaEditorService> noEditor(none);
    Give("x");
    try {
        handler.EditFormula();
        FAIL() << "no error";
    } catch (const qel_XPlatformError& error) {
        EXPECT_EQ(error.GetCode(), vl_MFormulaEditorService::kNoEditorError);
        EXPECT_STREQ(error.what(), "No formula editor is available.");
    }
    EXPECT_EQ(handler.GetPendingCommand(), nullptr);
    EXPECT_EQ(target.history.CountRecords(), 0);
}

// A command that cannot take an applied formula is a programming error of the subclass: the
// edit fails at the first Apply, and the handler can edit again afterwards.
TEST_F(VlEditFormulaHandler, APendingCommandThatCannotTakeTheFormulaFails)
{
    class CPlainCommand : public qel_CCommand {
    public:
        explicit CPlainCommand(qel_MCommandOwner* target) : qel_CCommand(target, 7164, true, true) {}
        void DoIt() override {}
    };
    class CPlainHandler : public CTestHandler {
    public:
        using CTestHandler::CTestHandler;
        std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t, qel_MCommandOwner* owner, const vl_CFormula&,
                                                        const vl_CFormula&) override
        {
            return std::make_unique<CPlainCommand>(owner);
        }
    };
    CPlainHandler plain(target, table);
    editor.script = {Step::Type("x"), Step::Apply(), Step::Cancel()};
    try {
        plain.EditFormula();
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "The pending formula command cannot take an applied formula.");
    }
    EXPECT_EQ(plain.GetPendingCommand(), nullptr);
    editor.script = {Step::Cancel()};
    plain.EditFormula();
    EXPECT_EQ(target.history.CountRecords(), 0);
}

// Which items are enabled, for each state of the target and the clipboard. Every item
// starts disabled; the handler only enables.
TEST_F(VlEditFormulaHandler, EnablesItemsByTargetAndClipboard)
{
    constexpr qel_FourCC kFormula = qel_UMFSClipboard::kFormulaFormat;
    constexpr qel_FourCC kText = qel_UInterchangeFormats::kTextFormat;
    struct SRow {
        const char* name;
        bool canEdit;
        const char* formula;  // null: none
        qel_FourCC clipboardFormat;  // 0: an empty clipboard
        bool edit, cut, copy, paste, clear;
    };
    const SRow rows[] = {
        {"editable, no formula, empty clipboard", true, nullptr, 0, true, false, false, false, false},
        {"editable, empty formula", true, "", 0, true, false, false, false, false},
        {"editable, formula", true, "x", 0, true, true, true, false, true},
        {"editable, formula on the clipboard", true, nullptr, kFormula, true, false, false, true, false},
        {"editable, text on the clipboard", true, "x", kText, true, true, true, true, true},
        {"locked, formula, formula on the clipboard", false, "x", kFormula, false, false, true, false, false},
        {"locked, no formula", false, nullptr, kText, false, false, false, false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        handler.canEdit = row.canEdit;
        target.formula.reset();
        if (row.formula != nullptr)
            Give(row.formula);
        clipboard.formatsHeld.clear();
        if (row.clipboardFormat != 0)
            clipboard.formatsHeld[row.clipboardFormat] = row.clipboardFormat == kFormula ? Typed("x") : "x";
        qel_CMenu menu(1, "Formula");
        for (const int32_t command : {7164, 7165, 7168, 7166, 7167})
            menu.AppendItem("item", command);
        qel_CTempMenuBar bar(menu);
        bar.DisableAllItems();
        EXPECT_FALSE(handler.UpdateMenus(&bar, true));
        EXPECT_EQ(menu.IsItemEnabled(0), row.edit);
        EXPECT_EQ(menu.IsItemEnabled(1), row.cut);
        EXPECT_EQ(menu.IsItemEnabled(2), row.copy);
        EXPECT_EQ(menu.IsItemEnabled(3), row.paste);
        EXPECT_EQ(menu.IsItemEnabled(4), row.clear);
        // A command is taken exactly when its item is enabled (Edit, and Paste which would
        // change the clipboard's test, are not run while they are).
        if (!row.paste) {
            EXPECT_FALSE(Obey(7166));
        }
        if (!row.edit) {
            EXPECT_FALSE(Obey(7164));
        }
        EXPECT_EQ(Obey(7168), row.copy);
        if (!row.cut) {
            EXPECT_FALSE(Obey(7165));
        }
        if (!row.clear) {
            EXPECT_FALSE(Obey(7167));
        }
    }
}

// A filter handler (base 7) and an attribute handler (base 0) on one chain: each takes its
// own five commands, neither the other's, and nobody those around them.
TEST_F(VlEditFormulaHandler, CommandBasesKeepHandlersApart)
{
    STarget filterTarget;
    CTestHandler filter(filterTarget, table, vl_CEditFormulaHandler::kFilterCommandBase);
    qel_MEventHandler chain;
    chain.AddHandler(&filter, false);
    chain.AddHandler(&handler, false);
    Give("x");
    filterTarget.formula = std::make_unique<vl_CFormula>(filter.GetNamespace());
    filterTarget.formula->TypeText("x>1");

    struct SRow {
        int32_t command;
        bool handled;
        STarget* cleared;  // the target that loses its formula (Clear), or null
    };
    const SRow rows[] = {{7163, false, nullptr}, {7169, false, nullptr}, {7170, false, nullptr},
                         {7176, false, nullptr}, {7174, true, &filterTarget}, {7167, true, &target}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(DeliverCommand(&chain, qel_CMenuEvent(row.command, 1, 1, nullptr)), row.handled);
        for (STarget* each : {&target, &filterTarget})
            EXPECT_EQ(each->formula == nullptr, each == row.cleared);
        if (row.cleared != nullptr) {
            EXPECT_EQ(UndoText(), row.cleared == &target ? "&Undo Clear Formula" : "");
            row.cleared->history.Undo();
        }
    }
    EXPECT_EQ(filter.kinds, std::vector<int32_t>{7174});
    EXPECT_EQ(handler.kinds, std::vector<int32_t>{7167});

    // The filter's Edit Formula (7171) opens the editor for the filter only.
    editor.script = {Step::Type("x<3"), Step::OK()};
    EXPECT_TRUE(DeliverCommand(&chain, qel_CMenuEvent(7171, 1, 1, nullptr)));
    EXPECT_EQ(filterTarget.Text(), Typed("x<3"));
    EXPECT_EQ(target.Text(), Typed("x"));
    EXPECT_EQ(filter.kinds.back(), 7171);
    chain.RemoveHandler(&filter);
    chain.RemoveHandler(&handler);
}

TEST_F(VlEditFormulaHandler, CopyPutsTheFormulaOnTheClipboard)
{
    Give("mean(x)+1");
    ASSERT_TRUE(Obey(7168));
    ASSERT_EQ(clipboard.formatsHeld.count(qel_UMFSClipboard::kFormulaFormat), 1u);
    EXPECT_EQ(clipboard.formatsHeld.at(qel_UMFSClipboard::kFormulaFormat), target.Text());
    EXPECT_EQ(target.history.CountRecords(), 0);
}

TEST_F(VlEditFormulaHandler, CutCopiesAndClearsAsOneUndoableCut)
{
    Give("x*3");
    const std::string before = target.Text();
    ASSERT_TRUE(Obey(7165));
    EXPECT_EQ(clipboard.formatsHeld.at(qel_UMFSClipboard::kFormulaFormat), before);
    EXPECT_EQ(target.formula, nullptr);
    EXPECT_EQ(handler.kinds, std::vector<int32_t>{7165});
    EXPECT_EQ(UndoText(), "&Undo Cut Formula");
    target.history.Undo();
    EXPECT_EQ(target.Text(), before);
    EXPECT_EQ(RedoText(), "&Redo Cut Formula");
}

TEST_F(VlEditFormulaHandler, ClearIsUndoableAndUnchecked)
{
    handler.strict = true;
    Give("x");  // refused by the check, yet Clear takes it away
    const std::string before = target.Text();
    ASSERT_TRUE(Obey(7167));
    EXPECT_EQ(target.formula, nullptr);
    EXPECT_EQ(UndoText(), "&Undo Clear Formula");
    target.history.Undo();
    EXPECT_EQ(target.Text(), before);
}

// Paste from each clipboard content: the formula format, or plain text taken as typed. A
// pasted formula the check refuses, or one that does not read, gives a note alert and no
// change.
TEST_F(VlEditFormulaHandler, PastesFormulasAndTextThroughTheCheck)
{
    const std::string unreadable = "This formula could not be read. Check what was typed for a missing operand or an unknown sign, then "
                                   "try again.";
    const std::string refusal = "Case attributes here must occur inside \nfunctions such as max or mean.";
    struct SRow {
        const char* name;
        qel_FourCC format;
        std::string bytes;
        bool strict;
        std::string pasted;  // the target's formula afterwards; empty: unchanged
        std::string alert;
    };
    const SRow rows[] = {
        {"formula", qel_UMFSClipboard::kFormulaFormat, Typed("mean(x)*2"), true, Typed("mean(x)*2"), ""},
        {"text typed", qel_UInterchangeFormats::kTextFormat, "x+5", false, Typed("x+5"), ""},
        {"formula refused", qel_UMFSClipboard::kFormulaFormat, Typed("x+5"), true, "", "note: " + refusal},
        {"text refused", qel_UInterchangeFormats::kTextFormat, "x", true, "", "note: " + refusal},
        {"formula unreadable", qel_UMFSClipboard::kFormulaFormat, "plus[", false, "", "note: " + unreadable},
        {"text unreadable", qel_UInterchangeFormats::kTextFormat, "x+}", false, "", "note: " + unreadable},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        handler.strict = row.strict;
        handler.kinds.clear();
        alerts.alerts.clear();
        target.history.Clear();
        Give("mean(x)");
        const std::string before = target.Text();
        clipboard.formatsHeld = {{row.format, row.bytes}};
        ASSERT_TRUE(Obey(7166));
        if (row.pasted.empty()) {
            EXPECT_EQ(alerts.alerts, std::vector<std::string>{row.alert});
            EXPECT_EQ(target.Text(), before);
            EXPECT_TRUE(handler.kinds.empty());
            EXPECT_EQ(target.history.CountRecords(), 0);
            continue;
        }
        EXPECT_TRUE(alerts.alerts.empty());
        EXPECT_EQ(target.Text(), row.pasted);
        EXPECT_EQ(target.formula->GetNamespaceOwner(), &target);
        EXPECT_EQ(handler.kinds, std::vector<int32_t>{7166});
        EXPECT_EQ(UndoText(), "&Undo Paste Formula");
        target.history.Undo();
        EXPECT_EQ(target.Text(), before);
    }
}

// The handler's own check also guards versions the window lets through without asking it
// (an editor that has no validator): such a version is refused with a note alert and not
// applied.
TEST_F(VlEditFormulaHandler, ChecksAppliedVersionsItself)
{
    class CNoValidatorEditor : public CScriptedFormulaEditor {
    public:
        bool RunFormulaEditor(qel_CHostWindow* owner, vl_CFormula& formula, const qel_CString& title,
                              const qel_CString& prompt, qel_MReceiver* receiver,
                              vl_CFormulaEditWindow::CFormulaValidator*, bool applyCloses) override
        {
            return CScriptedFormulaEditor::RunFormulaEditor(owner, formula, title, prompt, receiver, nullptr,
                                                            applyCloses);
        }
    };
    CNoValidatorEditor lax;
    handler.strict = true;
    Give("mean(x)");
    const std::string before = target.Text();
    lax.script = {Step::Type("x"), Step::Apply(), Step::Cancel()};
    handler.EditFormula();
    const std::string refusal = "Case attributes here must occur inside \nfunctions such as max or mean.";
    EXPECT_EQ(alerts.alerts, std::vector<std::string>{"note: " + refusal});
    EXPECT_TRUE(target.stored.empty());
    EXPECT_EQ(target.Text(), before);
    EXPECT_EQ(target.history.CountRecords(), 0);
}

// Views that build their own context menu get the five items in the menus' order, at the
// handler's command base.
TEST_F(VlEditFormulaHandler, AppendsTheFiveItemsToAContextMenu)
{
    for (const int32_t base : {0, vl_CEditFormulaHandler::kFilterCommandBase}) {
        SCOPED_TRACE(base);
        qel_CMenu menu(1, "Context");
        menu.AppendItem("before", 1);
        vl_CEditFormulaHandler::AppendFormulaItems(menu, base);
        std::vector<std::pair<std::string, int32_t>> items;
        for (int32_t i = 0; i < menu.CountItems(); ++i) {
            qel_CString text;
            menu.GetItemText(i, text);
            items.emplace_back(text, menu.GetItemCommand(i));
        }
        const std::vector<std::pair<std::string, int32_t>> expected = {
            {"before", 1},
            {"Edit Formula", base + 7164},
            {"Cut Formula", base + 7165},
            {"Copy Formula", base + 7168},
            {"Paste Formula", base + 7166},
            {"Clear Formula", base + 7167}};
        EXPECT_EQ(items, expected);
    }
}

TEST_F(VlEditFormulaHandler, AppendsNoItemWithoutTheTexts)
{
    vl_CStringListsScope none{{1408, 1167}, {}};
    qel_CMenu menu(1, "Context");
    try {
        vl_CEditFormulaHandler::AppendFormulaItems(menu, 0);
        FAIL() << "no error";
    } catch (const qel_XPlatformError& error) {
        EXPECT_EQ(error.GetCode(), -192);
        EXPECT_STREQ(error.what(), "");
    }
    EXPECT_EQ(menu.CountItems(), 0);
}

} // namespace
