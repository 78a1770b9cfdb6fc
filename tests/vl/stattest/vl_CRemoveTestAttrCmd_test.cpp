// Removing the selected attributes of a test object as one undo step.
#include "vl_CRemoveTestAttrCmd.h"

#include "qel_HistoryOwner.h"
#include "vl_CAttributeReference.h"
#include "vl_CStatSharedModel.h"
#include "vl_CStatTest.h"
#include "vl_StatModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VlRemoveTestAttrCmd = vl_CStatModelFixture;

// GetFirstInRole's return value is not looked at. For a role without attributes the default-made
// reference is what gets named, and the rows expect "" from it, as for role 1 in the first row.
std::string FirstInRole(const vl_CStatModel& model, int32_t role)
{
    vl_CAttributeReference first;
    model.GetFirstInRole(role, first);
    return first.GetName();
}

} // namespace

TEST_F(VlRemoveTestAttrCmd, RemovesWhatIsSelectedAndUndoes)
{
    // Rows: the role selected with its attribute, the role selected without it (its first
    // attribute goes), no role selected (nothing goes).
    struct SRow {
        const char* name;
        int32_t role;
        // True takes the attribute out of the selection again once its role is selected, so that
        // the role is left selected alone.
        bool deselect;
        const char* role0After;
        const char* role1After;
    };
    const SRow rows[] = {
        {"selected attribute", 1, false, "height", ""},
        {"role only", 0, true, "", "weight"},
        {"nothing selected", -1, false, "height", "weight"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
        model->SwitchTestByName("Compare Means");
        model->AssignAttribute(0, height, -1, -1, 0);
        model->AssignAttribute(1, weight, -1, -1, 0);
        // A role of -1 skips the selecting altogether, so the command is made and done with
        // nothing to remove.
        if (row.role != -1) {
            model->SelectRole(row.role);
            if (row.deselect)
                model->GetSharedModel().SelectReference(row.role, row.role == 0 ? height : weight, false);
        }
        CHistoryOwner target;
        // The test keeps a bare pointer just for the texts and Do; Undo and Redo below go through
        // target.history.
        auto* remove = new vl_CRemoveTestAttrCmd(&target, *model);
        EXPECT_EQ(remove->GetUndoText(), "&Undo Remove Attribute");
        remove->Do(true);
        EXPECT_EQ(FirstInRole(*model, 0), row.role0After);
        EXPECT_EQ(FirstInRole(*model, 1), row.role1After);
        EXPECT_EQ(model->GetSelectedRole(), -1);
        // The second row expects "" for role 0, so the comparison gives false there and the test
        // itself must have lost the attribute, not just the model's list.
        EXPECT_EQ(model->GetTest().HasAttribute(0, 0), std::string(row.role0After) == "height");

        target.history.Undo();
        EXPECT_EQ(FirstInRole(*model, 0), "height");
        EXPECT_EQ(FirstInRole(*model, 1), "weight");
        EXPECT_TRUE(model->GetTest().HasAttribute(0, 0));
        EXPECT_TRUE(model->GetTest().HasAttribute(1, 0));
        // Redo has to reach the same end as the first Do, so it is held to the same row values.
        target.history.Redo();
        EXPECT_EQ(FirstInRole(*model, 0), row.role0After);
        EXPECT_EQ(FirstInRole(*model, 1), row.role1After);
    }
}
