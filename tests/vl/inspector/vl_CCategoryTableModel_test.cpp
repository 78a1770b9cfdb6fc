// The category sets of a collection in its inspector: the rows and their texts, sets named,
// renamed and given categories by typing (with the name rules' alerts), the table kept in
// step with the collection, the data lock, and Delete Set with undo.
#include "vl_CCategoryTableModel.h"

#include "ViewTestSupport.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_HistoryOwner.h"
#include "qel_CSystemEvent.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CInspectorColumnLayout.h"
#include "vl_NotificationRecorder.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Runs the two-column table of category sets against a real collection with two sets, Size in row
// 0 and Color in row 1, so the new row starts as row 2. Tests type through the layout, which turns
// the text into commands on the owner's history, then read the rows back through the same layout
// and compare them with the collection, the table's row count or the recorded alerts. Setup has an
// order: classes are registered before sets are made, and the model is built on a filled
// collection before its layout gets the command owner.
class VlCategoryTableModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        AddSet("Size", "small, large");
        AddSet("Color", "red, green, blue");
        model.emplace(collection, bdl_CComponentReference());
        Layout().SetCommandOwner(&owner);
    }
    // Works on the collection's list directly and not through the layout, so no command owner is
    // involved. The name and the categories go in as two separate changes, which
    // FollowsTheCollectionsSets counts.
    void AddSet(const std::string& name, const std::string& categories)
    {
        vl_CCategorization* set = collection.GetCategorizations().NewCategorization(name);
        set->SetCategoriesFromText(categories);
    }
    vl_CCategoryTableLayout& Layout() { return *model->GetCategoryLayout(); }

    // Every row as "set | categories".
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        // Cells are addressed as {column, row}. An empty categories cell still gets the separator,
        // so the new row reads "<new> | " with a trailing space.
        for (int32_t row = 0; row < Layout().GetRowCount(); ++row)
            rows.push_back(std::string(Layout().GetCellText({0, row})) + " | " +
                           std::string(Layout().GetCellText({1, row})));
        return rows;
    }
    void Type(int32_t column, int32_t row, const std::string& text) { Layout().SetCellText({column, row}, text); }

    vl_CStringListsScope texts{{581, 1088}, {21507, 21531, 21532, 21533}};
    CAlertRecorder alerts;
    CHistoryOwner owner;
    vl_CCollection collection;
    // Optional because it is built in SetUp, once the sets exist. Declared after the collection it
    // refers to, so it is destroyed first.
    std::optional<vl_CCategoryTableModel> model;
};

TEST_F(VlCategoryTableModel, ListsTheSetsThenTheNewRow)
{
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Size | small, large", "Color | red, green, blue", "<new> | "}));
    // The new row's index equals the number of sets, here 2, and it counts as a table row: 2 sets
    // + 1 = 3.
    EXPECT_EQ(Layout().GetNewRow(), 2);
    EXPECT_EQ(model->GetTable()->GetRowCount(), 3);
    EXPECT_EQ(model->GetTable()->GetColumnCount(), 2);
    EXPECT_EQ(model->GetHeaderTable()->GetRowCount(), 1);
    EXPECT_EQ(std::string(model->GetHeaderLayout()->GetCellText({0, 0})), "Set");
    EXPECT_EQ(std::string(model->GetHeaderLayout()->GetCellText({1, 0})), "Categories");
    // The header's widths are the table's, also after one is dragged.
    EXPECT_EQ(model->GetTable()->GetGeometry()->GetRawColumnWidth(0), 95);
    EXPECT_EQ(model->GetTable()->GetGeometry()->GetRawColumnWidth(1), 60);
    // The width is set on the header's geometry but read from the table's: 60 becomes 140 there
    // only if the two share their widths.
    model->GetHeaderTable()->GetGeometry()->SetRawColumnWidth(1, 140, true);
    EXPECT_EQ(model->GetTable()->GetGeometry()->GetRawColumnWidth(1), 140);
}

TEST_F(VlCategoryTableModel, TypingMakesUndoableSetCommands)
{
    // Rows: where the text goes, what is typed, the rows after, the alert shown.
    struct SRow {
        const char* name;
        int32_t column, row;
        const char* typed;
        std::vector<std::string> after;
        const char* alert;
    };
    const std::string kept0 = "Size | small, large", kept1 = "Color | red, green, blue", added = "<new> | ";
    // Each entry assumes the two starting sets, because the loop takes every successful edit back
    // before the next. An alert does not always mean refusal: "2nd size" loses its leading digit
    // and its space, and still makes the set "ndsize".
    const SRow rows[] = {
        {"a new set", 0, 2, "Shape", {kept0, kept1, "Shape | ", added}, nullptr},
        {"a new set typed in the categories cell", 1, 2, "Weight", {kept0, kept1, "Weight | ", added}, nullptr},
        {"a rename", 0, 0, "Height", {"Height | small, large", kept1, added}, nullptr},
        {"new categories", 1, 1, "cyan, magenta", {kept0, "Color | cyan, magenta", added}, nullptr},
        {"a name that is taken, in another case", 0, 2, "color", {kept0, kept1, added},
         "note: Category names must be unique.\nTry a different name."},
        {"a rename to a taken name", 0, 0, "Color", {kept0, kept1, added},
         "note: Category names must be unique.\nTry a different name."},
        {"a name without letters", 0, 2, "12 3", {kept0, kept1, added},
         "note: Category set names begin with a letter and contain only letters, digits, or underscores (_)."},
        {"a name that is cleaned", 0, 2, "2nd size", {kept0, kept1, "ndsize | ", added},
         "note: Category set names begin with a letter and contain only letters, digits, or underscores "
         "(_).\nInvalid characters have been removed."},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The recorder accumulates, so without this the check for exactly one alert would also
        // count those of earlier entries.
        alerts.alerts.clear();
        const std::vector<std::string> before = Rows();
        Type(row.column, row.row, row.typed);
        EXPECT_EQ(Rows(), row.after);
        EXPECT_EQ(model->GetTable()->GetRowCount(), static_cast<int32_t>(row.after.size()));
        if (row.alert == nullptr) {
            EXPECT_TRUE(alerts.alerts.empty());
        } else {
            // Asserted and not just expected, since the next line reads element 0.
            ASSERT_EQ(alerts.alerts.size(), 1u);
            EXPECT_EQ(alerts.alerts[0], row.alert);
        }
        // The three refused names leave the rows as they were and have nothing of their own to
        // undo; the other five edits must each come back with a single Undo, even the one that
        // also showed an alert.
        if (Rows() != before) {
            owner.history.Undo();
            EXPECT_EQ(Rows(), before);
        }
    }
}

TEST_F(VlCategoryTableModel, FollowsTheCollectionsSets)
{
    // Created after SetUp, so the changes made by the first two sets are not in its log.
    vl_CNotificationRecorder heard(&*model, {"CStC", "CtSw"});
    // A new set, then its categories: each a change of the sets.
    AddSet("Shape", "round");
    EXPECT_EQ(Rows().size(), 4u);
    // A new set goes after the existing ones, at index 2, and pushes the new row to index 3.
    EXPECT_EQ(Rows()[2], "Shape | round");
    EXPECT_EQ(model->GetTable()->GetRowCount(), 4);
    collection.GetCategorizations().FindByName("Color")->SwapCategories(0, 1);
    EXPECT_EQ(Rows()[1], "Color | green, red, blue");
    // AddSet accounts for both "CStC" entries, one for the name and one for the categories.
    // Swapping two categories is heard as a single "CtSw", with no "CStC" beside it.
    EXPECT_EQ(heard.log, (std::vector<std::string>{"CStC", "CStC", "CtSw"}));
}

TEST_F(VlCategoryTableModel, LockedValuesLeaveOutTheNewRowAndRefuseTyping)
{
    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    // Called after the flag is set, so that the sizes are worked out with the lock in force: 2
    // rows and not 3.
    model->ResetSizes();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Size | small, large", "Color | red, green, blue"}));
    EXPECT_FALSE(Layout().CanEditCell({0, 0}));
    EXPECT_FALSE(Layout().CanEditCell({1, 1}));
    // SetCellText is called without asking CanEditCell first, so the layout itself has to turn the
    // text away.
    Type(0, 0, "Height");
    EXPECT_EQ(Rows()[0], "Size | small, large");
}

TEST_F(VlCategoryTableModel, DeleteSetDeletesTheSelectedSetUndoably)
{
    vl_CInspectCategoriesHdlr handler(owner, *model);
    // No row is selected yet. The same handler becomes enabled once row 1 is selected, so it looks
    // at the model's selection when asked and not when constructed.
    EXPECT_FALSE(handler.IsItemEnabled());
    Layout().SelectRow(1);
    EXPECT_EQ(model->GetSelectedCategorizationName(), qel_CString("Color"));
    ASSERT_TRUE(handler.IsItemEnabled());
    // Kept to show that undo restores the set under its old ID; a new set that merely had the same
    // name and categories would pass the row comparison.
    const int32_t id = collection.GetCategorizations().FindIDByName("Color");
    handler.DoCommand(qel_CMenuEvent(14057, 0, 0, nullptr));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Size | small, large", "<new> | "}));
    owner.history.Undo();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Size | small, large", "Color | red, green, blue", "<new> | "}));
    EXPECT_EQ(collection.GetCategorizations().FindIDByName("Color"), id);

    Layout().SelectRow(0);
    // A set is selected first, so the lock is the only reason left for the item to be disabled.
    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(handler.IsItemEnabled());
}

} // namespace
