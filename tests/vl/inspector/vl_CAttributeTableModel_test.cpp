// The attribute tables of the inspector: rows that follow the collection's attributes, the
// inspected case stepping through cases, typed text turned into undoable commands, the data
// lock, row heights kept by name, header widths and the 'aaTM' layer.
#include "vl_CAttributeTableModel.h"

#include "qel_ObjectTestSupport.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CInspectedCase.h"
#include "vl_CInspectorColumnLayout.h"
#include "vl_CMoveAttributeCommand.h"
#include "vl_CNewAttributeCommand.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_InspectorTableTestSupport.h"
#include "vl_NotificationRecorder.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class VlAttributeTableModel : public CInspectorTableFixture {
protected:
    void SetUp() override
    {
        CInspectorTableFixture::SetUp();
        Fill({"a", "b", "c"}, 3);
        model = MakeModel(collection);
    }
    void TearDown() override
    {
        model.reset();
        CInspectorTableFixture::TearDown();
    }
    std::unique_ptr<vl_CAttributeTableModel> MakeModel(vl_CCollection& cases, int32_t kind = 1)
    {
        auto made = std::make_unique<vl_CAttributeTableModel>(kind, bdl_CComponentReference(document.GetOwnerID(), 7),
                                                              &cases, kind == 2 ? 8 : 7, kind == 1);
        made->ResetLayout();
        made->GetAttributeLayout()->SetCommandOwner(&owner);
        made->SetInspectedCase(new vl_CInspectedCase(&cases, 0), true);
        return made;
    }
    vl_CAttributeTableLayout& Layout() const { return static_cast<vl_CAttributeTableLayout&>(*model->GetAttributeLayout()); }
    std::string Text(int32_t column, int32_t row) const
    {
        return Layout().GetCellText(qel_STableCell(column, row)).c_str();
    }
    // The name column as the table shows it, rows joined by blanks.
    std::string Names() const
    {
        std::string names;
        for (int32_t row = 0; row < model->GetTable()->GetRowCount(); ++row)
            names += (row == 0 ? "" : " ") + Text(0, row);
        return names;
    }
    std::string Values() const
    {
        std::string values;
        for (int32_t row = 0; row < model->GetRowCount(); ++row)
            values += (row == 0 ? "" : " ") + Text(1, row);
        return values;
    }
    void Type(int32_t column, int32_t row, const char* text)
    {
        Layout().SetCellText(qel_STableCell(column, row), qel_CString(text));
    }
    vl_CInspectedCase& Shown() const { return static_cast<vl_CInspectedCase&>(*model->GetInspectedCase()); }

    CAlertRecorder alerts;
    std::unique_ptr<vl_CAttributeTableModel> model;
};

} // namespace

// The rows follow the collection's attributes as they are added, renamed, deleted and
// reordered; the "<new>" row stays last and the table's row count follows.
TEST_F(VlAttributeTableModel, ListsTheAttributesAndFollowsTheirChanges)
{
    struct SRow {
        const char* name;
        std::function<void(vl_CCollection&, CHistoryOwner&)> change;
        const char* names;
    };
    const auto find = [](vl_CCollection& c, const char* name) { return vl_CollectionTest::FindAttribute(c, name); };
    const std::vector<SRow> rows = {
        {"as made", [](vl_CCollection&, CHistoryOwner&) {}, "a b c <new>"},
        {"added", [](vl_CCollection& c, CHistoryOwner& o) {
             (new vl_CNewAttributeCommand(&o, c, qel_CString("d"), vl_CAttributeReference(), false))->Do(true);
         }, "a b c d <new>"},
        {"renamed", [&](vl_CCollection& c, CHistoryOwner& o) {
             (new vl_CRenameAttributeCommand(&o, c, find(c, "b"), qel_CString("beta")))->Do(true);
         }, "a beta c d <new>"},
        {"deleted", [&](vl_CCollection& c, CHistoryOwner&) { c.RemoveAttribute(find(c, "a")); }, "beta c d <new>"},
        {"moved", [&](vl_CCollection& c, CHistoryOwner& o) {
             auto* move = new vl_CMoveAttributeCommand(&o, c);
             move->AddMove(find(c, "d"), find(c, "beta"));
             move->Do(true);
         }, "d beta c <new>"},
    };
    // The views hear of each change: the table changed, or its cells are to be redrawn.
    vl_CNotificationRecorder log(model.get(), {"TTtc"});
    log.ListenFor(model->GetTable(), qel_FourChar("TBcc"));
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = log.log.size();
        row.change(collection, owner);
        EXPECT_EQ(Names(), row.names);
        EXPECT_EQ(model->GetTable()->GetRowCount(), model->GetRowCount() + 1);
        if (std::string(row.name) != "as made") {
            EXPECT_GT(log.log.size(), before) << "the views hear of it";
        }
        EXPECT_EQ(model->GetRowCount(), model->GetAttributeLayout()->GetAttributeCount());
    }
}

// Typing: a name on "<new>" makes an attribute, a name on a row renames it, a value changes
// the inspected case's value; each is one undoable step. A name the check refuses (taken,
// or nothing legal left) changes nothing and sets the refused-name flag.
TEST_F(VlAttributeTableModel, TurnsTypedTextIntoUndoableCommands)
{
    struct SRow {
        const char* name;
        qel_STableCell cell;
        const char* typed;
        const char* names;
        const char* values;
        const char* undo;
        bool refused;
    };
    const std::vector<SRow> rows = {
        {"a new attribute", {0, 3}, "d", "a b c d <new>", "10 20 30 ", "&Undo New Attribute", false},
        {"a rename", {0, 1}, "weight", "a weight c <new>", "10 20 30", "&Undo Rename Attribute", false},
        {"a value", {1, 2}, "7.5", "a b c <new>", "10 20 7.5", "&Undo Value Change", false},
        {"a name taken", {0, 1}, "a", "a b c <new>", "10 20 30", "", true},
        {"a name with nothing legal", {0, 3}, "%%", "a b c <new>", "10 20 30", "", true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Layout().SetNameRefused(false);
        Type(row.cell.column, row.cell.row, row.typed);
        EXPECT_EQ(Names(), row.names);
        EXPECT_EQ(Values(), row.values);
        EXPECT_EQ(UndoText(), row.undo);
        EXPECT_EQ(Layout().IsNameRefused(), row.refused);
        if (!row.refused) {
            owner.history.Undo();
            EXPECT_EQ(Names(), "a b c <new>") << "undone";
            EXPECT_EQ(Values(), "10 20 30");
        }
        owner.history.Clear();
    }
    EXPECT_FALSE(alerts.alerts.empty()) << "the refusals were told";
}

// A value typed while the collection has no case makes the first case.
TEST_F(VlAttributeTableModel, AValueTypedWithoutCasesMakesTheFirstCase)
{
    collection.RemoveCases(0, 3);
    EXPECT_EQ(Shown().GetCaseIndex(), -1);
    Type(1, 0, "4");
    EXPECT_EQ(collection.GetCaseCount(), 1);
    EXPECT_EQ(Shown().GetCaseIndex(), 0);
    EXPECT_EQ(Text(1, 0), "4");
    EXPECT_EQ(UndoText(), "&Undo New Case");
}

// Stepping through the cases shows each case's values; with the option key only selected
// cases; at the ends nothing moves.
TEST_F(VlAttributeTableModel, StepsThroughCasesAndSelectedCases)
{
    EXPECT_EQ(Values(), "10 20 30");
    EXPECT_FALSE(model->HasPreviousCase());
    model->ShowNextCase(false);
    EXPECT_EQ(Values(), "11 21 31");
    EXPECT_EQ(model->GetInspectedCaseIndex(), 1);
    model->ShowNextCase(false);
    model->ShowNextCase(false);
    EXPECT_EQ(model->GetInspectedCaseIndex(), 2) << "the last case stays";
    EXPECT_FALSE(model->HasNextCase());

    collection.SelectCases(0, true, 1);
    model->ShowPreviousCase(true);
    EXPECT_EQ(model->GetInspectedCaseIndex(), 0) << "over the unselected case";
    EXPECT_TRUE(model->IsInspectedCaseSelected());
    collection.ClearSelection();
    collection.SelectCases(2, true, 1);
    model->ShowFirstSelectedCase();
    EXPECT_EQ(Values(), "12 22 32");
    EXPECT_EQ(model->GetCaseCount(), 3);
}

// Which cells take typing: names and values of ordinary attributes, only the name of
// "<new>", never the formula column, nor the value of an attribute with a formula, nor a name
// the program keeps.
TEST_F(VlAttributeTableModel, RefusesTypingWhereTheAttributeForbidsIt)
{
    vl_CollectionTest::SetAttributeFormula(collection, "c", "a+b");
    Attribute("b").GetAttribute()->SetFlags(0x12);
    model->Rebuild(true);
    struct SRow {
        qel_STableCell cell;
        bool editable;
    };
    const std::vector<SRow> rows = {
        {{0, 0}, true}, {{1, 0}, true}, {{2, 0}, false}, {{0, 1}, false}, {{1, 1}, true},
        {{0, 2}, true}, {{1, 2}, false}, {{0, 3}, true}, {{1, 3}, false}, {{2, 3}, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.cell.GetDefaultText().c_str());
        EXPECT_EQ(Layout().CanEditCell(row.cell), row.editable);
    }
    EXPECT_EQ(Text(2, 2), "") << "formulas are drawn, not written";
    ASSERT_NE(Layout().GetCellFormula(qel_STableCell(2, 2)), nullptr);
    EXPECT_EQ(Layout().GetCellFormula(qel_STableCell(2, 0)), nullptr);
}

// The program's hidden attributes are not listed.
TEST_F(VlAttributeTableModel, LeavesOutTheProgramsHiddenAttributes)
{
    Attribute("b").GetAttribute()->SetFlags(0x01);
    Attribute("c").GetAttribute()->SetFlags(0x11);
    model->Rebuild(true);
    EXPECT_EQ(Names(), "a c <new>");
}

// A locked collection's cases table has no "<new>" row and refuses every cell and double
// click; unlocking brings both back. The measures table does not obey the lock.
TEST_F(VlAttributeTableModel, ObeysTheDataLock)
{
    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    model->Rebuild(true);
    EXPECT_EQ(Names(), "a b c");
    for (int32_t column = 0; column < 3; ++column)
        EXPECT_FALSE(Layout().CanEditCell(qel_STableCell(column, 0)));
    EXPECT_FALSE(model->CanEditFormulas());
    auto measures = MakeModel(collection, 2);
    EXPECT_EQ(measures->GetTable()->GetRowCount(), 4) << "the measures table keeps its new row";
    EXPECT_TRUE(measures->CanEditFormulas());
    collection.SetLockFlags(0);
    model->Rebuild(true);
    EXPECT_EQ(Names(), "a b c <new>");
    EXPECT_TRUE(Layout().CanEditCell(qel_STableCell(1, 0)));
}

// Row heights are remembered under the rows' names across rebuilds; renames reach the rows
// at once, so an attribute keeps its height when names are swapped.
TEST_F(VlAttributeTableModel, KeepsRowHeightsByName)
{
    qel_CTableGeometry& geometry = *model->GetTable()->GetGeometry();
    geometry.SetRowHeight(0, 33);
    geometry.SetRowHeight(1, 44);
    model->Rebuild(true);
    EXPECT_EQ(geometry.GetRowHeight(0), 33);
    EXPECT_EQ(geometry.GetRowHeight(1), 44);
    vl_CAttributeReference a = Attribute("a"), b = Attribute("b");
    collection.RenameAttribute(a, qel_CString("tmp"));
    collection.RenameAttribute(b, qel_CString("a"));
    collection.RenameAttribute(a, qel_CString("b"));
    model->Rebuild(true);
    EXPECT_EQ(Names(), "b a c <new>");
    EXPECT_EQ(geometry.GetRowHeight(0), 33) << "the first attribute, now b";
    EXPECT_EQ(geometry.GetRowHeight(1), 44);
    collection.RemoveAttribute(Attribute("b"));
    EXPECT_EQ(Names(), "a c <new>");
    EXPECT_EQ(geometry.GetRowHeight(0), 44) << "a keeps its height when a row above it goes";
}

// The widths the panels start with, and header widths passed to the table.
TEST_F(VlAttributeTableModel, StartsWithDefaultWidthsAndFollowsTheHeader)
{
    const qel_CTableGeometry& header = *model->GetHeaderTable()->GetGeometry();
    const qel_CTableGeometry& body = *model->GetTable()->GetGeometry();
    EXPECT_GE(header.GetColumnWidth(0), 60);
    EXPECT_EQ(header.GetColumnWidth(1), 60);
    EXPECT_EQ(header.GetColumnWidth(2), 125);
    for (int32_t column = 0; column < 3; ++column)
        EXPECT_EQ(body.GetColumnWidth(column), header.GetColumnWidth(column)) << column;
    model->GetHeaderTable()->GetGeometry()->SetColumnWidth(1, 90);
    EXPECT_EQ(body.GetColumnWidth(1), 90);
    EXPECT_EQ(model->GetHeaderLayout()->GetCellText(qel_STableCell(0, 0)), "Attribute");
    EXPECT_EQ(MakeModel(collection, 2)->GetHeaderLayout()->GetCellText(qel_STableCell(0, 0)), "Measure");
}

// Removing the selected attributes skips the protected ones and leaves no undo step.
TEST_F(VlAttributeTableModel, RemovesSelectedAttributesButNotProtectedOnes)
{
    Attribute("b").GetAttribute()->SetFlags(0x11);
    model->Rebuild(true);
    Layout().SelectRow(0);
    Layout().SelectRow(1);
    EXPECT_EQ(model->CountSelectedRows(), 2);
    model->RemoveSelectedAttributes();
    EXPECT_EQ(Names(), "b c <new>");
    EXPECT_EQ(UndoText(), "");
}

// An inspected case that goes first is dropped; the table keeps its rows.
TEST_F(VlAttributeTableModel, DropsAnInspectedCaseThatGoes)
{
    auto shown = std::make_unique<vl_CInspectedCase>(&collection, 1);
    model->SetInspectedCase(shown.get(), false);
    shown.reset();
    EXPECT_EQ(model->GetInspectedCase(), nullptr);
    EXPECT_EQ(model->GetLayout()->GetInspectedThing(), nullptr);
    EXPECT_EQ(Names().substr(0, 5), "a b c") << "the rows stay until the next rebuild";
    collection.RemoveCases(0, 1);
}

// The 'aaTM' layer holds both tables; a file written with other attributes reads back to the
// rows of the attributes there are now.
TEST_F(VlAttributeTableModel, StreamsItsTablesAndFitsThemToTheAttributes)
{
    model->GetHeaderTable()->GetGeometry()->SetColumnWidth(1, 77);
    const qel_Bytes bytes = qel_WrittenBytes(*model);
    ASSERT_GT(bytes.size(), 20u);
    // The layer table: 'inTM' empty, 'aaTM' with the two tables, 'dsTM' empty.
    EXPECT_EQ(qel_Bytes(bytes.begin(), bytes.begin() + 14), qel_HexBytes("0000 0003 'inTM' 0000 'aaTM'"));
    EXPECT_EQ(qel_Bytes(bytes.begin() + 16, bytes.begin() + 22), qel_HexBytes("'dsTM' 0000"));

    vl_CCollection other;
    Fill(other, {"p", "q"}, 1);
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        auto back = MakeModel(other);
        EXPECT_EQ(qel_ReadObject(*back, bytes, variant), static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(back->GetTable()->GetRowCount(), 3) << "p, q and <new>";
        EXPECT_EQ(back->GetHeaderTable()->GetRowCount(), 1);
        EXPECT_EQ(back->GetHeaderTable()->GetGeometry()->GetColumnWidth(1), 77);
    }
}
