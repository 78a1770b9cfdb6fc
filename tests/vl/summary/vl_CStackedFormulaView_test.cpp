// The summary table's formulas as stacked rows: one labelled row per formula, following
// the formula list's insertions, removals, changes and selection, and selecting the
// formula of a clicked row.
#include "vl_CStackedFormulaView.h"

#include "qel_CSystemEvent.h"
#include "ViewTestSupport.h"
#include "vl_CFormula.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CNamespace.h"
#include "vl_SummaryTestSupport.h"

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A summary table over three heights with count() and mean() (the row attribute makes
// count() the first formula), and its rows labelled as the frame labels them.
class VlStackedFormulaView : public vl_CSummaryTest {
protected:
    void SetUp() override
    {
        vl_CSummaryTest::SetUp();
        model.AttachAnalysis();
        model.SourceNodeChanged(&source);
        analysis().AddFormulaFromList(vl_CMeasuresAnalysis::kTextsList, 10); // mean()
        stack.SetLabel(769, 21);
        stack.BuildContents();
    }
    vl_CMeasuresAnalysis& analysis() { return *model.GetAnalysis(); }
    // Each row's text, with "*" after the selected ones.
    Strings Rows() const
    {
        Strings rows;
        for (int32_t i = 0; i < stack.CountRows(); ++i) {
            const vl_CFunctionView& row = *stack.GetRow(i);
            rows.push_back(std::string(row.GetLabelText() + row.GetFormulaText()) + (row.IsSelected() ? "*" : ""));
        }
        return rows;
    }
    static qel_CMouseEvent Click() { return qel_CMouseEvent(1, MouseRecord(0, 0, 0, 0), nullptr, 1); }

    vl_CSummarySource source{std::vector<double>{1, 2, 3}};
    vl_CMTModel model{nullptr, true};
    vl_CStackedFormulaView stack{nullptr, qel_CRect(0, 0, 200, 100), qel_FourChar("STfv"), &model, 0};
};

} // namespace

TEST_F(VlStackedFormulaView, ShowsOneNumberedRowPerFormulaStackedTopDown)
{
    const Strings first = Rows();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], "S1 = mean()");
    analysis().AddFormulaFromList(vl_CMeasuresAnalysis::kTextsList, 11); // stdDev()
    EXPECT_EQ(Rows(), (Strings{"S1 = mean()", "S2 = stdDev()"}));
    // One below the other, each as tall as it wants to be; the stack as tall as both.
    const qel_CRect one = stack.GetRow(0)->GetFrameInSuper();
    const qel_CRect two = stack.GetRow(1)->GetFrameInSuper();
    EXPECT_EQ(one.top, 0);
    EXPECT_EQ(two.top, one.bottom);
    EXPECT_GT(one.GetHeight(), 4);
    EXPECT_EQ(stack.GetPreferredSize().y, one.GetHeight() + two.GetHeight());

    // A changed formula shows its new text; a removed one takes its row along.
    vl_CFormula median;
    median.TypeTextClassic("median()");
    analysis().SetFormula(0, median, false);
    EXPECT_EQ(Rows(), (Strings{"S1 = median()", "S2 = stdDev()"}));
    analysis().SetFormula(0, vl_CFormula(), true);
    EXPECT_EQ(Rows(), Strings{"S1 = stdDev()"});
}

// The list's selected formula is the one row shown selected; a clicked row selects its
// formula; no selection in the list, no row selected.
TEST_F(VlStackedFormulaView, FollowsAndMakesTheFormulaSelection)
{
    analysis().AddFormulaFromList(vl_CMeasuresAnalysis::kTextsList, 11); // stdDev()
    analysis().SelectFormula(1);
    EXPECT_EQ(Rows(), (Strings{"S1 = mean()", "S2 = stdDev()*"}));
    EXPECT_TRUE(stack.GetRow(0)->HandleMouseDown(Click()));
    EXPECT_EQ(analysis().GetSelectedIndex(), 0);
    EXPECT_EQ(Rows(), (Strings{"S1 = mean()*", "S2 = stdDev()"}));
    model.ClearSelection();
    EXPECT_EQ(Rows(), (Strings{"S1 = mean()", "S2 = stdDev()"}));
}

// Labels: an item whose text is empty (or no item at all) gives rows without label or
// number; without an owner the stack stays empty.
TEST_F(VlStackedFormulaView, EmptyLabelsAndNoOwnerShowNoLabelAndNoRows)
{
    stack.SetLabel(769, 100000);
    EXPECT_EQ(Rows(), Strings{"mean()"});
    stack.SetLabel(-1, -1);
    EXPECT_EQ(Rows(), Strings{"mean()"});

    vl_CStackedFormulaView none(nullptr, qel_CRect(0, 0, 200, 100), qel_FourChar("STfv"), nullptr, 0);
    none.BuildContents();
    EXPECT_EQ(none.CountRows(), 0);
    vl_CStackedFormulaView otherList(nullptr, qel_CRect(0, 0, 200, 100), qel_FourChar("STfv"), &model, 1);
    otherList.BuildContents();
    EXPECT_EQ(otherList.CountRows(), 0);
}
