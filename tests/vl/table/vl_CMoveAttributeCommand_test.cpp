// Moving attributes by their columns, and fitting column widths to their contents.
#include "vl_CMoveAttributeCommand.h"

#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CaseTableTestSupport.h"

#include <string>
#include <vector>

namespace {

// Runs attribute moves and column fitting as undoable steps and reads the results back from a
// table model bound to a three-attribute collection. The moves are made on the collection while
// Order() reads the model's shared layout, so a matching order shows that the table followed.
// Tests begin with the columns a, b, c from SetUp and undo through the fixture's owner.
class VlMoveAttributeCommand : public CCaseTableFixture {
protected:
    void SetUp() override
    {
        CCaseTableFixture::SetUp();
        Fill({"a", "b", "c"}, 2);
        model.SetCaseDataNode(&collection);
    }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> out;
        for (const auto& entry : model.GetSharedLayout().GetEntries())
            out.push_back(entry.attribute.GetName());
        return out;
    }
    // Queues the moves in the order given and runs them as one command. A null second name becomes
    // an empty reference, which puts the attribute at the end. The result tells whether an undo
    // step was recorded.
    bool Move(std::vector<std::pair<const char*, const char*>> moves)
    {
        auto* command = new vl_CMoveAttributeCommand(&owner, collection);
        for (const auto& [moved, before] : moves)
            command->AddMove(Attribute(moved), before != nullptr ? Attribute(before) : vl_CAttributeReference());
        return command->Do(true);
    }

    vl_CCaseTableModel model;
};

TEST_F(VlMoveAttributeCommand, MovesAndUndoesInOrder)
{
    // Rows: the moves, the order afterwards, whether an undo step was recorded.
    struct SRow {
        const char* name;
        std::vector<std::pair<const char*, const char*>> moves;
        std::vector<std::string> order;
        bool recorded;
        const char* undo;
    };
    // Each move works on the order the previous one left: in the third row, c before a gives c, a,
    // b, and b before c then gives b, c, a.
    const std::vector<SRow> rows = {
        {"c before a", {{"c", "a"}}, {"c", "a", "b"}, true, "&Undo Move Attribute"},
        {"a to the end", {{"a", nullptr}}, {"b", "c", "a"}, true, "&Undo Move Attribute"},
        {"two moves", {{"c", "a"}, {"b", "c"}}, {"b", "c", "a"}, true, "&Undo Move Attributes"},
        {"before its follower", {{"a", "b"}}, {"a", "b", "c"}, false, nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        owner.history.Undo(); // nothing, or the previous row's step already undone
        // Earlier rows may have set the flag already, so it is compared with its value just before
        // the move.
        const bool wasChanged = owner.IsChanged();
        EXPECT_EQ(Move(row.moves), row.recorded);
        EXPECT_EQ(Order(), row.order) << "the table follows the collection's order";
        if (!row.recorded) {
            EXPECT_EQ(owner.IsChanged(), wasChanged) << "nothing marked changed";
            continue;
        }
        EXPECT_EQ(UndoText(), row.undo);
        owner.history.Undo();
        EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b", "c"}));
        owner.history.Redo();
        EXPECT_EQ(Order(), row.order);
        // Rows share one collection, so each must leave a, b, c for the next.
        owner.history.Undo();
    }
}

TEST_F(VlMoveAttributeCommand, WidthsTravelWithTheirColumns)
{
    model.GetColumnHeaderGeometry().SetColumnWidth(2, 95);
    Move({{"c", "a"}});
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(0), 95);
    EXPECT_EQ(model.GetBodyGeometry().GetColumnWidth(0), 95);
    // The order is now c, a, b, so column 2 is b with the width it had as column 1.
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(2), 60);
}

TEST_F(VlMoveAttributeCommand, AutoFitChangesOnlyColumnsThatDoNotFit)
{
    // Widths the memory port measures: 6 pixels a character, plus the layout's margins.
    double fitted = 0;
    model.GetFittedColumnWidth(1, fitted);
    ASSERT_GT(fitted, 0);
    // Column 1 gets exactly its fitted width, so the fit has nothing to change there.
    model.GetColumnHeaderGeometry().SetColumnWidth(1, fitted);
    model.GetColumnHeaderGeometry().SetColumnWidth(0, 200);
    EXPECT_EQ(vl_GetAutoFitItemText(model), "AutoFit Column Widths");
    vl_AutoFitColumnWidths(&owner, model);
    double width = 0;
    // False means the column already has its fitted width, which is still written to the argument.
    EXPECT_FALSE(model.GetFittedColumnWidth(0, width));
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(0), width);
    owner.history.Undo();
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(0), 200);
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(1), fitted) << "left out of the step";

    // With one column selected only that one is fitted.
    model.GetColumnHeaderGeometry().SetColumnWidth(2, 300);
    model.GetSharedLayout().SetAttributeSelected(0, true);
    EXPECT_EQ(vl_GetAutoFitItemText(model), "AutoFit Column Width");
    vl_AutoFitColumnWidths(&owner, model);
    EXPECT_NE(model.GetColumnHeaderGeometry().GetColumnWidth(0), 200);
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(2), 300);
}

} // namespace
