// The breakdown engine: its grid over rows, columns and layers, the case lists and the
// selection, chi-square, the formula list and the values per cell and margin, how it
// follows its data, and its 'anbd' layer.
#include "vl_CBreakdownAnalysisEngine.h"

#include "qel_Exceptions.h"
#include "qel_UServices.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_MGlobalValueScope.h"
#include "vl_SBreakdownGrid.h"
#include "vl_CUnitRegistry.h"

#include "qel_ExpectThrow.h"
#include "vl_AnalysisTestSupport.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_TallyFunction.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Cases = std::vector<int32_t>;

// A formula as typed, over a plain namespace (the engine gives its copies its own).
std::unique_ptr<vl_CFormula> Typed(const std::string& text)
{
    auto formula = std::make_unique<vl_CFormula>();
    if (!text.empty())
        formula->TypeTextClassic(text);
    return formula;
}

std::string TextOf(const vl_CFormula* formula)
{
    return formula == nullptr ? "<null>" : std::string(formula->GetText());
}

// The text a formula typed in a plain namespace keeps (the editor's serialisation).
std::string Serialized(const std::string& typed)
{
    return TextOf(Typed(typed).get());
}

// The cases of a cell, in counting order, after the grid is brought up to date.
Cases CellCases(vl_CBreakdownAnalysisEngine& engine, int32_t r, int32_t c, int32_t l)
{
    engine.Update();
    Cases cases;
    for (int32_t p = 0; engine.GetCellCaseIndex(r, c, l, p) != -1; ++p)
        cases.push_back(engine.GetCellCaseIndex(r, c, l, p));
    return cases;
}

// x by rows r, columns c and layers l:
//   case  0  1  2  3  4  5  6   7
//   x     1  2  3  4  5  6  7   (empty)
//   r     a  a  b  b  a  b  ""  a
//   c     x  y  x  y  x  x  y   y
//   l     p  q  p  q  q  p  p   p
class VlBreakdownAnalysisEngine : public vl_CAnalysisTest {
protected:
    void SetUp() override
    {
        vl_CAnalysisTest::SetUp();
        source = std::make_unique<vl_CAnalysisSource>(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 0});
        source->SetValue(7, source->x, vl_CDataElement());
        r = source->AddTexts("r", {"a", "a", "b", "b", "a", "b", "", "a"});
        c = source->AddTexts("c", {"x", "y", "x", "y", "x", "x", "y", "y"});
        l = source->AddTexts("l", {"p", "q", "p", "q", "q", "p", "p", "p"});
        rows = Nominal(r);
        columns = Nominal(c);
        layers = Nominal(l);
        engine = std::make_unique<vl_CBreakdownAnalysisEngine>(nullptr);
        engine->SetCaseDataNode(source.get());
    }

    std::unique_ptr<vl_CNominalAnalysisEngine> Nominal(const vl_CAttributeReference& ref)
    {
        auto nominal = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
        nominal->SetAttribute(ref);
        nominal->SetCaseDataNode(source.get());
        return nominal;
    }

    // Rows by r and columns by c (and layers by l when asked).
    void SplitByRowsAndColumns(bool withLayers = false)
    {
        std::vector<vl_CAnalysisEngine::SAttributeEntry> entries{{0, c, true}, {1, r, true}};
        if (withLayers)
            entries.push_back({3, l, true});
        engine->SetAttributes(entries);
        engine->SetCategoryEngine(0, columns.get());
        engine->SetCategoryEngine(1, rows.get());
        if (withLayers)
            engine->SetCategoryEngine(3, layers.get());
    }

    int16_t AddFormula(const std::string& text)
    {
        int16_t index = -1;
        engine->AddNewFormula(index);
        engine->SetFormula(index, *Typed(text), false);
        return index;
    }

    std::unique_ptr<vl_CAnalysisSource> source;
    vl_CAttributeReference r, c, l;
    std::unique_ptr<vl_CNominalAnalysisEngine> rows, columns, layers;
    std::unique_ptr<vl_CBreakdownAnalysisEngine> engine;
};

} // namespace

TEST_F(VlBreakdownAnalysisEngine, SplitsTheCasesByRowsColumnsAndLayers)
{
    SplitByRowsAndColumns(true);
    ASSERT_EQ(engine->GetRowCount(), 2);
    EXPECT_EQ(engine->GetColumnCount(), 2);
    EXPECT_EQ(engine->GetLayerCount(), 2);

    // Table: the cell and the cases it holds. Case 6 has no row value.
    struct SRow {
        int32_t row, column, layer;
        Cases cases;
    };
    const SRow table[] = {
        {0, 0, 0, {0}},    {0, 0, 1, {4}}, {0, 1, 0, {7}}, {0, 1, 1, {1}},
        {1, 0, 0, {2, 5}}, {1, 0, 1, {}},  {1, 1, 0, {}},  {1, 1, 1, {3}},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(std::to_string(row.row) + "," + std::to_string(row.column) + "," + std::to_string(row.layer));
        EXPECT_EQ(CellCases(*engine, row.row, row.column, row.layer), row.cases);
        EXPECT_EQ(engine->GetCellCaseCount(row.row, row.column, row.layer), static_cast<int32_t>(row.cases.size()));
    }
    EXPECT_EQ(engine->GetRowTotal(0), 4);
    EXPECT_EQ(engine->GetRowTotal(1), 3);
    EXPECT_EQ(engine->GetColumnTotal(0), 4);
    EXPECT_EQ(engine->GetColumnTotal(1), 3);
    EXPECT_EQ(engine->GetRowTotalInLayer(1, 0), 2);
    EXPECT_EQ(engine->GetGrandTotal(), 7);
    EXPECT_EQ(engine->GetCaseCount(), 7);
    EXPECT_EQ(engine->GetMaxRowTotal(), 2);
    // The largest cell of the first layer.
    EXPECT_EQ(engine->GetMaxCellCount(), 2);
    EXPECT_DOUBLE_EQ(engine->GetExpectedCount(0, 1), 4.0 * 3.0 / 7.0);

    // The case lists: the table in counting order, rows and columns along the first layer.
    Cases counted;
    for (int32_t p = 0; engine->GetCountedCaseIndex(p) != -1; ++p)
        counted.push_back(engine->GetCountedCaseIndex(p));
    EXPECT_EQ(counted, (Cases{0, 1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(engine->GetCountedCaseIndex(-1), -1);
    EXPECT_EQ(engine->GetRowCaseIndex(0, 0), 0);
    EXPECT_EQ(engine->GetRowCaseIndex(0, 1), 7);
    EXPECT_EQ(engine->GetRowCaseIndex(0, 2), -1);
    EXPECT_EQ(engine->GetColumnCaseIndex(0, 2), 5);
    EXPECT_EQ(engine->GetColumnCaseIndex(0, 3), -1);
    EXPECT_EQ(engine->GetColumnCaseIndex(5, 0), -1);

    // Out of the grid: counts 0, and -1 for the row or column names the first.
    EXPECT_EQ(engine->GetCellCaseCount(-1, -1, 0), 1);
    EXPECT_EQ(engine->GetCellCaseCount(2, 0, 0), 0);
    EXPECT_EQ(engine->GetCellCaseIndex(0, 2, 0, 0), -1);
    EXPECT_FALSE(engine->IsCellEmpty(0, 0));
    EXPECT_TRUE(engine->IsCellEmpty(1, 1));

    qel_CString name = "kept";
    engine->GetLayerCategoryName(1, name);
    EXPECT_EQ(name, "q");
    engine->GetLayerCategoryName(2, name);
    EXPECT_EQ(name, "q");
    EXPECT_EQ(engine->GetCategoryEngine(3), layers.get());
    EXPECT_EQ(engine->GetCategoryEngine(4), nullptr);
    EXPECT_EQ(engine->GetCategoryCountOrOne(2), 1);
    EXPECT_EQ(engine->GetCategoryCountOrOne(0), 2);
    EXPECT_EQ(engine->GetDimensionCategorySource(1), rows.get());
}

TEST_F(VlBreakdownAnalysisEngine, WalksRowsColumnsCellsAndFindsCells)
{
    SplitByRowsAndColumns();
    struct CRows : vl_UBreakdown::vl_CDoToRowFunc {
        void operator()(int32_t row, const std::vector<vl_SBreakdownCell*>& cells, const qel_CString& name) override
        {
            log.push_back(std::to_string(row) + std::string(name) + std::to_string(cells.size()) +
                          std::to_string(cells[0]->GetCaseCount()));
        }
        Strings log;
    } rowWalk;
    engine->DoToEachRow(rowWalk);
    EXPECT_EQ(rowWalk.log, (Strings{"0a22", "1b22"}));

    struct CColumns : vl_UBreakdown::vl_CDoToColumnFunc {
        void operator()(int32_t column, const std::vector<vl_SBreakdownCell*>& cells, const qel_CString& name) override
        {
            log.push_back(std::to_string(column) + std::string(name) + std::to_string(cells[1]->GetCaseCount()));
        }
        Strings log;
    } columnWalk;
    engine->DoToEachColumn(columnWalk);
    EXPECT_EQ(columnWalk.log, (Strings{"0x2", "1y1"}));

    struct CCells : vl_UBreakdown::vl_CDoToMinorCellFunc {
        void operator()(int32_t row, int32_t column, int32_t layer, vl_SBreakdownCell& cell) override
        {
            log.push_back(std::to_string(row) + std::to_string(column) + std::to_string(layer) + ":" +
                          std::to_string(cell.GetCaseCount()));
        }
        Strings log;
    } cellWalk;
    engine->DoToEachCellInLayers(cellWalk);
    EXPECT_EQ(cellWalk.log, (Strings{"000:2", "010:2", "100:2", "110:1"}));

    // The test may change the result; the first accepted cell ends the search.
    struct CFind : vl_UBreakdown::CTestCellFunc {
        bool operator()(int32_t, int32_t, int32_t, vl_SBreakdownCell& cell, int32_t& result) override
        {
            ++result;
            return cell.GetCaseCount() == 1;
        }
    } find;
    int32_t row = 9, column = 9, layer = 9;
    EXPECT_EQ(engine->FindCell(find, row, column, layer), 3);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(layer, 0);

    struct CNone : vl_UBreakdown::vl_CTestRowFunc {
        bool operator()(int32_t, const std::vector<vl_SBreakdownCell*>& cells) override
        {
            return cells[0]->GetCaseCount() > 5;
        }
    } none;
    EXPECT_FALSE(engine->FindRow(none));
}

TEST_F(VlBreakdownAnalysisEngine, ChiSquareAndItsEdgeCases)
{
    // Rows {a, a, b}, no columns: goodness of fit down column 0 against 1.5 per row.
    vl_CAnalysisSource three(std::vector<double>{1, 2, 3});
    const vl_CAttributeReference g = three.AddTexts("g", {"a", "a", "b"});
    vl_CNominalAnalysisEngine groups(nullptr);
    groups.SetAttribute(g);
    groups.SetCaseDataNode(&three);
    vl_CBreakdownAnalysisEngine single(nullptr);
    single.SetCaseDataNode(&three);
    single.SetAttributes({{1, g, true}});
    single.SetCategoryEngine(1, &groups);
    EXPECT_EQ(single.GetRowCount(), 2);
    EXPECT_EQ(single.GetColumnCount(), 1);
    EXPECT_EQ(single.GetCellCaseCount(0, 0, 0), 2);
    EXPECT_EQ(single.GetGrandTotal(), 3);
    EXPECT_EQ(single.GetDegreesOfFreedom(), 1);
    EXPECT_NEAR(single.ComputeChiSquare(nullptr), 1.0 / 3.0, 1e-12);
    const std::vector<double> shares{2.0 / 3.0, 1.0 / 3.0};
    EXPECT_NEAR(single.ComputeChiSquare(&shares), 0.0, 1e-12);

    // Rows {a, a, b, b} by columns {x, y, x, y}: four cells of one case.
    vl_CAnalysisSource four(std::vector<double>{1, 2, 3, 4});
    const vl_CAttributeReference a = four.AddTexts("a", {"a", "a", "b", "b"});
    const vl_CAttributeReference b = four.AddTexts("b", {"x", "y", "x", "y"});
    vl_CNominalAnalysisEngine byA(nullptr), byB(nullptr);
    byA.SetAttribute(a);
    byA.SetCaseDataNode(&four);
    byB.SetAttribute(b);
    byB.SetCaseDataNode(&four);
    vl_CBreakdownAnalysisEngine square(nullptr);
    square.SetCaseDataNode(&four);
    square.SetAttributes({{0, b, true}, {1, a, true}});
    square.SetCategoryEngine(0, &byB);
    square.SetCategoryEngine(1, &byA);
    EXPECT_EQ(square.ComputeChiSquare(nullptr), 0.0);
    EXPECT_EQ(square.GetExpectedCount(0, 0), 1.0);
    EXPECT_EQ(square.GetDegreesOfFreedom(), 1);
    int32_t small = -1, cells = -1;
    square.CountSmallExpectedCounts(5, small, cells);
    EXPECT_EQ(small, 4);
    EXPECT_EQ(cells, 4);

    // Without a node: no grid, no statistic.
    vl_CBreakdownAnalysisEngine detached(nullptr);
    detached.SetCategoryEngine(1, &groups);
    EXPECT_EQ(detached.GetRowCount(), 0);
    EXPECT_EQ(detached.GetGrandTotal(), 0);
    EXPECT_EQ(detached.GetDegreesOfFreedom(), 0);
    EXPECT_TRUE(std::isnan(detached.ComputeChiSquare(nullptr)));
}

TEST_F(VlBreakdownAnalysisEngine, TheAlternateColumnEngineStandsInForAnUnboundColumn)
{
    engine->SetAttributes({{1, r, true}, {2, c, true}});
    engine->SetCategoryEngine(1, rows.get());
    engine->SetCategoryEngine(2, columns.get());
    EXPECT_TRUE(engine->HasSecondarySplit());
    EXPECT_EQ(engine->GetColumnCount(), 2);
    EXPECT_EQ(CellCases(*engine, 0, 1, 0), (Cases{1, 7}));
    qel_CString name;
    engine->GetAlternateColumnCategoryName(1, name);
    EXPECT_EQ(name, "y");

    // A bound role-0 attribute takes over again, with the column engine (none here: one column).
    engine->SetAttribute(0, l);
    EXPECT_EQ(engine->GetColumnCount(), 1);
    EXPECT_EQ(engine->GetCellCaseCount(0, 0, 0), 4);
}

TEST_F(VlBreakdownAnalysisEngine, RequiredAttributesDecideWhichCasesCount)
{
    // Only required attributes: one cell of the cases whose x is a finite number.
    engine->AddRequiredAttribute(source->x);
    EXPECT_EQ(engine->GetRowCount(), 1);
    EXPECT_EQ(CellCases(*engine, 0, 0, 0), (Cases{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(engine->GetCountedCaseIndex(6), 6);
    EXPECT_EQ(engine->GetCountedCaseIndex(7), -1);
    EXPECT_EQ(engine->GetMaxCellCount(), 8);

    // With rows: case 7 (x missing) and case 6 (no row) leave.
    SplitByRowsAndColumns();
    EXPECT_EQ(engine->GetGrandTotal(), 6);
    EXPECT_EQ(CellCases(*engine, 0, 1, 0), (Cases{1}));

    // Added after the grid was counted: the grid is counted again.
    // One bound to another node's attribute that this node lacks is unbound, and an unbound
    // one keeps every case out.
    vl_CAnalysisSource other(std::vector<double>{1});
    engine->AddRequiredAttribute(other.AddNumbers("nowhere", {1}));
    EXPECT_EQ(engine->GetRowCount(), 2);
    EXPECT_EQ(engine->GetGrandTotal(), 0);
    engine->ClearRequiredAttributes();
    EXPECT_EQ(engine->GetGrandTotal(), 7);
}

TEST_F(VlBreakdownAnalysisEngine, SelectsAndCountsSelectedCasesByCell)
{
    SplitByRowsAndColumns();
    EXPECT_EQ(engine->GetSelectedTotal(), 0);
    // The grid is read as it stands: callers query before they select.
    engine->SelectCellCases(1, 0, 0);
    EXPECT_TRUE(source->IsSelected(2));
    EXPECT_TRUE(source->IsSelected(5));
    EXPECT_EQ(source->CountSelected(), 2);
    EXPECT_TRUE(engine->IsGridValid());
    EXPECT_EQ(engine->GetCellSelectedCount(1, 0, 0), 2);
    EXPECT_EQ(engine->GetRowSelectedTotal(1), 2);
    EXPECT_EQ(engine->GetColumnSelectedTotal(0), 2);
    EXPECT_EQ(engine->GetRowSelectedTotal(-1), 0);
    EXPECT_EQ(engine->GetSelectedCount(-1, -1, 0), 0);
    EXPECT_EQ(engine->GetSelectedTotal(), 2);
    // The selection changed; the categories were not counted again.
    EXPECT_TRUE(engine->IsGridValid());

    engine->ToggleCellCases(0, 0, 0);
    engine->DeselectCellCases(1, 0, 0);
    EXPECT_EQ(engine->GetSelectedTotal(), 2);
    EXPECT_EQ(engine->GetCellSelectedCount(0, 0, 0), 2);
    EXPECT_FALSE(source->IsSelected(2));

    qel_CIndexSet set;
    engine->AddCellCasesToSet(0, 1, 0, set);
    engine->AddCellCasesToSet(7, 1, 0, set);
    EXPECT_EQ(set.GetCount(), 2);
    EXPECT_TRUE(set.Contains(7));

    // Counted cases only: case 6 stays out.
    engine->SelectCountedCases();
    EXPECT_EQ(source->CountSelected(), 7);
    EXPECT_FALSE(source->IsSelected(6));
    source->SelectCases(6, true, 1);
    engine->ToggleCountedCases();
    EXPECT_EQ(source->CountSelected(), 1);
    EXPECT_TRUE(source->IsSelected(6));
    EXPECT_EQ(engine->GetSelectedTotal(), 0);
}

TEST_F(VlBreakdownAnalysisEngine, FollowsTheCategoryEnginesAndTheirOrder)
{
    vl_CEngineRecorder recorder(engine.get());
    SplitByRowsAndColumns();
    // Handing over category engines announces nothing.
    EXPECT_EQ(recorder.log, vl_Log{});
    EXPECT_EQ(engine->GetRowCount(), 2);
    // (The nominal engines announce their first categories, which the engine passes on.)
    recorder.log.clear();
    engine->SetRowCategoryOrder({1, 0});
    EXPECT_EQ(recorder.log, (vl_Log{"NMcc", "CStC"}));
    EXPECT_FALSE(engine->IsGridValid());
    EXPECT_EQ(CellCases(*engine, 0, 0, 0), (Cases{2, 5}));
    engine->ResetCategoryOrders();
    EXPECT_EQ(CellCases(*engine, 0, 0, 0), (Cases{0, 4}));

    // A category engine that goes away is dropped and the grid counted without it.
    columns.reset();
    EXPECT_EQ(engine->GetCategoryEngine(0), nullptr);
    EXPECT_EQ(engine->GetColumnCount(), 1);
    EXPECT_EQ(engine->GetCellCaseCount(0, 0, 0), 4);
    rows.reset();
    EXPECT_FALSE(engine->HasActiveNode());

    // A row attribute without any value: one row all the same, with an empty name.
    const vl_CAttributeReference blank = source->AddTexts("blank", std::vector<std::string>(8, ""));
    auto empty = Nominal(blank);
    engine->SetAttributes({{1, blank, true}});
    engine->SetCategoryEngine(1, empty.get());
    EXPECT_EQ(engine->GetRowCount(), 1);
    struct CNames : vl_UBreakdown::vl_CDoToRowFunc {
        void operator()(int32_t, const std::vector<vl_SBreakdownCell*>&, const qel_CString& name) override
        {
            names.push_back(name);
        }
        Strings names;
    } names;
    engine->DoToEachRow(names);
    EXPECT_EQ(names.names, (Strings{""}));
}

TEST_F(VlBreakdownAnalysisEngine, ASwapOfCategoriesExchangesTheCells)
{
    source->Categorize(c, {"x", "y"});
    source->Categorize(r, {"a", "b"});
    SplitByRowsAndColumns();
    EXPECT_EQ(CellCases(*engine, 1, 0, 0), (Cases{2, 5}));
    vl_CEngineRecorder recorder(engine.get());
    columns->MoveCategory(0, 1);
    EXPECT_EQ(CellCases(*engine, 1, 1, 0), (Cases{2, 5}));
    EXPECT_EQ(CellCases(*engine, 0, 0, 0), (Cases{1, 7}));
    EXPECT_NE(std::find(recorder.log.begin(), recorder.log.end(), "NMcc"), recorder.log.end());
    rows->MoveCategory(0, 1);
    EXPECT_EQ(CellCases(*engine, 0, 1, 0), (Cases{2, 5}));
}

namespace {

// One global value, as the scope of every owner while the object lives.
class CTestScope : public vl_MGlobalValueScope, public vl_MGlobalValueScopeLookup {
public:
    vl_MGlobalValueScope* FindScope(const void*) override { return this; }
    vl_COperand* FindValueByName(std::string_view name) const override
    {
        return mValue != nullptr && std::string_view(mValue->GetName()) == name ? mValue : nullptr;
    }
    // Announces 'GVva'.
    void Add(vl_COperand& value)
    {
        mValue = &value;
        Notify(kNotifyGlobalValueAdded);
    }

private:
    vl_COperand* mValue = nullptr;
    qel_StInstalled<vl_MGlobalValueScopeLookup> mInstalled{this};
};

// Records the formula-list codes.
class CListRecorder : public vl_CNotificationRecorder {
public:
    explicit CListRecorder(qel_MNotifier* engine) : vl_CNotificationRecorder(engine, {"FLfi", "FLfr", "FLfc"}) {}
};

} // namespace

TEST_F(VlBreakdownAnalysisEngine, EditsItsFormulaList)
{
    AddFormula("count()");
    AddFormula("mean(x)");
    CListRecorder recorder(engine.get());
    int16_t index = -1;
    ASSERT_NE(engine->AddNewFormula(index), nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(recorder.log, (vl_Log{"FLfi"}));
    EXPECT_TRUE(engine->GetFormula(2)->IsEmpty());

    // The last one set empty with purge: removed.
    recorder.log.clear();
    engine->SetFormula(2, *Typed("min(x)"), false);
    EXPECT_EQ(TextOf(engine->GetFormula(2)), Serialized("min(x)"));
    recorder.log.clear();
    engine->SetFormula(-1, *Typed(""), true);
    EXPECT_EQ(recorder.log, (vl_Log{"FLfr", "FLfc"}));
    EXPECT_EQ(engine->GetFormulaCount(), 2);

    // An index beyond the list appends; one inside inserts.
    engine->InsertFormula(7, *Typed("max(x)"));
    EXPECT_EQ(engine->GetFormulaCount(), 3);
    EXPECT_EQ(TextOf(engine->GetFormula(2)), Serialized("max(x)"));
    engine->InsertFormula(0, *Typed("sum(x)"));
    EXPECT_EQ(TextOf(engine->GetFormula(0)), Serialized("sum(x)"));
    EXPECT_EQ(TextOf(engine->GetFormula(1)), Serialized("count()"));
    EXPECT_EQ(engine->GetFormula(-2), nullptr);
    EXPECT_EQ(engine->GetFormula(engine->GetFormulaCount()), nullptr);

    recorder.log.clear();
    engine->AppendFormulaCopy(*Typed("median(x)"));
    EXPECT_EQ(TextOf(engine->GetFormula(4)), Serialized("median(x)"));
    EXPECT_EQ(recorder.log, (vl_Log{"FLfc"}));
    const auto one = Typed("count()");
    engine->SetFormulas({one.get()});
    EXPECT_EQ(engine->GetFormulaCount(), 1);

    // Through the formula-list interface, which starts with nothing editable.
    vl_MFormulaList& list = *engine;
    EXPECT_EQ(list.GetSelectedIndex(), vl_MFormulaList::kNotEditable);
    EXPECT_FALSE(list.IsNoneSelected());
    list.SetIndex(-1);
    EXPECT_TRUE(list.IsNoneSelected());
    EXPECT_EQ(list.GetFormulaCount(), 1);
    EXPECT_EQ(TextOf(list.GetFormula(0)), Serialized("count()"));
    EXPECT_TRUE(list.HasFormula());

    engine->DeleteAllFormulas();
    EXPECT_EQ(engine->GetFormulaCount(), 0);
    EXPECT_FALSE(engine->RemoveEmptyFormulas());
}

TEST_F(VlBreakdownAnalysisEngine, EvaluatesFormulasPerCellMarginAndTable)
{
    SplitByRowsAndColumns();
    const int16_t mean = AddFormula("mean(x)");
    const int16_t count = AddFormula("count()");
    // Table: the part of the grid (-1: every row or column), its mean of x and its count of
    // cases (case 7 has no x).
    // Cells: (a, x) {1, 5}, (a, y) {2, NA}, (b, x) {3, 6}, (b, y) {4}.
    struct SRow {
        const char* name;
        int32_t row, column;
        double mean, count;
    };
    const SRow table[] = {
        {"cell a x", 0, 0, 3, 2},       {"cell a y", 0, 1, 2, 2},     {"cell b x", 1, 0, 4.5, 2},
        {"cell b y", 1, 1, 4, 1},       {"row a", 0, -1, 8.0 / 3, 4}, {"row b", 1, -1, 13.0 / 3, 3},
        {"column x", -1, 0, 15.0 / 4, 4}, {"column y", -1, 1, 3, 3},  {"table", -1, -1, 21.0 / 6, 7},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(row.name);
        vl_CDataElement m, n;
        if (row.row != -1 && row.column != -1) {
            engine->GetFormulaValue(m, mean, row.row, row.column, 0);
            engine->GetFormulaValue(n, count, row.row, row.column, 0);
        } else if (row.column == -1 && row.row != -1) {
            engine->EvaluateRowMarginAt(m, mean, row.row);
            engine->EvaluateRowMarginAt(n, count, row.row);
        } else if (row.row == -1 && row.column != -1) {
            EXPECT_DOUBLE_EQ(engine->GetColumnMarginNumber(mean, row.column), row.mean);
            m.SetReal(row.mean);
            engine->EvaluateColumnMargin(n, *engine->GetFormula(count), row.column);
        } else {
            engine->GetFormulaValue(m, mean, -1, -1, 0);
            engine->GetFormulaValue(n, count, -1, -1, 0);
        }
        EXPECT_DOUBLE_EQ(m.GetReal(), row.mean);
        EXPECT_DOUBLE_EQ(n.GetReal(), row.count);
    }

    // Exactly one of row and column -1 writes nothing; a cell outside the grid gives the
    // whole table; a formula that does not exist gives the missing value from a cell.
    vl_CDataElement untouched;
    untouched.SetReal(99);
    engine->GetFormulaValue(untouched, mean, -1, 1, 0);
    EXPECT_EQ(untouched.GetReal(), 99);
    engine->GetFormulaValue(untouched, count, 5, 0, 0);
    EXPECT_EQ(untouched.GetReal(), 7);
    EXPECT_TRUE(std::isnan(engine->GetCellFormulaNumber(7, 0, 0, 0)));
    engine->EvaluateRowMarginAt(untouched, mean, -1);
    EXPECT_EQ(untouched.GetReal(), 7);
    engine->EvaluateRowMarginAt(untouched, mean, 2);
    EXPECT_TRUE(std::isnan(untouched.GetReal()));

    // The cell values: column -1 reads as 0, another column gives the missing value.
    struct CValues : vl_UBreakdown::vl_CDoToCellFunc {
        void operator()(int32_t, int32_t, vl_SBreakdownCell& cell) override
        {
            values.push_back(cell.GetNumber(0, -1));
            others.push_back(cell.GetNumber(0, 1));
        }
        std::vector<double> values, others;
    } values;
    engine->DoToEachCell(values);
    EXPECT_EQ(values.values, (std::vector<double>{3, 2, 4.5, 4}));
    EXPECT_TRUE(std::all_of(values.others.begin(), values.others.end(), [](double x) { return std::isnan(x); }));

    struct CSummary : vl_CBreakdownAnalysisEngine::CDoToSummaryFunc {
        void operator()(int32_t index, const std::vector<double>& v) override
        {
            log.push_back(std::to_string(index) + ":" + std::to_string(static_cast<int>(v[1])));
        }
        Strings log;
    } summary;
    engine->DoToEachColumnSummary(summary);
    EXPECT_EQ(summary.log, (Strings{"0:4", "1:3"}));
}

TEST_F(VlBreakdownAnalysisEngine, AMarginOfALayeredTableHoldsEveryLayer)
{
    SplitByRowsAndColumns(true);
    const int16_t mean = AddFormula("mean(x)");
    const int16_t count = AddFormula("count()");
    // Row a: cases 0 and 7 in layer p, 4 and 1 in layer q (case 7 has no x).
    vl_CDataElement value;
    engine->EvaluateRowMarginAt(value, count, 0);
    EXPECT_EQ(value.GetReal(), 4);
    engine->EvaluateRowMarginAt(value, mean, 0);
    EXPECT_DOUBLE_EQ(value.GetReal(), 8.0 / 3);
    // Column y: cases 7 (a, p), 1 (a, q) and 3 (b, q).
    EXPECT_DOUBLE_EQ(engine->GetColumnMarginNumber(mean, 1), 3);
    EXPECT_EQ(engine->GetColumnMarginNumber(count, 1), 3);
    EXPECT_EQ(engine->GetCellFormulaNumber(count, 0, 1, 1), 1);
}

TEST_F(VlBreakdownAnalysisEngine, TheCellQuantitiesAreNamesOfItsFormulas)
{
    // Counts 1, 3 / 2, 4 of a 2 × 2 table (grand total 10).
    vl_CAnalysisSource ten(std::vector<double>(10, 1.0));
    const vl_CAttributeReference g = ten.AddTexts("g", {"a", "b", "b", "b", "a", "a", "b", "b", "b", "b"});
    const vl_CAttributeReference h = ten.AddTexts("h", {"u", "u", "u", "u", "v", "v", "v", "v", "v", "v"});
    vl_CNominalAnalysisEngine byG(nullptr), byH(nullptr);
    byG.SetAttribute(g);
    byG.SetCaseDataNode(&ten);
    byH.SetAttribute(h);
    byH.SetCaseDataNode(&ten);
    vl_CBreakdownAnalysisEngine table(nullptr);
    table.SetCaseDataNode(&ten);
    table.SetAttributes({{0, g, true}, {1, h, true}});
    table.SetCategoryEngine(0, &byG);
    table.SetCategoryEngine(1, &byH);
    ASSERT_EQ(table.GetCellCaseCount(0, 1, 0), 3);
    ASSERT_EQ(table.GetCellCaseCount(1, 1, 0), 4);
    const Strings names{"rowProportion", "columnProportion", "rowTotal", "columnTotal", "grandTotal", "expected"};
    for (const std::string& name : names) {
        int16_t index = -1;
        table.AddNewFormula(index);
        table.SetFormula(index, *Typed(name), false);
    }
    // Table: the part, then the six quantities in the order above.
    struct SRow {
        const char* name;
        int32_t row, column;
        std::vector<double> values;
    };
    const std::vector<SRow> rows{
        {"cell (0, 1)", 0, 1, {0.75, 3.0 / 7.0, 4, 7, 10, 2.8}},
        {"row margin 1", 1, -1, {1, 0.6, 6, 10, 10, 6}},
        {"column margin 0", -1, 0, {0.3, 1, 10, 3, 10, 3}},
        {"whole table", -1, -1, {1, 1, 10, 10, 10, 10}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (int16_t f = 0; f < 6; ++f) {
            vl_CDataElement value;
            if (row.row != -1 && row.column == -1)
                table.EvaluateRowMarginAt(value, f, row.row);
            else if (row.row == -1 && row.column != -1)
                table.EvaluateColumnMargin(value, *table.GetFormula(f), row.column);
            else
                table.GetFormulaValue(value, f, row.row, row.column, 0);
            EXPECT_NEAR(value.GetReal(), row.values[static_cast<size_t>(f)], 1e-12) << names[static_cast<size_t>(f)];
        }
    }
}

TEST_F(VlBreakdownAnalysisEngine, RequiredAttributesFillTheEmptyArgumentsOfTheCellCopies)
{
    SplitByRowsAndColumns();
    engine->AddRequiredAttribute(source->x);
    const int16_t mean = AddFormula("mean()");
    // The copies read mean(x); the formula itself stays as written.
    EXPECT_DOUBLE_EQ(engine->GetCellFormulaNumber(mean, 1, 0, 0), 4.5);
    EXPECT_DOUBLE_EQ(engine->GetCellFormulaNumber(mean, 0, 0, 0), 3);
    EXPECT_EQ(TextOf(engine->GetFormula(mean)), Serialized("mean()"));
    vl_CDataElement margin;
    engine->EvaluateRowMarginAt(margin, mean, 0);
    EXPECT_TRUE(std::isnan(margin.GetReal()));

    // Two required attributes fill the arguments in order.
    const vl_CAttributeReference y = source->AddNumbersAnnounced("y", {2, 4, 6, 8, 10, 12, 14, 16});
    engine->ClearRequiredAttributes();
    engine->AddRequiredAttribute(source->x);
    engine->AddRequiredAttribute(y);
    const int16_t correlation = AddFormula("correlation(,)");
    EXPECT_NEAR(engine->GetCellFormulaNumber(correlation, 1, 0, 0), 1.0, 1e-12);
}

TEST_F(VlBreakdownAnalysisEngine, SortsRowsByAFormula)
{
    // Rows a..d with x 3, NA, 1, 3 in a single column: values {3, NaN, 1, 3}.
    vl_CAnalysisSource four(std::vector<double>{3, kNA, 1, 3});
    const vl_CAttributeReference g = four.AddTexts("g", {"a", "b", "c", "d"});
    vl_CNominalAnalysisEngine byG(nullptr);
    byG.SetAttribute(g);
    byG.SetCaseDataNode(&four);
    vl_CBreakdownAnalysisEngine sorted(nullptr);
    sorted.SetCaseDataNode(&four);
    sorted.SetAttributes({{1, g, true}});
    sorted.SetCategoryEngine(1, &byG);
    int16_t f = -1;
    sorted.AddNewFormula(f);
    sorted.SetFormula(f, *Typed("mean(x)"), false);
    vl_CEngineRecorder recorder(&sorted);
    sorted.SortByFormula(1, f);
    EXPECT_EQ(recorder.log.back(), "CStC");
    Strings order;
    for (int32_t p = 0; p < 4; ++p) {
        qel_CString name;
        sorted.GetRowCategoryName(p, name);
        order.push_back(name);
    }
    EXPECT_EQ(order, (Strings{"c", "a", "d", "b"}));
    // Sorting again gives the same order; without a column engine nothing happens to columns.
    sorted.SortByFormula(1, f);
    sorted.SortByFormula(0, f);
    qel_CString first;
    sorted.GetRowCategoryName(0, first);
    EXPECT_EQ(first, "c");
}

TEST_F(VlBreakdownAnalysisEngine, SortsByTheMarginsWithTwoOrMoreColumns)
{
    SplitByRowsAndColumns();
    // Row means: a 8/3, b 13/3; by max: a 5, b 6. Descending through a negated formula.
    const int16_t f = AddFormula("-mean(x)");
    engine->SortByFormula(1, f);
    qel_CString first;
    engine->GetRowCategoryName(0, first);
    EXPECT_EQ(first, "b");
    EXPECT_EQ(CellCases(*engine, 0, 0, 0), (Cases{2, 5}));
}

TEST_F(VlBreakdownAnalysisEngine, ABatchOfChangesGivesOneRecompute)
{
    vl_TestSupport::RegisterTally();
    int32_t& tallies = vl_TestSupport::TallyCalls();
    SplitByRowsAndColumns();
    const int16_t f = AddFormula("tally(sum(x))");
    EXPECT_DOUBLE_EQ(engine->GetCellFormulaNumber(f, 0, 0, 0), 6);
    tallies = 0;
    // Reading again computes nothing.
    EXPECT_DOUBLE_EQ(engine->GetCellFormulaNumber(f, 1, 0, 0), 9);
    EXPECT_EQ(tallies, 0);

    vl_CEngineRecorder recorder(engine.get());
    source->BeginChangeBatch();
    source->SetNumber(0, source->x, 10);
    source->SetNumber(2, source->x, 30);
    source->EndChangeBatch();
    // The batch's end is passed on, and the engine's own mirrored batch ends with it.
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccvl", "Ccvl", "NSen", "NSen"}));
    EXPECT_DOUBLE_EQ(engine->GetCellFormulaNumber(f, 0, 0, 0), 15);
    EXPECT_DOUBLE_EQ(engine->GetCellFormulaNumber(f, 1, 0, 0), 36);
    // One evaluation per cell: the four cells once.
    EXPECT_EQ(tallies, 4);

    // A new category counts into the grid at the next query.
    source->SetText(6, r, "c");
    EXPECT_EQ(engine->GetRowCount(), 3);
    EXPECT_EQ(CellCases(*engine, 2, 1, 0), (Cases{6}));
}

TEST_F(VlBreakdownAnalysisEngine, FollowsAttributeRenamesAndGlobalValues)
{
    CTestScope scope;
    vl_CBreakdownAnalysisEngine scoped(nullptr);
    scoped.SetCaseDataNode(source.get());
    scoped.SetAttributes({{1, r, true}});
    scoped.SetCategoryEngine(1, rows.get());
    int16_t f = -1;
    scoped.AddNewFormula(f);
    scoped.SetFormula(f, *Typed("k*count()"), false);
    EXPECT_TRUE(std::isnan(scoped.GetCellFormulaNumber(f, 0, 0, 0)));

    // A global value that comes makes the cell copies bind again.
    vl_COperand k("", "k", 10.0);
    scope.Add(k);
    EXPECT_DOUBLE_EQ(scoped.GetCellFormulaNumber(f, 0, 0, 0), 40);

    // A renamed attribute renames the formula and says so.
    CListRecorder recorder(&scoped);
    scoped.SetFormula(f, *Typed("sum(x)"), false);
    recorder.log.clear();
    source->RenameAnnounced(source->x, "weight");
    EXPECT_EQ(TextOf(scoped.GetFormula(f)), Serialized("sum(weight)"));
    ASSERT_FALSE(recorder.log.empty());
    EXPECT_EQ(recorder.log.front(), "FLfc");
    EXPECT_DOUBLE_EQ(scoped.GetCellFormulaNumber(f, 1, 0, 0), 13);
}

TEST_F(VlBreakdownAnalysisEngine, StreamsItsLayerThroughTheArchiver)
{
    AddFormula("mean(x)");
    AddFormula("");
    engine->AddRequiredAttribute(source->x);
    // Layers 'anen' (2 bytes) and 'anbd' (66 bytes).
    const qel_Bytes object = qel_HexBytes(
        "0000 0002 'anen' 0002 'anbd' 0042  00 00"
        "00000002"                                                   // two formulas
        "00000000 24 'customfxn\"mean\"[id[string[(**)\"x\"]]]'" // tag 0, the editor's text
        "00000000 00"                                                // an empty formula
        "00000001"                                                   // one required attribute,
        "0000 0001 'AtRf' 0002  01 'x'");                            // as an object
    EXPECT_EQ(qel_WrittenBytes(*engine), object);

    qel_Bytes archived = qel_HexBytes("'anbd'");
    archived.insert(archived.end(), object.begin(), object.end());
    EXPECT_EQ(vl_ArchivedEngineBytes(*engine), archived);

    std::unique_ptr<vl_CAnalysisEngine> read = vl_ReadArchivedEngine(archived, this);
    auto* breakdown = dynamic_cast<vl_CBreakdownAnalysisEngine*>(read.get());
    ASSERT_NE(breakdown, nullptr);
    EXPECT_EQ(breakdown->GetOwner(), this);
    ASSERT_EQ(breakdown->GetFormulaCount(), 2);
    EXPECT_EQ(TextOf(breakdown->GetFormula(0)), Serialized("mean(x)"));
    EXPECT_TRUE(breakdown->GetFormula(1)->IsEmpty());
    ASSERT_EQ(breakdown->GetRequiredAttributes().size(), 1u);
    EXPECT_EQ(breakdown->GetRequiredAttributes()[0].GetName(), "x");
    EXPECT_FALSE(breakdown->IsGridValid());
    EXPECT_FALSE(breakdown->AreCellFormulasValid());

    // Attached, the formulas read evaluate over the new node.
    breakdown->SetCaseDataNode(source.get());
    breakdown->SetAttributes({{1, r, true}});
    breakdown->SetCategoryEngine(1, rows.get());
    EXPECT_DOUBLE_EQ(breakdown->GetCellFormulaNumber(0, 1, 0, 0), 13.0 / 3);
}

TEST_F(VlBreakdownAnalysisEngine, RefusesLayerCountsBeyondTheBytesLeft)
{
    // Table: a layer whose counts cannot be right, and the message naming the count.
    struct SRow {
        const char* name;
        const char* layer;
        const char* message;
    };
    const SRow table[] = {
        {"negative formula count", "FFFFFFFF 00000000",
         "vl_CBreakdownAnalysisEngine: formula count: negative count -1 at byte 4"},
        {"formula count past the end", "00000003 00000000 00",
         "vl_CBreakdownAnalysisEngine: formula count: 3 items of 5 bytes claimed at byte 4, but only 5 bytes remain"},
        {"negative reference count", "00000000 FFFFFFFE",
         "vl_CBreakdownAnalysisEngine: required attribute count: negative count -2 at byte 8"},
        {"reference count past the end", "00000000 00000100 0000 0000",
         "vl_CBreakdownAnalysisEngine: required attribute count: 256 items of 4 bytes claimed at byte 8, but only 4 "
         "bytes remain"},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(row.name);
        vl_CBreakdownAnalysisEngine target(nullptr);
        const qel_Bytes bytes = qel_HexBytes(row.layer);
        qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
        qel_CReadStream in(sink, true);
        QEL_EXPECT_THROW_MSG(target.ReadLayer(in), qel_XFormatError, row.message);
    }

    // An empty layer: no formulas, no references, every flag down.
    const qel_Bytes empty = qel_HexBytes("00000000 00000000");
    qel_CInterchangeDataSink sink(empty.data(), static_cast<int32_t>(empty.size()));
    qel_CReadStream in(sink, true);
    AddFormula("count()");
    engine->ReadLayer(in);
    EXPECT_EQ(engine->GetFormulaCount(), 0);
    EXPECT_TRUE(engine->GetRequiredAttributes().empty());
    EXPECT_FALSE(engine->IsGridValid());
    EXPECT_FALSE(engine->AreValuesValid());
}

namespace {

// A collection of x = 4, 1, 3, 2, 5, g = b, a, b, a, c and h = u, u, v, v, u, with a
// breakdown of rows g by columns h and the formula mean(x).
class VlBreakdownOverCollection : public vl_CAnalysisTest {
protected:
    void SetUp() override
    {
        vl_CAnalysisTest::SetUp();
        collection.AddAttribute(x, "x", 0);
        collection.AddAttribute(g, "g", 0);
        collection.AddAttribute(h, "h", 0);
        const std::vector<double> xs{4, 1, 3, 2, 5};
        const std::vector<std::string> gs{"b", "a", "b", "a", "c"};
        const std::vector<std::string> hs{"u", "u", "v", "v", "u"};
        collection.InsertCases(0, 5, 0);
        for (int32_t i = 0; i < 5; ++i) {
            SetNumber(i, xs[static_cast<size_t>(i)]);
            vl_CDataElement value;
            value.SetString(gs[static_cast<size_t>(i)]);
            collection.SetValue(i, g, value);
            value.SetString(hs[static_cast<size_t>(i)]);
            collection.SetValue(i, h, value);
        }
        for (auto* nominal : {&groups, &sides})
            nominal->SetCaseDataNode(&collection);
        groups.SetAttribute(g);
        sides.SetAttribute(h);
        engine.SetCaseDataNode(&collection);
        engine.SetAttributes({{0, h, true}, {1, g, true}});
        engine.SetCategoryEngine(0, &sides);
        engine.SetCategoryEngine(1, &groups);
        int16_t index = -1;
        engine.AddNewFormula(index);
        engine.SetFormula(index, *Typed("mean(x)"), false);
    }

    void SetNumber(int32_t i, double number)
    {
        vl_CDataElement value;
        value.SetReal(number);
        collection.SetValue(i, x, value);
    }

    // The cell means, row by row.
    std::vector<double> Means()
    {
        std::vector<double> means;
        for (int32_t row = 0; row < engine.GetRowCount(); ++row)
            for (int32_t column = 0; column < engine.GetColumnCount(); ++column)
                means.push_back(engine.GetCellFormulaNumber(0, row, column, 0));
        return means;
    }

    vl_CCollection collection;
    vl_CAttributeReference x, g, h;
    vl_CNominalAnalysisEngine groups{nullptr};
    vl_CNominalAnalysisEngine sides{nullptr};
    vl_CBreakdownAnalysisEngine engine{nullptr};
};

} // namespace

TEST_F(VlBreakdownOverCollection, FollowsValuesCasesAndCategorizations)
{
    // Rows a, b, c by columns u, v: a {1 | 2}, b {4 | 3}, c {5 | -}.
    const std::vector<double> before = Means();
    ASSERT_EQ(before.size(), 6u);
    EXPECT_EQ(before[0], 1);
    EXPECT_EQ(before[3], 3);
    EXPECT_TRUE(std::isnan(before[5]));
    // R: chisq.test(matrix(c(1, 1, 1, 1, 1, 0), 3, byrow = TRUE))$statistic gives 0.8333333.
    EXPECT_NEAR(engine.ComputeChiSquare(nullptr), 5.0 / 6.0, 1e-12);
    EXPECT_EQ(engine.GetDegreesOfFreedom(), 2);

    collection.BeginChangeBatch();
    SetNumber(1, 11);
    SetNumber(3, 12);
    collection.EndChangeBatch();
    EXPECT_EQ(Means()[0], 11);
    EXPECT_EQ(Means()[1], 12);

    // Removing case 4 removes row c.
    collection.RemoveCases(4, 1);
    EXPECT_EQ(engine.GetRowCount(), 2);
    EXPECT_EQ(engine.GetGrandTotal(), 4);

    // Ordering the rows by a categorization of the collection.
    vl_CCategorization* order = collection.GetCategorizations().NewCategorization("Order");
    order->AddCategory("b", false);
    order->AddCategory("a", false);
    vl_CCategoryReference ref;
    ref.SetByName(&collection.GetCategorizations(), "Order");
    collection.AssignCategorization(g, ref);
    qel_CString first;
    engine.GetRowCount();
    engine.GetRowCategoryName(0, first);
    EXPECT_EQ(first, "b");
    EXPECT_EQ(Means()[0], 4);

    // Swapping through the categorization brings the cells along.
    groups.MoveCategory(0, 1);
    engine.GetRowCategoryName(0, first);
    EXPECT_EQ(engine.GetRowCount(), 2);
    engine.GetRowCategoryName(0, first);
    EXPECT_EQ(first, "a");
    EXPECT_EQ(Means()[0], 11);
}

TEST_F(VlBreakdownOverCollection, LetsGoOfACollectionThatIsDestroyed)
{
    auto doomed = std::make_unique<vl_CCollection>();
    vl_CAttributeReference y;
    doomed->AddAttribute(y, "y", 0);
    doomed->InsertCases(0, 2, 0);
    vl_CNominalAnalysisEngine nominal(nullptr);
    nominal.SetCaseDataNode(doomed.get());
    nominal.SetAttribute(y);
    vl_CBreakdownAnalysisEngine breakdown(nullptr);
    breakdown.SetCaseDataNode(doomed.get());
    breakdown.SetAttributes({{1, y, true}});
    breakdown.SetCategoryEngine(1, &nominal);
    int16_t index = -1;
    breakdown.AddNewFormula(index);
    breakdown.SetFormula(index, *Typed("count()"), false);
    EXPECT_EQ(breakdown.GetRowCount(), 1);
    doomed.reset();
    EXPECT_EQ(breakdown.GetCaseDataNode(), nullptr);
    EXPECT_EQ(breakdown.GetRowCount(), 0);
    EXPECT_EQ(breakdown.GetGrandTotal(), 0);
    // Outside the (absent) grid the whole table is evaluated: no cases.
    EXPECT_EQ(breakdown.GetCellFormulaNumber(0, 0, 0, 0), 0);
}

TEST_F(VlBreakdownAnalysisEngine, NamesTheUnitOfARowMargin)
{
    vl_CUnitRegistry::Instance().AddUnit({"test:length:breakdown-m", "bm", "metre", "metres", 0, 1, 0, 0});
    SplitByRowsAndColumns();
    // The unit's symbol is a name of the formulas' namespace.
    const int16_t f = AddFormula("count()*bm");
    qel_CString name = "kept";
    engine->GetRowMarginUnitName(f, 1, name);
    EXPECT_EQ(name, "metres");
    const int16_t count = AddFormula("count()");
    engine->GetRowMarginUnitName(count, 1, name);
    EXPECT_EQ(name, "");
}

namespace {

// A value as a comparable text: its kind, how it shows, its exact bits and its unit.
std::string Described(const vl_CDataElement& value)
{
    std::string text = std::to_string(value.GetTypeWord());
    if (value.IsNumeric())
        text += ":" + std::to_string(std::bit_cast<uint64_t>(value.GetReal())) + ":" + std::to_string(value.GetUnit());
    else if (value.IsString())
        text += ":" + std::string(value.GetString());
    return text;
}

} // namespace

// The cells read their numbers from one read of each column of the collection while the
// engine evaluates them; a row margin of a table with one column holds the same cases in
// the same order and is read case by case, so each cell must give its margin's value bit
// for bit. x is plain in the first 1024 cases (tenths, thirds, -0, huge values), then
// holds an error value, metres, empty values, texts and NaN in blocks of their own; g is
// plain throughout; the rows interleave, so every cell takes cases from every block.
TEST_F(VlBreakdownAnalysisEngine, CellsReadInBlocksGiveTheValuesOfEachCase)
{
    constexpr int32_t kCases = 3000;
    const vl_FormulaTest::SUnits& u = vl_FormulaTest::Units();
    vl_CCollection collection;
    vl_CAttributeReference x, g, rowAttribute;
    collection.AddAttribute(x, "x", 0);
    collection.AddAttribute(g, "g", 0);
    collection.AddAttribute(rowAttribute, "r", 0);
    collection.InsertCases(0, kCases, 0);
    std::mt19937 generator(28);
    std::uniform_real_distribution<double> spread(-100, 100);
    vl_CDataElement value;
    for (int32_t i = 0; i < kCases; ++i) {
        const double number = spread(generator);
        value.Clear();
        switch (i % 4) {
        case 0: value.SetReal(std::round(number) / 10); break;
        case 1: value.SetReal(std::round(number) / 3); break;
        case 2: value.SetReal(i % 8 == 2 ? -0.0 : 1e300); break;
        default: value.SetReal(number);
        }
        if (i == 1500)
            value.SetReal(kNaN7);
        if (i >= 2048 && i < 2300 && i % 5 == 0)
            value.SetUnit(u.m);
        if (i >= 2500) {
            if (i % 13 == 0)
                value.Clear();
            else if (i % 29 == 0)
                value.SetString("case " + std::to_string(i));
            else if (i % 17 == 0)
                value.SetReal(std::numeric_limits<double>::quiet_NaN());
        }
        collection.SetValue(i, x, value);
        value.Clear();
        value.SetReal(std::round(spread(generator) * 4) / 4);
        collection.SetValue(i, g, value);
        value.SetString("r" + std::to_string(i % 7));
        collection.SetValue(i, rowAttribute, value);
    }
    vl_CNominalAnalysisEngine byRows(nullptr);
    byRows.SetCaseDataNode(&collection);
    byRows.SetAttribute(rowAttribute);
    vl_CBreakdownAnalysisEngine breakdown(nullptr);
    breakdown.SetCaseDataNode(&collection);
    breakdown.SetAttributes({{1, rowAttribute, true}});
    breakdown.SetCategoryEngine(1, &byRows);
    const char* const formulas[] = {
        "mean(x)",          // every kind of value
        "median(g)",        // a plain column
        "mean(g)+sum(x)",   // two columns, decimal-exact sums
        "stdDev(2*g+1)",    // an expression argument
        "mean(x\tg>0)",    // a filter
        "count(x)",         // counting what is there
        "min(x)+max(g)",    // extremes
    };
    std::vector<int16_t> indices;
    for (const char* typed : formulas) {
        int16_t index = -1;
        breakdown.AddNewFormula(index);
        breakdown.SetFormula(index, *Typed(typed), false);
        indices.push_back(index);
    }
    ASSERT_EQ(breakdown.GetRowCount(), 7);
    ASSERT_EQ(breakdown.GetColumnCount(), 1);
    for (size_t f = 0; f < indices.size(); ++f) {
        SCOPED_TRACE(formulas[f]);
        for (int32_t row = 0; row < 7; ++row) {
            SCOPED_TRACE(row);
            vl_CDataElement cell;
            vl_CDataElement margin;
            breakdown.GetFormulaValue(cell, indices[f], row, 0, 0);
            breakdown.EvaluateRowMarginAt(margin, indices[f], row);
            EXPECT_TRUE(cell.IsNumeric());
            EXPECT_EQ(Described(cell), Described(margin));
        }
    }
}

namespace {

// What a reader of the grid sees: each cell's cases in counting order with its selected
// count, the totals, the largest cell and the table's case list.
Strings GridOf(vl_CBreakdownAnalysisEngine& engine)
{
    Strings out;
    engine.Update();
    for (int32_t r = 0; r < engine.GetRowCount(); ++r)
        for (int32_t c = 0; c < engine.GetColumnCount(); ++c)
            for (int32_t l = 0; l < engine.GetLayerCount(); ++l) {
                std::string cell = "cell " + std::to_string(r) + "," + std::to_string(c) + "," + std::to_string(l) + ":";
                for (const int32_t i : CellCases(engine, r, c, l))
                    cell += " " + std::to_string(i);
                out.push_back(cell + " selected " + std::to_string(engine.GetCellSelectedCount(r, c, l)));
            }
    for (int32_t r = 0; r < engine.GetRowCount(); ++r)
        out.push_back("row " + std::to_string(r) + " " + std::to_string(engine.GetRowTotal(r)));
    for (int32_t c = 0; c < engine.GetColumnCount(); ++c)
        out.push_back("column " + std::to_string(c) + " " + std::to_string(engine.GetColumnTotal(c)));
    std::string counted = "counted";
    for (int32_t p = 0; engine.GetCountedCaseIndex(p) != -1; ++p)
        counted += " " + std::to_string(engine.GetCountedCaseIndex(p));
    out.push_back(counted);
    out.push_back("largest " + std::to_string(engine.GetMaxCellCount()));
    out.push_back("selected " + std::to_string(engine.GetSelectedTotal()));
    return out;
}

} // namespace

// Cases whose categories or values change, that arrive or go, one to three changes between
// reads: the grid then holds what a grid counted anew over the same cases holds, case lists
// in order and selected flags included, with and without x required.
class VlBreakdownFollowsEdits : public VlBreakdownAnalysisEngine {
protected:
    // A new engine over the same cases and category engines, rows, columns and layers.
    std::unique_ptr<vl_CBreakdownAnalysisEngine> Recounted(bool required)
    {
        auto fresh = std::make_unique<vl_CBreakdownAnalysisEngine>(nullptr);
        fresh->SetCaseDataNode(source.get());
        fresh->SetAttributes({{0, c, true}, {1, r, true}, {3, l, true}});
        fresh->SetCategoryEngine(0, columns.get());
        fresh->SetCategoryEngine(1, rows.get());
        fresh->SetCategoryEngine(3, layers.get());
        if (required)
            fresh->AddRequiredAttribute(source->x);
        return fresh;
    }

    void Run(bool required)
    {
        SplitByRowsAndColumns(true);
        if (required)
            engine->AddRequiredAttribute(source->x);
        source->SelectCases(1, true, 3);
        std::mt19937 random(1220);
        const auto pick = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
        const char* const rowTexts[] = {"a", "b", ""};
        const char* const columnTexts[] = {"x", "y"};
        for (int32_t step = 0; step < 60; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            for (int32_t e = 1 + pick(3); e > 0; --e) {
                const int32_t n = source->GetCaseCount();
                const int32_t i = pick(n);
                switch (pick(6)) {
                case 0:
                    source->SetText(i, r, rowTexts[pick(3)]);
                    break;
                case 1:
                    source->SetText(i, pick(2) == 0 ? c : l, pick(2) == 0 ? columnTexts[pick(2)] : "p");
                    break;
                case 2:
                    if (pick(3) == 0)
                        source->SetValue(i, source->x, vl_CDataElement());
                    else
                        source->SetNumber(i, source->x, pick(10));
                    break;
                case 3: {
                    const int32_t at = pick(n + 1);
                    source->InsertCases(at, 1 + pick(2), 0);
                    source->SetText(at, r, rowTexts[pick(2)]);
                    source->SetText(at, c, columnTexts[pick(2)]);
                    source->SetText(at, l, "q");
                    source->SetNumber(at, source->x, pick(10));
                    break;
                }
                case 4:
                    if (n > 6)
                        source->RemoveCases(i, 1);
                    break;
                default:
                    source->SelectCases(i, pick(2) == 0, 1);
                    break;
                }
            }
            ASSERT_EQ(GridOf(*engine), GridOf(*Recounted(required)));
        }
    }
};

TEST_F(VlBreakdownFollowsEdits, WithoutRequiredAttributes)
{
    Run(false);
}

TEST_F(VlBreakdownFollowsEdits, WithXRequired)
{
    Run(true);
}
