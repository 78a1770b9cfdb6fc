// The expression view registry: every kind of graph expression has a view creator, a
// later entry replaces an earlier one, and a bar chart's bar formula is shown by its own
// view, centred in the view with nothing beside it.
#include "vl_CExpressionViewCreator.h"

#include "vl_CBarChartExpressionView.h"
#include "vl_CDataElement.h"
#include "vl_CExpression.h"
#include "vl_CExpressionBaseView.h"
#include "vl_CExpressionList.h"
#include "vl_CGraph.h"
#include "vl_CPlot.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string IdText(qel_FourCC id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((id >> shift) & 0xFF);
    return text;
}

// A bar chart of a categorical attribute g (a, b, a) of the source's three cases.
class VlExpressionViewCreator : public vl_CGraphFrameTest {
protected:
    void MakeBarChart()
    {
        Cases().source.AddAttribute(g, "g", 0);
        for (int32_t i = 0; i < 3; ++i) {
            vl_CDataElement value;
            value.SetString(i == 1 ? "b" : "a");
            Cases().source.SetValue(i, g, value);
        }
        MakeFrame({1, 2, 3});
        ASSERT_TRUE(DropOn(0, g));
        Graph().ChangePlotByName(qel_CString("Bar Chart"));
        ASSERT_EQ(Graph().GetPlotAt(0)->GetClassID(), qel_FourChar("plbc"));
    }
    vl_CGraph& Graph() const { return Content().GetGraph(); }
    vl_CExpression* Find(qel_FourCC viewID) const
    {
        vl_CExpressionList* list = Graph().GetExpressionList();
        for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
            if (list->GetAt(i)->GetViewID() == viewID)
                return list->GetAt(i);
        return nullptr;
    }

    vl_CAttributeReference g;
};

// Makes plain base views and counts them, to stand in for a registered creator.
class CCountingCreator final : public vl_CExpressionViewCreator {
public:
    explicit CCountingCreator(int& made) : mMade(made) {}
    vl_CExpressionBaseView* Create(qel_CSuperView* listView, vl_CExpression& expression, vl_CGraph& graph,
                                   vl_CGraphView* graphView) const override
    {
        ++mMade;
        return new vl_CExpressionBaseView(listView, expression, graph, graphView);
    }

private:
    int& mMade;
};

} // namespace

TEST(VlExpressionViewRegistry, HoldsACreatorForEveryKindOfExpression)
{
    std::vector<std::string> ids;
    for (const auto& [id, creator] : vl_CExpressionViewCreator::GetRegistry()) {
        ids.push_back(IdText(id));
        EXPECT_NE(creator, nullptr) << IdText(id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"BchE", "LSRE", "MdME", "MvLE", "MvVE", "PlFE", "PlVE", "QuLE"}));
}

// The bar formula's view holds only the formula: its size is the formula's text plus the
// margins (3 on each side, 2 above and below).
TEST_F(VlExpressionViewCreator, BarFormulaHasItsOwnView)
{
    MakeBarChart();
    vl_CExpression* expression = Find(qel_FourChar("BchE"));
    ASSERT_NE(expression, nullptr);
    std::unique_ptr<vl_CExpressionBaseView> made(vl_MakeExpressionView(mFrame, *expression, Graph(), &Main()));
    auto* view = dynamic_cast<vl_CBarChartExpressionView*>(made.get());
    ASSERT_NE(view, nullptr) << "a bar formula had no view";
    auto* formula = dynamic_cast<vl_CBarChartExpression*>(expression);
    ASSERT_NE(formula, nullptr);
    ASSERT_NE(view->GetShownFormula(), nullptr) << "the bar formula count() is shown, not <new formula>";
    const qel_CPoint text = vl_CExpressionBaseView::MeasureText(view->GetFormulaText());
    EXPECT_GT(text.x, 0);
    EXPECT_EQ(view->GetSwatchSize().x, 0);
    EXPECT_EQ(view->GetValueSize().x, 0);
    EXPECT_EQ(view->GetPreferredSize().x, text.x + 6);
    EXPECT_EQ(view->GetPreferredSize().y, text.y + 4);

}

// A creator registered for an id replaces the program's; the expression's view then
// comes from it. A registry without an entry for the id makes no view.
TEST_F(VlExpressionViewCreator, LaterEntryReplacesTheEarlierOne)
{
    MakeBarChart();
    vl_CExpression* expression = Find(qel_FourChar("BchE"));
    ASSERT_NE(expression, nullptr);
    int made = 0;
    vl_CExpressionViewCreator::Register(qel_FourChar("BchE"), std::make_unique<CCountingCreator>(made));
    std::unique_ptr<vl_CExpressionBaseView> view(vl_CExpressionViewCreator::CreateView(
        vl_CExpressionViewCreator::GetRegistry(), mFrame, *expression, Graph(), &Main()));
    vl_CExpressionViewCreator::Register(
        qel_FourChar("BchE"),
        std::make_unique<vl_LStdExpressionViewCreator<vl_CBarChartExpression, vl_CBarChartExpressionView>>());
    EXPECT_EQ(made, 1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dynamic_cast<vl_CBarChartExpressionView*>(view.get()), nullptr);

    const vl_CExpressionViewCreator::CRegistry empty;
    EXPECT_EQ(vl_CExpressionViewCreator::CreateView(empty, mFrame, *expression, Graph(), &Main()), nullptr);
}
