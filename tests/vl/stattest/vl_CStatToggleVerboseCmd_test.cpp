// Switching between the verbose and the terse result text as one undo step.
#include "vl_CStatToggleVerboseCmd.h"

#include "qel_HistoryOwner.h"
#include "vl_StatModelFixture.h"

#include <gtest/gtest.h>

using VlStatToggleVerboseCmd = vl_CStatModelFixture;

TEST_F(VlStatToggleVerboseCmd, NamesWhatItDoesAndUndoesIt)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
    // The starting state is read rather than assumed, so the expected texts below are worked out
    // from it and hold for either default.
    const bool start = model->IsVerbose();
    CHistoryOwner target;
    auto* first = new vl_CStatToggleVerboseCmd(&target, *model);
    EXPECT_EQ(first->GetUndoText(), start ? "&Undo Disable Verbose" : "&Undo Enable Verbose");
    first->Do(true);
    EXPECT_EQ(model->IsVerbose(), !start);
    // Made after the first command has flipped the model, so it is named the other way round: from
    // a verbose start the first says Disable and this one Enable.
    auto* second = new vl_CStatToggleVerboseCmd(&target, *model);
    EXPECT_EQ(second->GetUndoText(), start ? "&Undo Enable Verbose" : "&Undo Disable Verbose");
    EXPECT_EQ(second->GetRedoText(), start ? "&Redo Enable Verbose" : "&Redo Disable Verbose");
    second->Do(true);
    EXPECT_EQ(model->IsVerbose(), start);
    // Undo takes the newest step first, so the second flip goes before the first; Redo then
    // repeats the first and ends on the flipped state.
    target.history.Undo();
    EXPECT_EQ(model->IsVerbose(), !start);
    target.history.Undo();
    EXPECT_EQ(model->IsVerbose(), start);
    target.history.Redo();
    EXPECT_EQ(model->IsVerbose(), !start);
}
