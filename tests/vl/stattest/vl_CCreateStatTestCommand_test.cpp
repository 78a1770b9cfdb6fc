// Switching a test object's test as one undo step: the attributes stay, undo gives the
// old test back and redo the new one.
#include "vl_CCreateStatTestCommand.h"

#include "qel_HistoryOwner.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestRegistry.h"
#include "vl_StatModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VlCreateStatTestCommand = vl_CStatModelFixture;

std::string MenuNameOf(const vl_CStatModel& model)
{
    return vl_CStatTestRegistry::GetMenuName(model.GetTest().GetMenuNameIndex());
}

} // namespace

TEST_F(VlCreateStatTestCommand, SwitchesAndUndoesTheSwitch)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
    CHistoryOwner target;
    auto* toMean = new vl_CCreateStatTestCommand(&target, *model, "Test Mean");
    EXPECT_EQ(toMean->GetUndoText(), "&Undo Test Change");
    EXPECT_EQ(toMean->GetRedoText(), "&Redo Test Change");
    toMean->Do(true);
    ASSERT_EQ(MenuNameOf(*model), "Test Mean");
    model->AssignAttribute(0, height, -1, -1, 0);

    auto* toCompare = new vl_CCreateStatTestCommand(&target, *model, "Compare Means");
    toCompare->Do(true);
    EXPECT_EQ(MenuNameOf(*model), "Compare Means");
    EXPECT_TRUE(model->GetTest().HasAttribute(0, 0));

    target.history.Undo();
    EXPECT_EQ(MenuNameOf(*model), "Test Mean");
    // The attribute binds again through the node after the exchange.
    EXPECT_TRUE(model->GetTest().HasAttribute(0, 0));
    target.history.Redo();
    EXPECT_EQ(MenuNameOf(*model), "Compare Means");
    EXPECT_TRUE(model->GetTest().HasAttribute(0, 0));
    target.history.Undo();
    target.history.Undo();
    EXPECT_EQ(MenuNameOf(*model), "Empty Test");
}
