// The summary-table analysis: its axes and worlds, default and standard formulas, cell,
// summary and total values against R, expected counts, case selection and counts,
// collected cells, entry mode, how it follows its data, and its 'MsAn' layer.
#include "vl_CMeasuresAnalysis.h"

#include "qel_CPropertyList.h"
#include "qel_ExpectThrow.h"
#include "qel_UDeferredCalls.h"
#include "qel_UFormatProperties.h"
#include "ViewTestSupport.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CBreakdownEntryEngine.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CThing.h"
#include "vl_NotificationRecorder.h"
#include "vl_SummaryTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Axis = int32_t;
// The analysis takes the axis as a plain integer, and qel_STableCell takes the column before the
// row, so the first cell coordinate belongs to axis 0 and the second to axis 1.
constexpr Axis kColumns = 0;
constexpr Axis kRows = 1;

// The tests pass *Typed(text) straight into a call, so the formula dies at the end of that
// statement. They read the texts back afterwards, which works only while the analysis keeps its
// own copy.
std::unique_ptr<vl_CFormula> Typed(const std::string& text)
{
    // An empty text skips the typing step and leaves the formula as constructed, the same state
    // that SetFormula takes as a request to remove one.
    auto formula = std::make_unique<vl_CFormula>();
    if (!text.empty())
        formula->TypeTextClassic(text);
    return formula;
}

// Expected texts go through the same typing and GetText() path as the formulas in the analysis, so
// a comparison holds however a formula chooses to spell itself.
std::string Serialized(const std::string& text)
{
    return std::string(Typed(text)->GetText());
}

// Records what the analysis posts.
class CRecorder : public vl_CNotificationRecorder {
public:
    // A code that a test expects in its log has to be in this list; FLsc, FLfr, FLfi, NSbg, NSen,
    // TBci, TBri, Tanc, Tarm and MaAr are the ones compared below.
    explicit CRecorder(qel_MNotifier* analysis)
        : vl_CNotificationRecorder(analysis, {"Tain", "Tarm", "Tanc", "TBcc", "TBci", "TBcr", "TBri", "TBrr", "FLfi",
                                              "FLfr", "FLfc", "FLsc", "MaAr", "NSbg", "NSen", "Ccvl", "Csin", "Tslc"})
    {
    }
    // The log without the formula-changed and value codes, which every edit sends.
    Strings Structural() const
    {
        // Order and repeats are kept, so a test can compare the whole sequence or count how often
        // one code was sent.
        Strings out;
        for (const std::string& code : log) {
            if (code != "FLfc" && code != "Ccvl" && code != "Tslc")
                out.push_back(code);
        }
        return out;
    }
};

//   case    0   1   2   3   4   5   6   7   8   9
//   Sex     F   F   M   M   F   M   F   M   F   M
//   Smoker  y   n   n   y   n   n   y   n   n   n
//   Height 160 165 180 175 170 185 155 178 168  NA
//   Weight  55  60  80  75  65  90  50  77  62  70
class VlMeasuresAnalysis : public vl_CSummaryTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the first column is added.
        vl_CSummaryTest::SetUp();
        sex = source.AddTexts("Sex", {"F", "F", "M", "M", "F", "M", "F", "M", "F", "M"});
        smoker = source.AddTexts("Smoker", {"y", "n", "n", "y", "n", "n", "y", "n", "n", "n"});
        // Case 9 has no height but still counts as a case. Cell M n therefore has count 4 while
        // its mean uses three heights: (180 + 185 + 178) / 3 = 181.
        height = source.AddNumbers("Height", {160, 165, 180, 175, 170, 185, 155, 178, 168, NAN});
        weight = source.AddNumbers("Weight", {55, 60, 80, 75, 65, 90, 50, 77, 62, 70});
        analysis.AttachCaseDataNode(&source);
    }

    // Texts come back in formula order, so a comparison checks the positions as well as the set of
    // formulas.
    Strings FormulaTexts() const
    {
        Strings texts;
        for (int16_t i = 0; i < analysis.GetFormulaCount(); ++i)
            texts.push_back(std::string(analysis.GetFormula(i)->GetText()));
        return texts;
    }
    // The result is the last index after the call. If the analysis refuses the formula, the count
    // stays the same and the result is the index of an older formula, or -1 for an empty list.
    int16_t Add(const std::string& text)
    {
        analysis.InsertFormula(analysis.GetFormulaCount(), *Typed(text));
        return static_cast<int16_t>(analysis.GetFormulaCount() - 1);
    }
    // An empty or non-numeric value becomes -999, which no fixture cell produces, so a missing
    // result can't pass for a real 0.
    double CellNumber(int32_t column, int32_t row, int16_t f)
    {
        vl_CDataElement value;
        analysis.GetCellValue(qel_STableCell(column, row), f, value);
        return value.IsNumeric() ? value.GetReal() : -999;
    }
    std::string CellText(int32_t column, int32_t row, int16_t f)
    {
        // The starting text separates a call that clears its output, as for a cell past the last
        // row, from one that leaves it alone, as for an unknown formula index.
        qel_CString text = "untouched";
        analysis.GetCellText(qel_STableCell(column, row), f, text);
        return text;
    }
    // One flag per case in case order, so a test sees exactly which cases are selected and not
    // just how many.
    std::vector<bool> Selected() const
    {
        std::vector<bool> selected;
        for (int32_t i = 0; i < source.GetCaseCount(); ++i)
            selected.push_back(source.IsSelected(i));
        return selected;
    }
    // Sex on the rows, Smoker on the columns, count() and mean(Height).
    void SexBySmoker()
    {
        // Placing the first categorical attribute brings in count() as formula 0. Categories are
        // sorted, so row 0 is F and row 1 is M, while column 0 is n although the first case has y.
        analysis.AppendCategoricalAttribute(sex, kRows, false);
        analysis.AppendCategoricalAttribute(smoker, kColumns, false);
        // This lands at index 1 because count() is already there; the tests below rely on 0 for
        // the count and 1 for the mean.
        Add("mean(Height)");
    }

    // Members are destroyed in reverse order, so the analysis goes before the source it is
    // attached to. Keep the source declared first.
    vl_CSummarySource source;
    vl_CAttributeReference sex, smoker, height, weight;
    vl_CMeasuresAnalysis analysis{nullptr};
};

} // namespace

// No source is attached here, so these are the values a table has before any data or attribute
// reaches it.
TEST_F(VlMeasuresAnalysis, ANewAnalysisIsOneCellWithOneHeaderLine)
{
    vl_CMeasuresAnalysis fresh(nullptr);
    EXPECT_EQ(fresh.GetRowCount(), 1);
    EXPECT_EQ(fresh.GetColumnCount(), 1);
    EXPECT_EQ(fresh.GetRowHeaderDepth(), 1);
    EXPECT_EQ(fresh.GetColumnHeaderDepth(), 1);
    // The kind of an axis without attributes is -1, the same value that the stored layer of an
    // empty list holds as FFFFFFFF.
    EXPECT_EQ(fresh.GetAxisKind(kRows), -1);
    EXPECT_EQ(fresh.GetFormulaCount(), 0);
    EXPECT_EQ(fresh.GetSelectedIndex(), vl_CMeasuresAnalysis::kNoFormula);
    EXPECT_EQ(fresh.GetFormula(-2), nullptr);
    // Six significant digits by default are why later tests read 170.666... as "170.667".
    EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(fresh.GetFormatList()), 6);
    EXPECT_TRUE(fresh.HasCurrentWorldShape());
}

// The steps run on one analysis, each starting from the placement the last one left, so their
// order can't be changed without new expected formulas.
TEST_F(VlMeasuresAnalysis, DefaultFormulasFollowTheAxisKinds)
{
    // Table: a placement and the formulas afterwards (count() for a categorical axis,
    // mean() for exactly one numeric axis, correlation() for two).
    struct SStep {
        const char* name;
        std::function<void()> place;
        Strings formulas;
    };
    const std::string count = Serialized("count()");
    const std::string mean = Serialized("mean()");
    const std::string correlation = Serialized("correlation()");
    // After the third step both axes are numeric and only correlation() remains. The fourth makes
    // the columns categorical again beside the numeric rows, which brings back count() and mean()
    // and drops correlation().
    const SStep steps[] = {
        {"Sex on the rows", [&] { analysis.AppendCategoricalAttribute(sex, kRows, false); }, {count}},
        {"Height on the columns", [&] { analysis.AppendNumericAttribute(height, kColumns, false); }, {count, mean}},
        {"Weight numeric over the categorical rows",
         [&] { analysis.ReplaceNumericAttribute(weight, kRows, 0, false); },
         {correlation}},
        {"Smoker categorical over the numeric columns",
         [&] { analysis.InsertCategoricalAttribute(smoker, kColumns, 0); },
         {count, mean}},
    };
    for (const SStep& step : steps) {
        // The trace names the placement, since the same comparison runs for each step.
        SCOPED_TRACE(step.name);
        step.place();
        EXPECT_EQ(FormulaTexts(), step.formulas);
    }
    // The numeric attribute on the columns was dropped when the axis turned categorical.
    EXPECT_EQ(analysis.GetAttributeCount(kColumns), 1);
    EXPECT_TRUE(analysis.ContainsAttribute(smoker, kColumns));
    EXPECT_FALSE(analysis.ContainsAttribute(height, kColumns));
}

TEST_F(VlMeasuresAnalysis, NumericColumnsGiveOneColumnPerAttribute)
{
    analysis.AppendNumericAttribute(height, kColumns, false);
    analysis.AppendNumericAttribute(weight, kColumns, false);
    EXPECT_EQ(analysis.GetColumnCount(), 2);
    EXPECT_EQ(analysis.GetRowCount(), 1);
    EXPECT_TRUE(analysis.HasCurrentWorldShape());
    // Numeric attributes on one axis stand side by side, and the two columns are computed by
    // different engines.
    EXPECT_NE(analysis.GetEngineForCell(qel_STableCell(1, 0)), analysis.GetEngineForCell(qel_STableCell(0, 0)));
    // With no categorical axis there is no count(), so mean() is formula 0. It names no attribute
    // and takes the one of its column.
    ASSERT_EQ(FormulaTexts(), Strings{Serialized("mean()")});
    // mean(Weight) = 684 / 10; mean(Height) over its nine values = 1536 / 9.
    EXPECT_DOUBLE_EQ(CellNumber(1, 0, 0), 68.4);
    EXPECT_DOUBLE_EQ(CellNumber(0, 0, 0), 1536.0 / 9);
    qel_CString header;
    analysis.GetHeaderText(kColumns, qel_STableCell(1, 0), header);
    EXPECT_EQ(header, "Weight");
    // A numeric column does not split the cases, so its count is that of the whole table.
    EXPECT_EQ(analysis.GetColumnCaseCount(1), analysis.GetCaseCount());
}

// Two categorical attributes on one axis are stacked and not crossed: three categories of Three
// and two of Sex give 3 + 2 = 5 rows, where crossing would give 6.
TEST_F(VlMeasuresAnalysis, CategoricalRowsLocateIntoWorlds)
{
    const vl_CAttributeReference three = source.AddTexts("Three", {"a", "b", "c", "a", "b", "c", "a", "b", "c", "a"});
    analysis.AppendCategoricalAttribute(three, kRows, false);
    analysis.AppendCategoricalAttribute(sex, kRows, false);
    EXPECT_EQ(analysis.GetRowCount(), 5);
    EXPECT_EQ(analysis.GetRowHeaderDepth(), 2);
    // Table: row index, its world and local index, the two header lines.
    struct SRow {
        int32_t row, world, local;
        const char* attribute;
        const char* category;
    };
    // A row index is reduced by the size of each world before it. Row 3 gives 3 - 3 = 0 in world
    // 1. Row 5 lies past both worlds and gives world 2, the number of worlds, with local index -1.
    const SRow rows[] = {{0, 0, 0, "Three", "a"}, {2, 0, 2, "Three", "c"}, {3, 1, 0, "Sex", "F"},
                         {4, 1, 1, "Sex", "M"},   {5, 2, -1, "kept", "kept"}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.row);
        // Both outputs start at a value that no row expects, so a call that fails to write them
        // shows up.
        int32_t world = -9;
        int32_t local = -9;
        analysis.LocateCategory(kRows, row.row, world, local);
        EXPECT_EQ(world, row.world);
        EXPECT_EQ(local, row.local);
        qel_CString attribute = "kept";
        qel_CString category = "kept";
        // In a row header the first coordinate is the header line, 0 for the attribute and 1 for
        // the category, and the second is the row.
        analysis.GetHeaderText(kRows, qel_STableCell(0, row.row), attribute);
        analysis.GetHeaderText(kRows, qel_STableCell(1, row.row), category);
        EXPECT_EQ(attribute, row.attribute);
        EXPECT_EQ(category, row.category);
    }
    vl_CDataElement value;
    // The value is filled first to show that evaluating a cell past the last row empties it and
    // does not just leave it alone.
    value.SetReal(1);
    analysis.EvaluateCell(value, 0, qel_STableCell(0, 5));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(CellText(0, 5, 0), "");
    // Row 4 is Sex M. Its count of 5 shows that the second world is counted over all ten cases,
    // independent of the first.
    EXPECT_EQ(CellNumber(0, 4, 0), 5);
    EXPECT_EQ(analysis.GetEngineForCell(qel_STableCell(0, 5)), nullptr);
}

TEST_F(VlMeasuresAnalysis, CellsSummariesAndTotalsAgreeWithR)
{
    SexBySmoker();
    ASSERT_EQ(FormulaTexts(), (Strings{Serialized("count()"), Serialized("mean(Height)")}));
    // Reference values from R, tolerance 1e-9:
    //   sex <- c("F","F","M","M","F","M","F","M","F","M")
    //   smk <- c("y","n","n","y","n","n","y","n","n","n")
    //   h <- c(160,165,180,175,170,185,155,178,168,NA)
    //   table(sex, smk); tapply(h, list(sex, smk), mean, na.rm=TRUE)
    //   tapply(h, sex, mean, na.rm=TRUE); tapply(h, smk, mean, na.rm=TRUE); mean(h, na.rm=TRUE)
    struct SRow {
        // Both tables below use this type. In the summaries a -1 marks the direction that is
        // summed over: column -1 is a row summary, row -1 a column summary.
        const char* name;
        int32_t column, row;
        double count, mean;
    };
    const SRow cells[] = {{"F n", 0, 0, 3, 167.66666666666666},
                          {"F y", 1, 0, 2, 157.5},
                          {"M n", 0, 1, 4, 181.0},
                          {"M y", 1, 1, 1, 175.0}};
    for (const SRow& row : cells) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CellNumber(row.column, row.row, 0), row.count);
        EXPECT_NEAR(CellNumber(row.column, row.row, 1), row.mean, 1e-9);
        // The case count equals count() and not the number of heights, so cell M n gives 4 with
        // case 9 included.
        EXPECT_EQ(analysis.GetCellCaseCount(qel_STableCell(row.column, row.row)), row.count);
    }
    const SRow summaries[] = {{"row F", -1, 0, 5, 163.59999999999999},
                              {"row M", -1, 1, 5, 179.5},
                              {"column n", 0, -1, 7, 174.33333333333334},
                              {"column y", 1, -1, 3, 163.33333333333334}};
    for (const SRow& row : summaries) {
        SCOPED_TRACE(row.name);
        // For "row M" the column is -1, so the axis is kRows and the cell below becomes (0, 1).
        const Axis axis = row.column == -1 ? kRows : kColumns;
        // The -1 is only a marker in the table. Clamping it to 0 hands the analysis a cell that
        // exists, and the axis argument says which of its coordinates matters.
        const qel_STableCell cell(std::max(row.column, 0), std::max(row.row, 0));
        vl_CDataElement count, mean;
        analysis.GetSummaryValue(cell, 0, axis, count);
        analysis.GetSummaryValue(cell, 1, axis, mean);
        EXPECT_EQ(count.GetReal(), row.count);
        EXPECT_NEAR(mean.GetReal(), row.mean, 1e-9);
    }
    vl_CDataElement total;
    analysis.GetGrandTotalValue(0, total);
    EXPECT_EQ(total.GetReal(), 10);
    // The total is computed from the cases and not from the row means: 1536 / 9 = 170.67, while
    // the average of 163.6 and 179.5 would be 171.55.
    analysis.GetGrandTotalValue(1, total);
    EXPECT_NEAR(total.GetReal(), 170.66666666666666, 1e-9);
    qel_CString text;
    analysis.GetGrandTotalText(1, text);
    EXPECT_EQ(text, "170.667");
    EXPECT_EQ(CellText(0, 0, 1), "167.667");
    EXPECT_EQ(analysis.GetCaseCount(), 10);
    EXPECT_EQ(analysis.GetRowCaseCount(1), 5);
    EXPECT_EQ(analysis.GetColumnCaseCount(1), 3);
}

TEST_F(VlMeasuresAnalysis, AnEmptyCellShowsNothingForAMeanAndZeroForACount)
{
    // Group follows Sex case by case, which leaves two of the four cells without cases while both
    // rows and both columns still exist.
    const vl_CAttributeReference group = source.AddTexts("Group", {"g", "g", "h", "h", "g", "h", "g", "h", "g", "h"});
    analysis.AppendCategoricalAttribute(group, kRows, false);
    analysis.AppendCategoricalAttribute(sex, kColumns, false);
    Add("mean(Height)");
    // Group g holds only F cases, h only M cases: cells (g, M) and (h, F) are empty.
    EXPECT_TRUE(analysis.IsCellEmpty(qel_STableCell(1, 0)));
    EXPECT_FALSE(analysis.IsCellEmpty(qel_STableCell(0, 0)));
    EXPECT_EQ(CellText(1, 0, 1), "");
    // A count of no cases is a value, 0, and is shown. A mean of no cases has no value, so its
    // text and its data element are both empty.
    EXPECT_EQ(CellText(1, 0, 0), "0");
    vl_CDataElement value;
    analysis.GetCellValue(qel_STableCell(1, 0), 1, value);
    EXPECT_TRUE(value.IsEmpty());

    analysis.SetShowFormulaLabels(true);
    // The label number is the formula index plus one, and the label stays even when the value
    // after it is empty.
    EXPECT_EQ(CellText(1, 0, 1), "S2 = ");
    EXPECT_EQ(CellText(0, 0, 0), "S1 = 5");
    // A formula index without a format list leaves the text.
    EXPECT_EQ(CellText(0, 0, 2), "untouched");
}

// Show expected counts is switched on by hand here; the table built from typed-in counts further
// down shows them without that call.
TEST_F(VlMeasuresAnalysis, ExpectedCountsShowBesideCounts)
{
    // Counts 12, 7 / 7, 12: each expected count is 19 x 19 / 38 = 9.5.
    vl_CSummarySource counts;
    std::vector<std::string> a, b;
    // The first index is the row and the second the column, the reverse of qel_STableCell, so
    // cells[0][1] = 7 is read back as cell (1, 0).
    const int32_t cells[2][2] = {{12, 7}, {7, 12}};
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 2; ++j)
            for (int32_t k = 0; k < cells[i][j]; ++k) {
                // The counts are turned into 38 single cases, because the table counts cases and
                // does not take counts from a source.
                a.push_back(i == 0 ? "r1" : "r2");
                b.push_back(j == 0 ? "c1" : "c2");
            }
    const auto rows = counts.AddTexts("A", a);
    const auto columns = counts.AddTexts("B", b);
    vl_CMeasuresAnalysis table(nullptr);
    table.AttachCaseDataNode(&counts);
    table.AppendCategoricalAttribute(rows, kRows, false);
    table.AppendCategoricalAttribute(columns, kColumns, false);
    table.SetShowExpectedCounts(true);
    qel_CString text;
    table.GetCellText(qel_STableCell(0, 0), 0, text);
    EXPECT_EQ(text, "12 (9.5)");
    table.GetCellText(qel_STableCell(1, 0), 0, text);
    EXPECT_EQ(text, "7 (9.5)");

    // Without attributes the one cell is its own row and column: 38 x 38 / 38. A negative
    // count is dropped.
    vl_CMeasuresAnalysis whole(nullptr);
    whole.AttachCaseDataNode(&counts);
    // No attribute is placed here that would bring in count(), so the default formulas have to be
    // asked for before there is a formula 0 to show.
    whole.UpdateDefaultFormulas();
    whole.SetShowExpectedCounts(true);
    whole.GetCellText(qel_STableCell(0, 0), 0, text);
    EXPECT_EQ(text, "38 (38.0)");
    // 38 - 40 = -2, and the value comes back empty rather than negative.
    whole.InsertFormula(1, *Typed("count()-40"));
    vl_CDataElement value;
    whole.GetCellValue(qel_STableCell(0, 0), 1, value);
    EXPECT_TRUE(value.IsEmpty());
}

TEST_F(VlMeasuresAnalysis, SetFormulaEditsTheLastAndRemovesEmptyOnes)
{
    SexBySmoker();
    // Index -1 addresses the last formula, so mean(Height) at index 1 is replaced and the number
    // of formulas stays two.
    analysis.SetFormula(-1, *Typed("median(Height)"), false);
    EXPECT_EQ(FormulaTexts(), (Strings{Serialized("count()"), Serialized("median(Height)")}));
    // Cell (0, 1) is M n with heights 178, 180 and 185 once the missing one is left out, so the
    // median is 180.
    EXPECT_DOUBLE_EQ(CellNumber(0, 1, 1), 180);
    // The engine behind a cell keeps its own formula list. It has to follow each edit of the
    // analysis, or cells would be computed for formulas that are no longer at that index.
    EXPECT_EQ(analysis.GetEngineForCell(qel_STableCell(0, 0))->GetFormulaCount(), 2);

    // Formula 1 is selected before the recorder is made, so the log holds only what the removal
    // sends, and the removal has a selection to give up.
    analysis.SelectFormula(1);
    CRecorder recorder(&analysis);
    analysis.SetFormula(1, vl_CFormula(), true);
    EXPECT_EQ(FormulaTexts(), Strings{Serialized("count()")});
    EXPECT_EQ(analysis.GetEngineForCell(qel_STableCell(1, 1))->GetFormulaCount(), 1);
    EXPECT_EQ(analysis.GetSelectedIndex(), vl_CMeasuresAnalysis::kNoFormula);
    // The lost selection is announced before the removal of the formula.
    EXPECT_EQ(recorder.Structural(), (Strings{"FLsc", "FLfr"}));
}

// In a cell of many cases a bare Height has no single value. Both ways of entering a formula,
// replacing and inserting, refuse it with the same note.
TEST_F(VlMeasuresAnalysis, RefusesCaseAttributesOutsideSummaryFunctions)
{
    SexBySmoker();
    CAlertRecorder alerts;
    CRecorder recorder(&analysis);
    analysis.SetFormula(1, *Typed("Height"), false);
    analysis.InsertFormula(0, *Typed("Height+1"));
    EXPECT_EQ(alerts.alerts, (Strings{"note: Summary table formulas may only use case\n attributes inside summary "
                                      "functions.",
                                      "note: Summary table formulas may only use case\n attributes inside summary "
                                      "functions."}));
    EXPECT_EQ(FormulaTexts(), (Strings{Serialized("count()"), Serialized("mean(Height)")}));
    EXPECT_EQ(analysis.GetEngineForCell(qel_STableCell(0, 0))->GetFormulaCount(), 2);
    // The full log is checked and not Structural(), so a refused formula may not even send a value
    // or formula-changed code.
    EXPECT_TRUE(recorder.log.empty());
}

// Formulas are matched by their whole text: mean() counts as a standard formula, while
// mean(Height) does not, although it is a mean too.
TEST_F(VlMeasuresAnalysis, StandardFormulaSetsAreRecognisedByText)
{
    Add("mean()");
    Add("max()");
    Add("mean(Height)");
    std::vector<int32_t> basic, five;
    analysis.CollectMissingBasicFormulas(basic);
    analysis.CollectMissingFiveNumberFormulas(five);
    // The numbers index the standard set and not the analysis. Only basic formula 1, mean(), is
    // present, so 0, 2, 3 and 4 are missing.
    EXPECT_EQ(basic, (std::vector<int32_t>{0, 2, 3, 4}));
    EXPECT_EQ(five, (std::vector<int32_t>{0, 1, 2, 3}));
    // The lookup goes from an index in the standard set to an index in the analysis: mean() was
    // added first, so it is found at 0.
    EXPECT_EQ(analysis.FindBasicFormula(1), 0);
    EXPECT_EQ(analysis.FindFiveNumberFormula(4), 1);

    analysis.AddBasicFormulas(basic);
    EXPECT_TRUE(analysis.HasAllBasicFormulas());
    CRecorder recorder(&analysis);
    // Asking for formulas that are already there adds none. Three formulas and the four missing
    // ones make 7 before and after this call, though FLfi is still sent once.
    analysis.AddBasicFormulas({0, 1, 2, 3, 4});
    EXPECT_EQ(recorder.Structural(), Strings{"FLfi"});
    EXPECT_EQ(analysis.GetFormulaCount(), 7);
    EXPECT_EQ(vl_CMeasuresAnalysis::GetBasicFormulaText(4), Serialized("count(missing())"));
    // An index outside the set gives an empty text.
    EXPECT_EQ(vl_CMeasuresAnalysis::GetFiveNumberFormulaText(9), "");
}

TEST_F(VlMeasuresAnalysis, UndoingAFiveNumberSummaryKeepsWhatWasThere)
{
    Add("median()");
    // Do, Undo, Redo as the command runs them.
    std::vector<int32_t> missing;
    // The missing indices are collected before anything is added. This list, and not the full set,
    // is what Undo needs: median() is not in it and therefore survives the removal.
    analysis.CollectMissingFiveNumberFormulas(missing);
    analysis.AddFiveNumberFormulas(missing);
    EXPECT_TRUE(analysis.HasAllFiveNumberFormulas());
    CRecorder recorder(&analysis);
    analysis.RemoveFiveNumberFormulas(missing);
    EXPECT_EQ(FormulaTexts(), Strings{Serialized("median()")});
    // One batch around the removals, then 'FLfr'.
    const Strings structural = recorder.Structural();
    ASSERT_FALSE(structural.empty());
    EXPECT_EQ(structural.front(), "NSbg");
    EXPECT_EQ(std::count(structural.begin(), structural.end(), "NSbg"), 1);
    EXPECT_EQ(structural.back(), "NSen");
    // Redo uses the same list and appends in the order of the set, so median() stays first and the
    // other four follow it.
    analysis.AddFiveNumberFormulas(missing);
    EXPECT_EQ(FormulaTexts(), (Strings{Serialized("median()"), Serialized("min()"), Serialized("Q1()"),
                                       Serialized("Q3()"), Serialized("max()")}));

    // The same two flags go through both calls. The second asks to hide a formula that isn't
    // shown, so it removes nothing, and it leaves the true from the first call standing.
    bool added = false;
    bool removed = false;
    analysis.SetBasicFormulaShown(3, true, added, removed);
    analysis.SetBasicFormulaShown(0, false, added, removed);
    EXPECT_TRUE(added);
    EXPECT_FALSE(removed);
    // Five formulas were there, at indices 0 to 4, so the new one is at 5.
    EXPECT_EQ(analysis.FindBasicFormula(3), 5);
}

TEST_F(VlMeasuresAnalysis, HeaderClicksSelectTheirCategoryOrToggleIt)
{
    SexBySmoker();
    // Some cases are selected beforehand, so the plain click that follows has to replace a
    // selection and not merely add to an empty one.
    source.SelectCases(3, true, 1);
    analysis.SelectRowCases(0, false);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true, false, false, true, false, true, false, true, false}));
    EXPECT_EQ(analysis.GetRowSelectedCount(0), 5);
    EXPECT_EQ(analysis.GetRowSelectedCount(1), 0);
    // With the last argument true the click toggles: the five F cases are all selected already, so
    // they are deselected and none is left.
    analysis.SelectRowCases(0, true);
    EXPECT_EQ(source.CountSelected(), 0);

    // Column 1 is Smoker y, cases 0, 3 and 6. Cases 0 and 6 are also F, which gives the 2 selected
    // cases in cell (1, 0).
    analysis.SelectColumnCases(1, false);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, true, false, false, true, false, false, false}));
    EXPECT_EQ(analysis.GetSelectedCount(), 3);
    EXPECT_EQ(analysis.GetColumnSelectedCount(1), 3);
    EXPECT_EQ(analysis.GetCellSelectedCount(qel_STableCell(1, 0)), 2);

    analysis.SelectCellCases(qel_STableCell(0, 1), false);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true, false, false, true, false, true, false, true}));
    // Cell M y holds only case 3, which is not selected yet. The toggle adds it to the four M n
    // cases: 4 + 1 = 5.
    analysis.SelectCellCases(qel_STableCell(1, 1), true);
    EXPECT_EQ(source.CountSelected(), 5);
    analysis.SelectAllCases(true);
    EXPECT_EQ(source.CountSelected(), 5);
    analysis.ClearCaseSelection();
    analysis.SelectAllCases(false);
    EXPECT_EQ(source.CountSelected(), 10);
    // A row past the last one has no cases and gives 0.
    EXPECT_EQ(analysis.GetRowCaseCount(7), 0);
}

TEST_F(VlMeasuresAnalysis, ARowOfOneCategorySelectsEveryCase)
{
    // With a single category the row covers the whole collection, so a click on it has to replace
    // the earlier selection with all ten cases.
    const vl_CAttributeReference one = source.AddTexts("One", std::vector<std::string>(10, "only"));
    analysis.AppendCategoricalAttribute(one, kRows, false);
    source.SelectCases(2, true, 1);
    analysis.SelectRowCases(0, false);
    EXPECT_EQ(source.CountSelected(), 10);
    EXPECT_EQ(analysis.GetRowCaseCount(0), 10);
}

// A formula row and cases are never left selected together here: each kind of selection gives up
// the other, and the test goes through both directions.
TEST_F(VlMeasuresAnalysis, SelectingCasesDeselectsTheFormulaRow)
{
    SexBySmoker();
    analysis.SelectFormula(1);
    EXPECT_EQ(analysis.GetSelectedIndex(), 1);
    analysis.SelectRowCases(1, false);
    EXPECT_EQ(analysis.GetSelectedIndex(), vl_CMeasuresAnalysis::kNoFormula);
    // Selecting a formula clears the case selection.
    analysis.SelectFormula(0);
    EXPECT_EQ(source.CountSelected(), 0);
}

namespace {

// Each collected case as "attribute=value" texts.
class CCollect : public vl_CMeasuresAnalysis::CDoToEachAnalysisCellFunc {
public:
    // The attributes are looked up by name in the node of the case handed in, because the names
    // belong to the collected result and not to the original source. The names have to be set
    // before the run.
    void operator()(vl_CCase& cell) override
    {
        std::string line;
        vl_CCaseDataNode& node = *cell.GetNode();
        for (const qel_CString& name : names) {
            vl_CAttributeReference ref;
            if (!node.FindAttribute(name, ref, false)) {
                // A name that isn't found is written into the line, so a failed comparison shows
                // which one is missing.
                line += "<no " + std::string(name) + ">";
                continue;
            }
            vl_CDataElement value;
            cell.GetValue(ref, value);
            qel_CString text;
            value.GetText(text);
            // A space follows each value, also the last one, which is why the expected lines end
            // in a space.
            line += std::string(name) + "=" + std::string(text) + " ";
        }
        cases.push_back(line);
    }
    std::vector<qel_CString> names;
    Strings cases;
};

} // namespace

TEST_F(VlMeasuresAnalysis, CollectsOneCasePerCell)
{
    SexBySmoker();
    CCollect collect;
    collect.names = {"Sex", "Smoker", "S1", "S2"};
    // Cells are visited row by row with the columns inside, so F n and F y come before M n. The
    // formula values are named S1 and S2 after their index plus one.
    analysis.DoToEachCell(collect);
    EXPECT_EQ(collect.cases, (Strings{"Sex=F Smoker=n S1=3 S2=167.667 ", "Sex=F Smoker=y S1=2 S2=157.5 ",
                                      "Sex=M Smoker=n S1=4 S2=181 ", "Sex=M Smoker=y S1=1 S2=175 "}));
}

// With one attribute per axis a collected case carries that attribute's name. With several, or
// with numeric columns, one text attribute stands for the axis and says which category or column
// the case belongs to.
TEST_F(VlMeasuresAnalysis, CollectedNamesAvoidEachOtherAndJoinSeveralAttributes)
{
    // Table: the attributes placed and the collected cases' row and column values.
    struct SRow {
        const char* name;
        std::function<void(vl_CMeasuresAnalysis&)> place;
        std::vector<qel_CString> names;
        // Only the leading cases are listed: Sex against Sex gives four cells, and the first two
        // are enough to show that both names work.
        Strings first;
    };
    // When both axes carry the same attribute, the second name gets _2 so that each can be looked
    // up. Stacked attributes put their own name before the category, as in Smoker.y, since a
    // category alone would not tell the worlds apart.
    const SRow rows[] = {
        {"same name on both axes",
         [&](vl_CMeasuresAnalysis& a) {
             a.AppendCategoricalAttribute(sex, kRows, false);
             a.AppendCategoricalAttribute(sex, kColumns, false);
         },
         {"Sex", "Sex_2"},
         {"Sex=F Sex_2=F ", "Sex=F Sex_2=M "}},
        {"two attributes on the rows",
         [&](vl_CMeasuresAnalysis& a) {
             a.AppendCategoricalAttribute(sex, kRows, false);
             a.AppendCategoricalAttribute(smoker, kRows, false);
         },
         {"RowCategory", "S1"},
         {"RowCategory=Sex.F S1=5 ", "RowCategory=Sex.M S1=5 ", "RowCategory=Smoker.n S1=7 ",
          "RowCategory=Smoker.y S1=3 "}},
        {"numeric columns",
         [&](vl_CMeasuresAnalysis& a) {
             a.AppendNumericAttribute(height, kColumns, false);
             a.AppendNumericAttribute(weight, kColumns, false);
         },
         {"ColumnName", "S1"},
         {"ColumnName=Height S1=170.667 ", "ColumnName=Weight S1=68.4 "}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each placement gets its own table, so the default formulas, and with them S1, come from
        // that placement alone: count() for the categorical rows, mean() for the numeric columns.
        vl_CMeasuresAnalysis table(nullptr);
        table.AttachCaseDataNode(&source);
        row.place(table);
        CCollect collect;
        collect.names = row.names;
        table.DoToEachCell(collect);
        // This has to be an ASSERT: with fewer cases than expected, the iterator range below would
        // run past the end of the vector.
        ASSERT_GE(collect.cases.size(), row.first.size());
        EXPECT_EQ(Strings(collect.cases.begin(), collect.cases.begin() + static_cast<long>(row.first.size())),
                  row.first);
    }
}

TEST_F(VlMeasuresAnalysis, EntryModeShowsTypedInCounts)
{
    vl_CMeasuresAnalysis table(nullptr);
    CRecorder recorder(&table);
    // Setting one size is enough to enter the mode: the other axis gets a single row, and both
    // axes announce an insertion.
    table.SetEntryColumnCount(3);
    EXPECT_TRUE(table.IsEntryMode());
    EXPECT_EQ(recorder.Structural(), (Strings{"TBci", "TBri"}));
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.GetRowCount(), 1);
    qel_CString name;
    // In a column header the first coordinate is the column and the second the header line.
    // Unnamed categories are numbered from one, so column 2 is ColumnCategory3.
    table.GetHeaderText(kColumns, qel_STableCell(2, 1), name);
    EXPECT_EQ(name, "ColumnCategory3");
    table.GetHeaderText(kRows, qel_STableCell(1, 0), name);
    EXPECT_EQ(name, "RowCategory1");
    EXPECT_FALSE(table.IsCellEditable(qel_STableCell(0, 0)));

    table.SetEntryRowCount(2);
    table.SetEntryColumnCount(2);
    // A typed-in 40.9 is cut to 40 and not rounded. The edit text shows "40", and the total is 10
    // + 20 + 30 + 40 = 100, where rounding would give 101.
    const double counts[2][2] = {{10, 20}, {30, 40.9}};
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 2; ++j)
            table.SetCellNumber(qel_STableCell(j, i), counts[i][j]);
    EXPECT_TRUE(table.IsCellEditable(qel_STableCell(0, 0)));
    qel_CString text;
    table.GetCellText(qel_STableCell(0, 0), 0, text);
    // The expected count follows at once: row sum 30 times column sum 40 over the total 100 gives
    // 12.0.
    EXPECT_EQ(text, "10 (12.0)");
    table.GetCellEditText(qel_STableCell(1, 1), 0, text);
    EXPECT_EQ(text, "40");
    // The text is cleared first, so nothing from the previous call can end up in this result.
    text.clear();
    table.GetCellEditTextAll(qel_STableCell(1, 0), text);
    EXPECT_EQ(text, "20");
    table.GetGrandTotalText(0, text);
    EXPECT_EQ(text, "100");
    vl_CDataElement total;
    // The axis is kRows and the row is 1, so the sum is 30 + 40 = 70.
    table.GetSummaryValue(qel_STableCell(0, 1), 0, kRows, total);
    EXPECT_EQ(total.GetReal(), 70);
    // (2 - 1) x (2 - 1) = 1 for two rows and two columns.
    EXPECT_EQ(table.GetDegreesOfFreedom(), 1);
    // chisq.test(matrix(c(10,30,20,40),2), correct=FALSE)$statistic  0.79365079365079361
    EXPECT_NEAR(table.ComputeChiSquare(), 0.79365079365079361, 1e-12);
    EXPECT_TRUE(table.IsEntryHeaderEditable(kRows, qel_STableCell(1, 0)));
    EXPECT_FALSE(table.IsEntryHeaderEditable(kRows, qel_STableCell(0, 0)));

    recorder.Clear();
    table.SetEntryRowAxisName("Eyes");
    // The second call sets the name that is already there and sends nothing, which is why one Tanc
    // is expected for two calls.
    table.SetEntryRowAxisName("Eyes");
    EXPECT_EQ(recorder.Structural(), Strings{"Tanc"});

    // Placing an attribute ends entry mode and drops the table.
    table.AppendCategoricalAttribute(sex, kRows, false);
    EXPECT_FALSE(table.IsEntryMode());
    EXPECT_EQ(table.GetEntryEngine(), nullptr);
    table.AttachCaseDataNode(&source);
    EXPECT_EQ(table.GetRowCount(), 2);

    // So does attaching a node that reaches a case source.
    vl_CMeasuresAnalysis typed(nullptr);
    typed.SetEntryRowCount(2);
    ASSERT_TRUE(typed.IsEntryMode());
    typed.AttachCaseDataNode(&source);
    EXPECT_FALSE(typed.IsEntryMode());
    // The two typed-in rows are gone with the mode, and the table is back to the one row it has
    // without attributes.
    EXPECT_EQ(typed.GetRowCount(), 1);

    vl_CMeasuresAnalysis none(nullptr);
    // A count of 0 creates a table but gives it no size on either axis, so the one row that a
    // count of 3 brings along does not appear here.
    none.SetEntryColumnCount(0);
    EXPECT_EQ(none.GetEntryEngine()->GetSize(0), 0);
    EXPECT_EQ(none.GetEntryEngine()->GetSize(1), 0);
}

TEST_F(VlMeasuresAnalysis, RemovalInsideABatchWaitsForTheDeferredRevalidation)
{
    SexBySmoker();
    // Smoker now sits on both axes, so its removal has to be followed in two lists.
    analysis.AppendCategoricalAttribute(smoker, kRows, false);
    ASSERT_EQ(analysis.GetRowCount(), 4);
    CRecorder recorder(&analysis);
    // The outer batch encloses the one that the removal itself opens, so the end of the inner one
    // must not trigger the purge.
    source.BeginChangeBatch();
    source.RemoveAnnounced(smoker);
    // Nothing is purged while the batch lasts.
    EXPECT_EQ(analysis.GetAttributeCount(kRows), 2);
    source.EndChangeBatch();
    // Ending the batch only schedules the revalidation. The lists keep the removed attribute until
    // the deferred call runs, so code in between still sees two row attributes.
    EXPECT_EQ(analysis.GetAttributeCount(kRows), 2);
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "NSen"), 0);
    // One deferred call covers both axes. It purges Smoker from rows and columns, and although two
    // lists change, MaAr is sent once.
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    EXPECT_EQ(analysis.GetAttributeCount(kRows), 1);
    EXPECT_EQ(analysis.GetAttributeCount(kColumns), 0);
    EXPECT_EQ(analysis.GetRowCount(), 2);
    EXPECT_TRUE(analysis.HasCurrentWorldShape());
    EXPECT_EQ(recorder.log.back(), "NSen");
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "MaAr"), 1);

    // A deferred call for an analysis that is gone does nothing.
    vl_CSummarySource other;
    const vl_CAttributeReference group = other.AddTexts("Group", {"a", "b"});
    {
        // The inner block destroys this analysis while its deferred call is still waiting.
        vl_CMeasuresAnalysis doomed(nullptr);
        doomed.AttachCaseDataNode(&other);
        doomed.AppendCategoricalAttribute(group, kRows, false);
        other.BeginChangeBatch();
        other.RemoveAnnounced(group);
        other.EndChangeBatch();
    }
    // The waiting call is still run and counted; it has to notice that its analysis no longer
    // exists.
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
}

TEST_F(VlMeasuresAnalysis, AFreshLayerHasGoldenBytes)
{
    vl_CMeasuresAnalysis fresh(nullptr);
    // The 0008 is the number of bytes that follow it: four for the kind and four for the entry
    // count.
    const qel_Bytes list = qel_HexBytes("0000 0001 'MsAL' 0008 FFFFFFFF 00000000"); // kind -1, no entries
    // The format bytes are taken from the object's own list, so this test fixes where the format
    // stands in the layer and not how it is written.
    const qel_Bytes format = qel_WrittenBytes(fresh.GetFormatList());
    qel_Bytes body = qel_HexBytes("00 00000002"); // labels off, two lists
    body.insert(body.end(), list.begin(), list.end());
    body.insert(body.end(), list.begin(), list.end());
    const qel_Bytes middle = qel_HexBytes("00000000"                                       // no formulas
                                          "01 01 00 00"                                    // entry mode off, no table
                                          "01 FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF" // no basic formulas
                                          "00");                                           // no expected counts
    body.insert(body.end(), middle.begin(), middle.end());
    body.insert(body.end(), format.begin(), format.end());
    qel_Bytes expected = qel_HexBytes("0000 0001 'MsAn'");
    // The body length is stored in two bytes, high byte first, so building it this way holds only
    // for a body under 65536 bytes.
    expected.push_back(static_cast<unsigned char>(body.size() >> 8));
    expected.push_back(static_cast<unsigned char>(body.size()));
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(qel_WrittenBytes(fresh), expected);
    vl_ExpectEveryCutRefused<vl_CMeasuresAnalysis>(expected,
                                                   [] { return std::make_unique<vl_CMeasuresAnalysis>(nullptr); });
}

TEST_F(VlMeasuresAnalysis, ALayerRoundTripsAttributesFormulasAndFormats)
{
    SexBySmoker();
    Add("median(Height)");
    qel_CSimplePropertyList four;
    qel_UFormatProperties::SetFormatDigits(four, 4);
    // Only the mean at index 1 gets four digits, so the read table has to return a format of its
    // own for that index.
    analysis.SetFormulaFormat(1, four);
    analysis.SetShowFormulaLabels(true);
    // Categories are stored as computed: both lists have theirs before the write.
    ASSERT_EQ(analysis.GetRowCount(), 2);
    ASSERT_EQ(analysis.GetColumnCount(), 2);
    const qel_Bytes bytes = qel_WrittenBytes(analysis);

    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CMeasuresAnalysis read(nullptr);
        // The table starts with five formulas where the layer has three, so the read has to
        // replace the old list and can't just overwrite or append entries.
        for (int i = 0; i < 5; ++i)
            read.InsertFormula(static_cast<int16_t>(i), *Typed("count()+" + std::to_string(i)));
        CRecorder recorder(&read);
        qel_ReadObject(read, bytes, variant);
        // However many formulas are exchanged, the read sends one structural code.
        EXPECT_EQ(recorder.Structural(), Strings{"FLfr"});
        // A read layer has its attribute lists but no data. The node is set first and the lists
        // are rebound after it, and only then are shapes and values checked.
        read.SetCaseDataNode(&source);
        read.RebindAttributeLists();
        EXPECT_EQ(read.GetRowCount(), 2);
        EXPECT_EQ(read.GetColumnCount(), 2);
        EXPECT_TRUE(read.GetShowFormulaLabels());
        EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(read.GetCellFormat(qel_STableCell(), 1)), 4);
        qel_CString text;
        read.GetCellText(qel_STableCell(0, 0), 1, text);
        // The text needs both stored settings: the label switch gives "S2 = ", and four digits
        // turn 167.666... into 167.7.
        EXPECT_EQ(text, "S2 = 167.7");
        vl_CDataElement median;
        read.GetCellValue(qel_STableCell(0, 1), 2, median);
        EXPECT_EQ(median.GetReal(), 180);
        // Writing the table again gives the same bytes, so the read and the rebinding neither lose
        // nor reorder anything that is stored.
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
    vl_CMeasuresAnalysis& bound = analysis;
    vl_ExpectEveryCutRefused<vl_CMeasuresAnalysis>(bytes,
                                                   [] { return std::make_unique<vl_CMeasuresAnalysis>(nullptr); });

    // Read over itself while attached: the old lists' engines go while the grid holds them.
    qel_ReadObject(bound, bytes);
    bound.RebindAttributeLists();
    EXPECT_EQ(bound.GetRowCount(), 2);
    EXPECT_EQ(bound.GetColumnCount(), 2);
    EXPECT_EQ(qel_WrittenBytes(bound), bytes);
}

// Both counts are refused before their entries are read, and the exact message is compared, so a
// different failure further on would not pass.
TEST_F(VlMeasuresAnalysis, RejectsBadListAndFormulaCounts)
{
    struct SRow {
        const char* name;
        const char* bytes;
        const char* message;
    };
    // The lengths match the bytes given, so only the counts are wrong. 002D is 45: one byte for
    // the labels, four for the list count, two lists of 18 bytes and four for the formula count.
    const SRow rows[] = {
        {"three lists", "0000 0001 'MsAn' 0005 00 00000003",
         "vl_CMeasuresAnalysis: 3 attribute lists stored where 2 were expected"},
        {"formulas past the end",
         "0000 0001 'MsAn' 002D 00 00000002 0000 0001 'MsAL' 0008 FFFFFFFF 00000000"
         "0000 0001 'MsAL' 0008 FFFFFFFF 00000000 00010000",
         "vl_CMeasuresAnalysis: formula count 65536 is negative, above 32767 or exceeds the bytes left"},
    };
    // Formula indices are int16_t, so a count of 65536 narrowed to that type would read as 0; it
    // has to be checked at full width.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CMeasuresAnalysis read(nullptr);
        QEL_EXPECT_THROW_MSG(qel_ReadObject(read, qel_HexBytes(row.bytes)), qel_XFormatError, row.message);
    }
}

TEST_F(VlMeasuresAnalysis, ARemovedAttributeLeavesTheTableAtOnce)
{
    SexBySmoker();
    analysis.AppendCategoricalAttribute(smoker, kRows, false);
    CRecorder recorder(&analysis);
    // The collection announces the removal inside a batch: the revalidation follows it.
    source.RemoveAnnounced(sex);
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    EXPECT_EQ(analysis.GetAttributeCount(kRows), 1);
    EXPECT_TRUE(analysis.HasCurrentWorldShape());
    EXPECT_EQ(analysis.GetRowCount(), 2);
    // Rows are now Smoker's n and y, columns Smoker's too: the diagonal holds every case.
    EXPECT_EQ(CellNumber(0, 0, 0), 7);
    EXPECT_EQ(CellNumber(1, 1, 0), 3);
    EXPECT_EQ(CellNumber(1, 0, 0), 0);
    // The removal from the axis is announced with its own code, so a view can follow it.
    EXPECT_NE(std::find(recorder.log.begin(), recorder.log.end(), "Tarm"), recorder.log.end());
}

TEST_F(VlMeasuresAnalysis, SortsCategoriesByAFormulaAndReadsCategoryValues)
{
    const vl_CAttributeReference size = source.AddTexts("Size", {"3", "1", "2", "3", "1", "2", "3", "1", "2", "3"});
    analysis.AppendCategoricalAttribute(size, kRows, false);
    Add("mean(Weight)");
    // Weights by Size: 1 -> 60, 65, 77 (67.33); 2 -> 80, 90, 62 (77.33); 3 -> 55, 75, 50, 70 (62.5).
    analysis.SortCategoriesByFormula(kRows, 0, -1, 1);
    qel_CString name;
    Strings order;
    for (int32_t row = 0; row < 3; ++row) {
        analysis.GetHeaderText(kRows, qel_STableCell(1, row), name);
        order.push_back(std::string(name));
    }
    EXPECT_EQ(order, (Strings{"3", "1", "2"}));
    ASSERT_NE(analysis.GetAxisCategoryEngine(kRows, 0, 0), nullptr);
    // A category that reads as a number becomes a number (row 2 shows "2" now).
    vl_CDataElement value;
    // The index is the category's place after sorting: "2" had index 1 by name and has index 2
    // now.
    analysis.GetCategoryValue(kRows, 2, value);
    ASSERT_TRUE(value.IsNumeric());
    EXPECT_EQ(value.GetReal(), 2);
    value.SetReal(-1);
    analysis.GetCategoryValue(kRows, 3, value);
    EXPECT_EQ(value.GetReal(), -1) << "past the last category the value stays";
}

namespace {

// A table of Group (rows) by Kind (columns) over 60 cases with count(), mean(x),
// median(x), stdDev(x) and max(x) - min(x), and a second table placed anew over the
// same cases after each edit.
//   case i: Group "g<i mod 3>" (empty for i mod 11 = 4), Kind "k<(i / 3) mod 4>",
//           x = (i * 37 mod 23) / 2 (missing for i mod 13 = 5)
struct SEditedTable {
    // Group and Kind repeat together every 12 cases, so 60 cases give each of the 12 cells five
    // before the empty groups are taken out.
    static constexpr int32_t kCases = 60;

    SEditedTable()
    {
        Strings groups, kinds;
        std::vector<double> xs;
        for (int32_t i = 0; i < kCases; ++i) {
            // An empty text means the case has no group; this holds for cases 4, 15, 26, 37, 48
            // and 59.
            groups.push_back(i % 11 == 4 ? "" : "g" + std::to_string(i % 3));
            kinds.push_back("k" + std::to_string((i / 3) % 4));
            // Case 2 gives 74 mod 23 = 5 and x = 2.5. Halves are exact in a double, so a sum of
            // them does not depend on the order in which cases are added.
            xs.push_back(i % 13 == 5 ? NAN : (i * 37 % 23) / 2.0);
        }
        group = source.AddTexts("Group", groups);
        kind = source.AddTexts("Kind", kinds);
        x = source.AddNumbers("X", xs);
        Place(analysis);
    }

    // The edited table and each new one are built by this one function, so formula indices and
    // axes agree: count() arrives with the rows as formula 0, and the four below follow as 1 to 4.
    void Place(vl_CMeasuresAnalysis& table)
    {
        table.AttachCaseDataNode(&source);
        table.AppendCategoricalAttribute(group, kRows, false);
        table.AppendCategoricalAttribute(kind, kColumns, false);
        for (const char* text : {"mean(X)", "median(X)", "stdDev(X)", "max(X)-min(X)"})
            table.InsertFormula(table.GetFormulaCount(), *Typed(text));
    }

    // Every cell's case count and values, the row and column summaries and the grand
    // totals, each as "where: value" with all its digits.
    static Strings Values(vl_CMeasuresAnalysis& table)
    {
        // Each line carries its place and formula, so the first difference between two lists names
        // the cell or summary that went wrong.
        Strings out;
        const auto text = [](const vl_CDataElement& value) {
            if (!value.IsNumeric())
                return std::string("-");
            char buffer[40];
            // Seventeen significant digits tell any two different doubles apart, so equal texts
            // mean equal values and not merely close ones.
            std::snprintf(buffer, sizeof buffer, "%.17g", value.GetReal());
            return std::string(buffer);
        };
        const auto add = [&](const std::string& where, int16_t f, const vl_CDataElement& value) {
            out.push_back(where + " f" + std::to_string(f) + ": " + text(value));
        };
        // The shape comes first, so a row or column too many shows as such before the shifted
        // cells after it.
        out.push_back("shape " + std::to_string(table.GetRowCount()) + "x" + std::to_string(table.GetColumnCount()));
        vl_CDataElement value;
        for (int32_t row = 0; row < table.GetRowCount(); ++row)
            for (int32_t column = 0; column < table.GetColumnCount(); ++column) {
                const qel_STableCell cell(column, row);
                const std::string where = "cell " + std::to_string(row) + "," + std::to_string(column);
                out.push_back(where + " cases " + std::to_string(table.GetCellCaseCount(cell)));
                for (int16_t f = 0; f < table.GetFormulaCount(); ++f) {
                    table.GetCellValue(cell, f, value);
                    add(where, f, value);
                }
            }
        for (int16_t f = 0; f < table.GetFormulaCount(); ++f) {
            for (int32_t row = 0; row < table.GetRowCount(); ++row) {
                // For a summary only the coordinate along its axis matters, so the other one is
                // held at 0, which exists as long as the table has a cell.
                table.GetSummaryValue(qel_STableCell(0, row), f, kRows, value);
                add("row " + std::to_string(row), f, value);
            }
            for (int32_t column = 0; column < table.GetColumnCount(); ++column) {
                table.GetSummaryValue(qel_STableCell(column, 0), f, kColumns, value);
                add("column " + std::to_string(column), f, value);
            }
            table.GetGrandTotalValue(f, value);
            add("total", f, value);
        }
        return out;
    }

    Strings Rebuilt()
    {
        vl_CMeasuresAnalysis fresh(nullptr);
        Place(fresh);
        Strings values = Values(fresh);
        // The new table is detached before it goes out of scope, since the source lives on and is
        // edited further.
        fresh.SetCaseDataNode(nullptr);
        return values;
    }

    // The analysis lets go of the source while both members still exist.
    ~SEditedTable() { analysis.SetCaseDataNode(nullptr); }
    // The analysis is attached to the address of the source in this same object, so the object
    // must not be copied.
    SEditedTable(const SEditedTable&) = delete;
    SEditedTable& operator=(const SEditedTable&) = delete;

    vl_CSummarySource source;
    vl_CAttributeReference group, kind, x;
    vl_CMeasuresAnalysis analysis{nullptr};
};

enum class EEdit { kNumber, kMissingNumber, kCategory, kEmptyCategory, kNewCategory, kInsertCases, kRemoveCases };

// One edit of the given kind at a case chosen by the generator, announced as the case
// table announces it.
void Edit(SEditedTable& t, EEdit kind, std::mt19937& random)
{
    vl_CSummarySource& source = t.source;
    // The mt19937 sequence is fixed by the C++ standard, and a plain remainder adds nothing that
    // depends on the library, so a failing step can be repeated on another platform. The argument
    // must be above zero.
    const auto pick = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    const int32_t n = source.GetCaseCount();
    // There is a case to pick each time: removal needs at least 21 cases and takes at most three,
    // so 18 or more remain.
    const int32_t i = pick(n);
    // Removals stop at 20 cases: the table keeps cells to compare.
    if (kind == EEdit::kRemoveCases && n <= 20)
        kind = EEdit::kInsertCases;
    switch (kind) {
    case EEdit::kNumber:
        // Values are quarters from 0 to 9.75, exact in a double like the halves the table starts
        // with.
        source.SetNumber(i, t.x, pick(40) / 4.0);
        break;
    case EEdit::kMissingNumber:
        source.SetValue(i, t.x, vl_CDataElement());
        break;
    case EEdit::kCategory:
        // The new name is one of the original ones and may equal the old one, so an edit that
        // changes nothing is covered too.
        if (pick(2) == 0)
            source.SetText(i, t.group, "g" + std::to_string(pick(3)));
        else
            source.SetText(i, t.kind, "k" + std::to_string(pick(4)));
        break;
    case EEdit::kEmptyCategory:
        source.SetText(i, pick(2) == 0 ? t.group : t.kind, "");
        break;
    case EEdit::kNewCategory:
        // Only k0 to k3 exist at the start, so k4 or k5 adds a column the first time it is used.
        source.SetText(i, t.kind, "k" + std::to_string(4 + pick(2)));
        break;
    case EEdit::kInsertCases: {
        // The position may equal the number of cases, which appends at the end.
        const int32_t at = pick(n + 1);
        const int32_t count = 1 + pick(3);
        source.InsertCases(at, count, 0);
        // The new cases are filled one value at a time after the insertion, so the table has to
        // follow cases that exist before their values do.
        for (int32_t k = at; k < at + count; ++k) {
            source.SetNumber(k, t.x, pick(40) / 4.0);
            source.SetText(k, t.group, "g" + std::to_string(pick(3)));
            source.SetText(k, t.kind, "k" + std::to_string(pick(4)));
        }
        break;
    }
    case EEdit::kRemoveCases:
        // The number is capped at the cases from i to the end: for the last case n - i is 1, so
        // one case is removed even if three were drawn.
        source.RemoveCases(i, std::min(1 + pick(3), n - i));
        break;
    }
}

} // namespace

// Each kind of edit alone, and all of them mixed, made one to three at a time between
// reads: after every step the table shows what a table placed anew over the same cases
// shows (cell counts and values, summaries, totals), to the last digit. Categories that
// appear or empty out change the table's shape.
TEST_F(VlMeasuresAnalysis, AnEditedTableShowsWhatANewTableShows)
{
    const std::vector<EEdit> all{EEdit::kNumber,        EEdit::kMissingNumber, EEdit::kCategory,
                                 EEdit::kEmptyCategory, EEdit::kNewCategory,   EEdit::kInsertCases,
                                 EEdit::kRemoveCases};
    struct SRow {
        const char* name;
        std::vector<EEdit> kinds;
    };
    const SRow table[] = {
        {"numbers", {EEdit::kNumber}},
        {"missing numbers", {EEdit::kMissingNumber, EEdit::kNumber}},
        {"categories", {EEdit::kCategory}},
        {"empty categories", {EEdit::kEmptyCategory, EEdit::kCategory}},
        {"new categories", {EEdit::kNewCategory, EEdit::kCategory}},
        {"inserted cases", {EEdit::kInsertCases, EEdit::kNumber}},
        {"removed cases", {EEdit::kRemoveCases, EEdit::kCategory}},
        {"everything", all},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(row.name);
        SEditedTable t;
        // Each row starts from the same seed and a new table, so its edits don't depend on the
        // rows before it.
        std::mt19937 random(20261220);
        // Reading the table here makes it compute its values before the first edit, so later reads
        // have earlier results that the edits must bring up to date.
        ASSERT_EQ(SEditedTable::Values(t.analysis), t.Rebuilt());
        for (int32_t step = 0; step < 10; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // With up to three edits between reads, changes pile up before the table is asked
            // again, which one edit per read would not cover.
            const int32_t edits = 1 + static_cast<int32_t>(random() % 3);
            for (int32_t e = 0; e < edits; ++e)
                Edit(t, row.kinds[random() % row.kinds.size()], random);
            // An ASSERT ends the test at the first step that differs, as later steps build on the
            // same table.
            ASSERT_EQ(SEditedTable::Values(t.analysis), t.Rebuilt());
        }
    }
}
