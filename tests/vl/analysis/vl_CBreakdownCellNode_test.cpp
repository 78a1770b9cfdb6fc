// The breakdown cell node: the cases of the part of the grid it presents, its selection
// count, its six cell quantities and the namespace it makes.
#include "vl_CBreakdownCellNode.h"

#include "vl_CBivariateAnalysisNode.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CCaseIterator.h"
#include "vl_CFormula.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"

#include "vl_AnalysisTestSupport.h"
#include "vl_DyingNoticeTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cases = std::vector<int32_t>;

// Rows g by columns h, counts 1, 3 / 2, 4 (grand total 10), and case 10 without a row:
//   case  0  1  2  3  4  5  6  7  8  9  10
//   g     a  b  b  b  a  a  b  b  b  b  ""
//   h     u  u  u  u  v  v  v  v  v  v  u
class VlBreakdownCellNode : public vl_CAnalysisTest {
protected:
    void SetUp() override
    {
        vl_CAnalysisTest::SetUp();
        source = std::make_unique<vl_CAnalysisSource>(std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        const vl_CAttributeReference g =
            source->AddTexts("g", {"a", "b", "b", "b", "a", "a", "b", "b", "b", "b", ""});
        const vl_CAttributeReference h =
            source->AddTexts("h", {"u", "u", "u", "u", "v", "v", "v", "v", "v", "v", "u"});
        columns.SetAttribute(g);
        columns.SetCaseDataNode(source.get());
        rows.SetAttribute(h);
        rows.SetCaseDataNode(source.get());
        engine.SetCaseDataNode(source.get());
        engine.SetAttributes({{0, g, true}, {1, h, true}});
        engine.SetCategoryEngine(0, &columns);
        engine.SetCategoryEngine(1, &rows);
        engine.Update();
    }

    // The engine's cases as the node numbers them.
    Cases Presented() const
    {
        Cases cases;
        for (int32_t p = 0; p < node->GetCaseCount(); ++p)
            cases.push_back(static_cast<int32_t>(node->GetNumber(p, source->x)));
        return cases;
    }

    std::vector<double> Operands() const
    {
        std::vector<double> values;
        for (int32_t i = 0; i < vl_CBreakdownCellNode::kOperandCount; ++i)
            values.push_back(node->GetOperand(i).GetNumericValue());
        return values;
    }

    std::unique_ptr<vl_CAnalysisSource> source;
    vl_CNominalAnalysisEngine columns{nullptr};
    vl_CNominalAnalysisEngine rows{nullptr};
    vl_CBreakdownAnalysisEngine engine{nullptr};
    std::unique_ptr<vl_CBreakdownCellNode> node = std::make_unique<vl_CBreakdownCellNode>(&engine);
};

} // namespace

TEST_F(VlBreakdownCellNode, PresentsTheCasesOfACellAMarginOrTheTable)
{
    // It starts at the whole table with every quantity 0.
    EXPECT_EQ(node->GetRow(), -1);
    EXPECT_EQ(Operands(), std::vector<double>(6, 0.0));

    // Table: the part set and the cases it presents, in counting order, with its six
    // quantities (rowProportion, columnProportion, rowTotal, columnTotal, grandTotal, expected).
    struct SRow {
        const char* name;
        int32_t row, column;
        Cases cases;
        std::vector<double> operands;
    };
    const std::vector<SRow> table{
        {"cell (0, 1)", 0, 1, {1, 2, 3}, {0.75, 3.0 / 7.0, 4, 7, 10, 2.8}},
        {"cell (1, 0)", 1, 0, {4, 5}, {2.0 / 6, 2.0 / 3, 6, 3, 10, 1.8}},
        {"row margin 1", 1, -1, {4, 5, 6, 7, 8, 9}, {1, 0.6, 6, 10, 10, 6}},
        {"column margin 0", -1, 0, {0, 4, 5}, {0.3, 1, 10, 3, 10, 3}},
        {"whole table", -1, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 1, 10, 10, 10, 10}},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(row.name);
        node->SetCell(row.row, row.column, row.row != -1 && row.column != -1 ? 0 : -1);
        EXPECT_EQ(Presented(), row.cases);
        EXPECT_EQ(node->ToUpstreamIndex(static_cast<int32_t>(row.cases.size())), -1);
        const std::vector<double> operands = Operands();
        for (size_t i = 0; i < operands.size(); ++i)
            EXPECT_NEAR(operands[i], row.operands[i], 1e-12) << i;
    }
    EXPECT_EQ(node->NewCaseIterator(source->x), nullptr);
    EXPECT_EQ(node->FromUpstreamIndex(4), -1);
}

TEST_F(VlBreakdownCellNode, ReadsTheCellAnewAfterTheGridIsCountedAgain)
{
    node->SetCell(0, 1, 0);
    ASSERT_EQ(Presented(), (Cases{1, 2, 3}));
    // Case 1 moves from column b to column a; the node stays where it was set.
    source->SetText(1, columns.GetSlotTable().GetSlot(0, 0).reference, "a");
    EXPECT_EQ(Presented(), (Cases{2, 3}));
    EXPECT_EQ(node->ToUpstreamIndex(0), 2);
    node->SetCell(0, 0, 0);
    EXPECT_EQ(Presented(), (Cases{0, 1}));
}

TEST_F(VlBreakdownCellNode, AnEmptyRowGivesAProportionThatIsNotANumber)
{
    // Case 10 opens row w but has no column, so row w holds no case.
    source->SetText(10, rows.GetSlotTable().GetSlot(0, 0).reference, "w");
    ASSERT_EQ(engine.GetRowCount(), 3);
    node->SetCell(2, 0, 0);
    EXPECT_EQ(node->GetCaseCount(), 0);
    EXPECT_TRUE(std::isnan(node->GetOperand(vl_CBreakdownCellNode::kRowProportion).GetNumericValue()));
    EXPECT_EQ(node->GetOperand(vl_CBreakdownCellNode::kColumnProportion).GetNumericValue(), 0.0);
    EXPECT_EQ(node->GetOperand(vl_CBreakdownCellNode::kExpected).GetNumericValue(), 0.0);

    // The single cell of an engine without categories holds every case.
    vl_CBreakdownAnalysisEngine single(nullptr);
    single.SetCaseDataNode(source.get());
    vl_CBreakdownCellNode whole(&single);
    whole.SetCell(0, 0, 0);
    EXPECT_EQ(whole.GetCaseCount(), 11);
    EXPECT_EQ(whole.GetOperand(vl_CBreakdownCellNode::kRowProportion).GetNumericValue(), 1.0);

    // Without an engine the node presents nothing.
    vl_CBreakdownCellNode detached(nullptr);
    detached.SetCell(0, 0, 0);
    EXPECT_EQ(detached.GetCaseCount(), 0);
    EXPECT_EQ(detached.ToUpstreamIndex(0), -1);
    EXPECT_EQ(detached.CountSelected(), 0);
}

TEST_F(VlBreakdownCellNode, CountsTheSelectedCasesOfItsPart)
{
    // Case 10 is in no cell, but the whole table counts the node's whole selection.
    source->SelectCases(9, true, 2);
    source->SelectCases(1, true, 1);
    engine.Update();
    node->SetCell(-1, -1, -1);
    EXPECT_EQ(node->CountSelected(), 3);
    node->SetCell(1, -1, -1);
    EXPECT_EQ(node->CountSelected(), 1);
    node->SetCell(-1, 1, -1);
    EXPECT_EQ(node->CountSelected(), 2);
    node->SetCell(0, 1, 0);
    EXPECT_EQ(node->CountSelected(), 1);
    EXPECT_TRUE(node->IsSelected(0));
    EXPECT_FALSE(node->IsSelected(1));
}

TEST_F(VlBreakdownCellNode, ItsNamespacesKnowTheAttributesAndTheQuantities)
{
    // Table: the formula typed and its value over cell (0, 1).
    struct SRow {
        const char* typed;
        double value;
    };
    const SRow table[] = {
        {"sum(x)", 6}, {"count()", 3}, {"expected", 2.8}, {"ROWTOTAL", 4}, {"grandTotal - rowTotal", 6},
    };
    node->SetCell(0, 1, 0);
    for (const SRow& row : table) {
        SCOPED_TRACE(row.typed);
        vl_CFormula formula(node->MakeNamespace());
        formula.TypeTextClassic(row.typed);
        EXPECT_NEAR(formula.EvaluateReal(-1), row.value, 1e-12);
        // A copy reads the same node.
        vl_CFormula copy(formula);
        EXPECT_NEAR(copy.EvaluateReal(-1), row.value, 1e-12);
    }
    const vl_COperandList& operands = node->GetOperandList();
    ASSERT_NE(operands.FindOperand("Expected"), nullptr);
    EXPECT_EQ(operands.FindOperand("Expected")->GetHelpID(), 0x3005);
    EXPECT_EQ(operands.FindOperand("expected")->GetInternalName(), "expected");
    EXPECT_EQ(operands.FindOperand("unexpected"), nullptr);

    // The free variable is off: a name nothing knows stays unknown, even the first one.
    // Table: the formula typed and whether it has unknown names.
    const std::pair<const char*, bool> unknowns[] = {
        {"rowTotals", true}, {"t*2", true}, {"rowTotal*t", true}, {"columnTotal*caseIndex", false},
    };
    for (const auto& [typed, unbound] : unknowns) {
        SCOPED_TRACE(typed);
        vl_CFormula formula(node->MakeNamespace());
        formula.TypeTextClassic(typed);
        EXPECT_EQ(formula.HasUnboundNames(), unbound);
        auto* ns = dynamic_cast<vl_CFunctionNamespace*>(&formula.GetNamespace());
        ASSERT_NE(ns, nullptr);
        EXPECT_FALSE(ns->IsEnabled());
        EXPECT_FALSE(ns->IsClaimed());
        EXPECT_EQ(ns->GetOperandList(), &operands);
    }
}

TEST_F(VlBreakdownCellNode, OwnsItsSixOperandsInAnOperandList)
{
    // The list keeps them by name; the node by position, with their ids.
    const vl_COperandList& operands = node->GetOperandList();
    EXPECT_TRUE(operands.OwnsOperands());
    std::vector<std::string> names;
    for (int32_t i = 0; i < operands.GetCount(); ++i)
        names.emplace_back(operands.GetOperand(i)->GetInternalName());
    EXPECT_EQ(names, (std::vector<std::string>{"rowTotal", "rowProportion", "grandTotal", "expected", "columnTotal",
                                               "columnProportion"}));
    const char* byPosition[] = {"rowProportion", "columnProportion", "rowTotal", "columnTotal", "grandTotal", "expected"};
    for (int32_t i = 0; i < vl_CBreakdownCellNode::kOperandCount; ++i) {
        SCOPED_TRACE(byPosition[i]);
        EXPECT_EQ(&node->GetOperand(i), operands.FindOperand(byPosition[i]));
        EXPECT_EQ(node->GetOperand(i).GetHelpID(), vl_CBreakdownCellNode::kFirstOperandID + i);
        EXPECT_EQ(node->GetOperand(i).GetName(), byPosition[i]);
    }

    // A formula that outlives the node lets go of it and of its operands.
    node->SetCell(0, 1, 0);
    vl_CFormula formula(node->MakeNamespace());
    formula.TypeTextClassic("rowTotal+count()");
    EXPECT_EQ(formula.EvaluateReal(-1), 7);
    node.reset();
    EXPECT_TRUE(std::isnan(formula.EvaluateReal(-1)));
    EXPECT_TRUE(formula.HasUnboundNames());
}

// Each kind of an engine's cell node, destroyed while something listens to it: the first
// dying notice finds it whole (a node without engine: no name, no cases), where it once
// answered from its notifier part alone ("pure virtual method called").
TEST(VlAnalysisCellNodes, EachKindIsWholeWhenItsReceiversHearItGo)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<vl_CCaseDataNode>()> make;
    } rows[] = {
        {"breakdown cell", [] { return std::make_unique<vl_CBreakdownCellNode>(nullptr); }},
        {"descriptive cell", [] { return std::make_unique<vl_CDescAnalysisNode>(nullptr); }},
        {"bivariate cell", [] { return std::make_unique<vl_CBivariateAnalysisNode>(nullptr); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<vl_CCaseDataNode> node = row.make();
        vl_CAskingAsItGoes receiver(*node);
        node.reset();
        EXPECT_TRUE(receiver.heard);
        EXPECT_EQ(receiver.name, "");
        EXPECT_EQ(receiver.count, 0);
    }
}
