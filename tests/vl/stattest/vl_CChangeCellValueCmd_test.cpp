// Typing a count or a proportion into a chi-square test's table as one undo step.
#include "vl_CChangeCellValueCmd.h"

#include "qel_BoxTextPort.h"
#include "qel_HistoryOwner.h"
#include "qel_UServices.h"
#include "ViewTestSupport.h"
#include "vl_CChiSquare.h"
#include "vl_CChiSquareTableModel.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_EngineConstants.h"
#include "vl_StatModelFixture.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A goodness-of-fit test without data in a model, its table typed with three categories
// and given proportions.
class VlChangeCellValueCmd : public vl_CStatModelFixture {
protected:
    void SetUp() override
    {
        vl_CStatModelFixture::SetUp();
        model = std::make_unique<vl_CStatModel>(nullptr, kStatHypothesisTest);
        auto test = std::make_unique<vl_CChiSquareGoodness>();
        goodness = test.get();
        model->InstallTest(std::move(test));
        table = goodness->GetChiSquareTableModel()->GetChiSquareAnalysis();
        table->SetEntryRowCount(3);
        table->SetEquallyLikely(false);
    }
    double Cell(int32_t column, int32_t row) const { return table->GetCellNumber(qel_STableCell(column, row)); }

    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    vl_CStringListsScope texts{{772, 773}};
    std::unique_ptr<vl_CStatModel> model;
    vl_CChiSquareGoodness* goodness = nullptr;
    vl_CChiSquareTableAnalysis* table = nullptr;
    CHistoryOwner target;
    CAlertRecorder alerts;
};

TEST_F(VlChangeCellValueCmd, SetsACountAndAProportionAndUndoesThem)
{
    auto* count = new vl_CChangeCellValueCmd(&target, *model, qel_STableCell(0, 1), 12);
    EXPECT_EQ(count->GetUndoText(), "&Undo Frequency Change");
    EXPECT_EQ(count->GetRedoText(), "&Redo Frequency Change");
    count->Do(true);
    EXPECT_EQ(Cell(0, 1), 12);
    (new vl_CChangeCellValueCmd(&target, *model, qel_STableCell(1, 0), 0.5))->Do(true);
    EXPECT_NEAR(Cell(1, 0), 0.5, 1e-15);
    EXPECT_NEAR(Cell(1, 2), 1.0 / 6, 1e-15);

    target.history.Undo();
    EXPECT_NEAR(Cell(1, 0), 1.0 / 3, 1e-15);
    target.history.Undo();
    EXPECT_EQ(Cell(0, 1), 0);
    target.history.Redo();
    EXPECT_EQ(Cell(0, 1), 12);
    EXPECT_TRUE(alerts.alerts.empty());
}

// A negative number is refused with the note and stays refused when undone and redone.
TEST_F(VlChangeCellValueCmd, RefusesANegativeNumber)
{
    (new vl_CChangeCellValueCmd(&target, *model, qel_STableCell(0, 0), 4))->Do(true);
    (new vl_CChangeCellValueCmd(&target, *model, qel_STableCell(0, 0), -2))->Do(true);
    EXPECT_EQ(alerts.alerts, std::vector<std::string>{"note: Use numbers greater than or equal to zero."});
    EXPECT_EQ(Cell(0, 0), 4);
    target.history.Undo();
    EXPECT_EQ(Cell(0, 0), 4);
    target.history.Redo();
    EXPECT_EQ(Cell(0, 0), 4);
    EXPECT_EQ(alerts.alerts.size(), 3u);
}

// A test without a table (here the empty test) ignores the command.
TEST_F(VlChangeCellValueCmd, ATestWithoutATableIgnoresIt)
{
    vl_CStatModel empty(nullptr, kStatHypothesisTest);
    (new vl_CChangeCellValueCmd(&target, empty, qel_STableCell(0, 0), -1))->Do(true);
    EXPECT_TRUE(alerts.alerts.empty());
}

} // namespace
