// The case table's attribute and geometry commands: new and renamed attributes, hiding and
// showing columns, the formula row and cell sizes, with their undo texts and undo.
#include "vl_CHideShowAttributesCmd.h"
#include "vl_CNewAttributeCommand.h"

#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_ExpectThrow.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CaseTableTestSupport.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Gives each test a model on a collection with attributes a to d and two cases. The tests create
// commands with new, run them with Do(true) and never delete them; undo and redo then go through
// owner.history.
class VlAttributeCommands : public CCaseTableFixture {
protected:
    void SetUp() override
    {
        CCaseTableFixture::SetUp();
        Fill({"a", "b", "c", "d"}, 2);
        model.SetCaseDataNode(&collection);
    }
    // Lists the names of the visible columns from left to right, read from the shared layout and
    // not from the collection, so one comparison catches a wrong order as well as a column that is
    // hidden or missing.
    std::vector<std::string> Columns() const
    {
        std::vector<std::string> out;
        for (int32_t c = 0; c < model.GetSharedLayout().GetVisibleCount(); ++c) {
            vl_CAttributeReference ref;
            model.GetSharedLayout().GetAttributeReference(c, ref);
            out.push_back(ref.GetName());
        }
        return out;
    }

    vl_CCaseTableModel model;
};

TEST_F(VlAttributeCommands, NewAttributeGoesBeforeItsPositionAndUndoRemovesIt)
{
    // Rows: the position, the measure flag, the columns afterwards, the undo text.
    struct SRow {
        // nullptr gives the command an empty reference as its position, which puts the new
        // attribute after d.
        const char* position;
        bool measure;
        std::vector<std::string> columns;
        const char* undo;
    };
    const std::vector<SRow> rows = {
        {"c", false, {"a", "b", "e", "c", "d"}, "&Undo New Attribute"},
        {nullptr, false, {"a", "b", "c", "d", "e"}, "&Undo New Attribute"},
        {nullptr, true, {"a", "b", "c", "d", "e"}, "&Undo New Measure"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.position != nullptr ? row.position : "at the end");
        const vl_CAttributeReference position = row.position != nullptr ? Attribute(row.position) : vl_CAttributeReference();
        (new vl_CNewAttributeCommand(&owner, collection, "e", position, row.measure))->Do(true);
        EXPECT_EQ(Columns(), row.columns);
        EXPECT_EQ(UndoText(), row.undo);
        // The body table must gain the column too, not only the layout that Columns() reads.
        EXPECT_EQ(model.GetBodyTable().GetColumnCount(), 5);
        owner.history.Undo();
        EXPECT_EQ(Columns(), (std::vector<std::string>{"a", "b", "c", "d"}));
        owner.history.Redo();
        EXPECT_EQ(Columns(), row.columns);
        // Leaves the four original columns for the next row, which adds an attribute named e
        // again.
        owner.history.Undo();
    }
}

TEST_F(VlAttributeCommands, RenameRefusesATakenName)
{
    (new vl_CRenameAttributeCommand(&owner, collection, Attribute("a"), "x"))->Do(true);
    EXPECT_EQ(Columns(), (std::vector<std::string>{"x", "b", "c", "d"}));
    EXPECT_EQ(UndoText(), "&Undo Rename Attribute");
    owner.history.Undo();
    EXPECT_EQ(Columns(), (std::vector<std::string>{"a", "b", "c", "d"}));

    (new vl_CRenameAttributeCommand(&owner, collection, Attribute("a"), "b"))->Do(true);
    EXPECT_EQ(Columns(), (std::vector<std::string>{"a", "b", "c", "d"})) << "another attribute is named b";
    // The first rename is already undone here, so this undo must leave the names alone whether or
    // not the refused command was recorded.
    owner.history.Undo();
    EXPECT_EQ(Columns(), (std::vector<std::string>{"a", "b", "c", "d"})) << "and undo changes nothing either";
}

TEST_F(VlAttributeCommands, HidingFromTheRightKeepsIndexesValid)
{
    // A width of its own for d, so that the check after undo can tell a restored width from a
    // default one.
    model.GetColumnHeaderGeometry().SetColumnWidth(3, 90);
    auto* hide = new vl_CHideShowAttributesCmd(&owner, model, true);
    // Columns 1 and 3 are b and d. Hiding b first would move d to 2 and leave 3 past the end;
    // hiding d first leaves 1 still naming b.
    hide->AddAttribute(1);
    hide->AddAttribute(3);
    hide->Do(true);
    EXPECT_EQ(Columns(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(UndoText(), "&Undo Hide Attributes");
    owner.history.Undo();
    EXPECT_EQ(Columns(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(3), 90) << "shown again at its width";

    auto* one = new vl_CHideShowAttributesCmd(&owner, model, true);
    one->AddAttribute(0);
    one->Do(true);
    EXPECT_EQ(UndoText(), "&Undo Hide Attribute");
    // With a hidden, visible position 0 is b, but showing counts entries including hidden ones, so
    // 0 still means a.
    auto* show = new vl_CHideShowAttributesCmd(&owner, model, false);
    show->AddAttribute(0); // entry index of a
    show->AddAttribute(9); // names no entry: skipped
    show->Do(true);
    EXPECT_EQ(Columns(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // The text is plural although only a came back: two indexes were added, one of them skipped.
    EXPECT_EQ(UndoText(), "&Undo Show Attributes");
    // Undoing the show hides a again; the earlier hide stays in effect.
    owner.history.Undo();
    EXPECT_EQ(Columns(), (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(VlAttributeCommands, FormulaRowCommand)
{
    (new vl_CCTShowFormulasCommand(&owner, model, true))->Do(true);
    EXPECT_TRUE(model.IsFormulaRowShown());
    EXPECT_EQ(model.GetCornerGeometry().GetRowHeight(2), 20);
    EXPECT_EQ(UndoText(), "&Undo Show Formulas");
    owner.history.Undo();
    EXPECT_FALSE(model.IsFormulaRowShown());
    // A hidden formula row keeps its index 2 and has height 0.
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetRowHeight(2), 0);
    (new vl_CCTShowFormulasCommand(&owner, model, false))->Do(true);
    // The undo above already hid the row, yet the command still gets its own undo text.
    EXPECT_EQ(UndoText(), "&Undo Hide Formulas");
}

TEST_F(VlAttributeCommands, CellSizesAreStoredUnscaledAndSkipGoneColumns)
{
    qel_CTable& header = model.GetColumnHeaderTable();
    // Every table of a case table follows the one text size: scale 1.5 for all of them.
    model.GetColumnHeaderGeometry().SetTextScale(16.5, 11);
    model.GetBodyGeometry().SetTextScale(16.5, 11);
    auto* widths = new vl_CChangeCellSizesCmd(&owner, header, vl_CChangeCellSizesCmd::kColumnWidths);
    // Only the part above 6 scales: (66 - 6) / 1.5 + 6 = 46 is stored, and (46 - 6) * 1.5 + 6 = 66
    // is shown.
    widths->AddSize(1, 66);
    widths->AddSize(3, 6); // 6 or less is never scaled
    // GetNewSize takes the order of adding, not the column: 0 is the entry for column 1, and 1 the
    // entry for column 3.
    EXPECT_EQ(widths->GetNewSize(0), 46);
    EXPECT_EQ(widths->GetNewSize(1), 6);
    widths->Do(true);
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetRawColumnWidth(1), 46);
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(1), 66);
    EXPECT_EQ(model.GetBodyGeometry().GetColumnWidth(1), 66) << "the body follows the header";
    EXPECT_EQ(UndoText(), "&Undo Column Width Change");
    // d is column 3, which the command also resized. Undo must pass over it and still give column
    // 1 its old 60.
    collection.RemoveAttribute(Attribute("d"));
    owner.history.Undo();
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetRawColumnWidth(1), 60);

    auto* rows = new vl_CChangeCellSizesCmd(&owner, model.GetRowHeaderTable(), vl_CChangeCellSizesCmd::kRowHeights);
    // A bad index throws as it is added, before Do, and the same command still takes row 0
    // afterwards.
    QEL_EXPECT_THROW_MSG(rows->AddSize(9, 30), std::out_of_range, "vl_CChangeCellSizesCmd: no row 9 among 3");
    rows->AddSize(0, 30);
    rows->Do(true);
    EXPECT_EQ(UndoText(), "&Undo Row Height Change");
    QEL_EXPECT_THROW_MSG(vl_CChangeCellSizesCmd(&owner, header, 2), std::invalid_argument,
                         "vl_CChangeCellSizesCmd: kind 2 is neither 0 nor 1");
}

} // namespace
