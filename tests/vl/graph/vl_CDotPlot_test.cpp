/*
 * Checks a dot plot's stored form, its stacking, when it is ready, and how it walks cases, finds
 * value ranges, compiles formulas and describes its axes. The fixture attaches an analysis engine
 * to the plot and builds a coordinate space with a numeric axis 0 and a categorical axis 1. It
 * does not hand that space to the plot, so tests that depend on axes call SetCoordinateSpace
 * first. Where values matter, a vl_CPlotCases object supplies them, and its Place call must come
 * before the plot is asked about them.
 */
#include "vl_CDotPlot.h"

#include "qel_ObjectTestSupport.h"
#include "vl_CAttributePlacement.h"
#include "vl_CCellAnalysisEngine.h"
#include "vl_CCellAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_GraphTestSupport.h"
#include "vl_MGraphDisplayOperands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kNA = std::numeric_limits<double>::quiet_NaN();

class VlDotPlot : public vl_CPlotTest {
protected:
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        plot.AttachAnalysisEngine();
        // Held as vl_CAxis pointers because AdoptAxis takes the unique_ptr variable itself; a
        // unique_ptr to a derived axis would not bind to it.
        std::unique_ptr<vl_CAxis> numeric = std::make_unique<vl_CCellLinearAxis>(0);
        std::unique_ptr<vl_CAxis> categorical = std::make_unique<vl_CCellAxis>(1);
        // Taken before the space adopts the axes, since the unique_ptrs can no longer be relied on
        // afterwards. These plain pointers own nothing and last as long as the space keeps its
        // axes.
        numericAxis = static_cast<vl_CCellAxis*>(numeric.get());
        categoricalAxis = static_cast<vl_CCellAxis*>(categorical.get());
        space.AdoptAxis(0, numeric);
        space.AdoptAxis(1, categorical);
    }
    // Gives two letters per axis, the numeric axis first: T or t for cell ticks on or off, L or l
    // for labels. "tL" thus means no ticks but labels shown.
    std::vector<std::string> CellFlags() const
    {
        std::vector<std::string> flags;
        for (const vl_CCellAxis* axis : {numericAxis, categoricalAxis})
            flags.push_back(std::string(axis->GetCellTickOption() ? "T" : "t") + (axis->GetCellLabelOption() ? "L" : "l"));
        return flags;
    }

    vl_CSimpleDotPlot plot{nullptr, nullptr, nullptr};
    vl_CCoordinateSpace space;
    vl_CCellAxis* numericAxis = nullptr;
    vl_CCellAxis* categoricalAxis = nullptr;
};

TEST_F(VlDotPlot, BornStackedWithAOneByteLayer)
{
    EXPECT_TRUE(plot.IsStacked());
    EXPECT_EQ(plot.GetAnalysisEngine()->GetClassID(), qel_FourChar("anuv"));
    EXPECT_EQ(plot.GetCompanionPlotKind(), qel_FourChar("plds"));
    const qel_Bytes bytes = qel_WrittenBytes(plot);
    // Layers Ptop, Pcel, Pdot, pldt: the last two are empty and one byte long.
    const qel_Bytes head = qel_HexBytes("0000 0004 'Ptop'");
    ASSERT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    const qel_Bytes entries = qel_HexBytes("'Pcel' 0000 'Pdot' 0000 'pldt' 0001");
    // Offset 10 skips the two leading words, the 'Ptop' id and its two-byte length, which is left
    // unchecked. The three entries take six bytes each, so the layer contents begin at byte 28.
    EXPECT_TRUE(std::equal(entries.begin(), entries.end(), bytes.begin() + 10));
    EXPECT_EQ(bytes.back(), 1);

    plot.ToggleStacked();
    const qel_Bytes spread = qel_WrittenBytes(plot);
    EXPECT_EQ(spread.back(), 0);
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CSimpleDotPlot read(nullptr, nullptr, nullptr);
        // Starts from a stacked plot, so the unstacked state below can come from nothing but the
        // stored byte.
        qel_ReadObject(read, spread, variant);
        EXPECT_FALSE(read.IsStacked());
        // AttachAnalysisEngine was not called on this plot, yet it must have its engine once it
        // has been read.
        ASSERT_NE(read.GetAnalysisEngine(), nullptr);
        EXPECT_EQ(read.GetAnalysisEngine()->GetClassID(), qel_FourChar("anuv"));
    }
    // A layer without its byte keeps the plot stacked.
    qel_Bytes cut(spread.begin(), spread.end() - 1);
    // Byte 27 is the low byte of the length of 'pldt', the last entry. It goes from 1 to 0 to
    // agree with the byte just dropped; otherwise the header would promise more than the data
    // holds.
    cut[27] = 0;
    vl_CSimpleDotPlot read(nullptr, nullptr, nullptr);
    qel_ReadObject(read, cut);
    EXPECT_TRUE(read.IsStacked());
}

// Stacks are centred on their cells, so the labels stay centred under them either way.
TEST_F(VlDotPlot, StackingHidesCellTicksAndKeepsLabelsCentred)
{
    plot.SetCoordinateSpace(&space);
    EXPECT_EQ(CellFlags(), (std::vector<std::string>{"tL", "tL"})) << "applied when the space is set";
    // Created after the space is set, so the log holds just the two toggles, one "PLch" for each.
    vl_CPlotRecorder recorder(&plot);
    plot.ToggleStacked();
    EXPECT_EQ(CellFlags(), (std::vector<std::string>{"TL", "TL"}));
    plot.ToggleStacked();
    EXPECT_EQ(CellFlags(), (std::vector<std::string>{"tL", "tL"}));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PLch", "PLch"}));
}

TEST_F(VlDotPlot, ReadyOnceAnAttributeIsPlaced)
{
    vl_CPlotCases cases({1, 2}, {"a", "b"});
    vl_CAnalysisEngine& engine = *plot.GetAnalysisEngine();
    engine.SetCategoryEngine(1, &cases.groups);
    engine.SetCaseDataNode(&cases.source);
    EXPECT_FALSE(plot.IsReady()) << "no attribute";
    // Two entries are present here, but their references name no attribute, so the number of
    // entries alone must not make the plot ready.
    engine.SetAttributes({{0, vl_CAttributeReference(), false}, {1, vl_CAttributeReference(), true}});
    EXPECT_FALSE(plot.IsReady()) << "only empty references";
    cases.Place(plot);
    EXPECT_TRUE(plot.IsReady());
}

TEST_F(VlDotPlot, MenuItemsAndOperands)
{
    vl_CMenuItems menu;
    plot.InstallMenuItems(menu);
    EXPECT_EQ(menu.items, (std::vector<std::string>{"Lock Graph Background to Axes 9475", "Stack Dots 9463", "-"}));

    // Gives the plot three operands with known names. It is declared before the plot that points
    // to it, so it is destroyed after that plot.
    class CDisplay : public vl_MGraphDisplayOperands {
    public:
        CDisplay()
        {
            pointSize.SetName("pointSizeMultiplier");
            showX.SetName("showXGridlines");
            showY.SetName("showYGridlines");
        }
        vl_COperand& GetPointSizeOperand() override { return pointSize; }
        vl_COperand& GetShowXGridlinesOperand() override { return showX; }
        vl_COperand& GetShowYGridlinesOperand() override { return showY; }
        double GetPointDiameter() const override { return 5; }
        vl_COperand pointSize, showX, showY;
    } display;
    vl_CSimpleDotPlot shown(nullptr, &display, nullptr);
    vl_COperandList operands(false);
    shown.SetOperandList(&operands);
    EXPECT_EQ(operands.GetCount(), 3);
    EXPECT_TRUE(operands.Contains(display.pointSize));
}

// ---------------------------------------------------------------------------------------
// What every cell plot does

// Records what DoToEachCase hands over.
class CCases : public vl_CCellPlot::CDoToEachCaseFunc {
public:
    // Case indices start at 0, so the default of -1 matches none and the walk runs to its end.
    explicit CCases(int32_t stopAt = -1) : mStopAt(stopAt) {}
    bool operator()(double value, int32_t cell, int32_t caseIndex, bool selected) override
    {
        // Writes index:value@cell with a star for a selected case, so "5:6@0*" is case 5 with
        // value 6 in cell 0, selected.
        seen.push_back(std::to_string(caseIndex) + ":" + std::to_string(static_cast<int>(value)) + "@" +
                       std::to_string(cell) + (selected ? "*" : ""));
        // True ends the walk, and DoToEachCase then answers the index of the case it stopped at.
        return caseIndex == mStopAt;
    }
    std::vector<std::string> seen;

private:
    int32_t mStopAt;
};

TEST_F(VlDotPlot, CasesWithoutValueOrCategoryAreNotVisited)
{
    // Case 1 is missing, case 3 has no category, case 4 is infinite.
    vl_CPlotCases cases({1, kNA, 3, 4, std::numeric_limits<double>::infinity(), 6}, {"a", "b", "b", "", "a", "a"});
    cases.Place(plot);
    cases.source.SelectCases(5, true, 1);
    CCases all;
    // -1 says that no case stopped the walk. The visited cases keep their index in the source, so
    // the skipped ones leave gaps: 0, 2, 5.
    EXPECT_EQ(plot.DoToEachCase(all), -1);
    EXPECT_EQ(all.seen, (std::vector<std::string>{"0:1@0", "2:3@1", "5:6@0*"}));
    CCases stopping(2);
    EXPECT_EQ(plot.DoToEachCase(stopping), 2);
    // Case 2 is the second one visited, because case 1 has no value; the case that stops the walk
    // is itself recorded.
    EXPECT_EQ(stopping.seen.size(), 2u);
    // The case without a category does not add a third one.
    EXPECT_EQ(plot.GetCategoryCount(), 2);

    vl_CSimpleDotPlot empty(nullptr, nullptr, nullptr);
    empty.AttachAnalysisEngine();
    CCases none;
    EXPECT_EQ(empty.DoToEachCase(none), -1) << "no node";
    EXPECT_TRUE(none.seen.empty());
}

TEST_F(VlDotPlot, ValueRangeOfARoleWithoutValuesStaysInverted)
{
    vl_CPlotCases cases({4, 1, 9}, {"a", "b", "a"});
    cases.Place(plot);
    // Low begins at the largest double and high at the most negative, so the first value found
    // replaces both.
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
    plot.GetValueRange(0, low, high);
    EXPECT_DOUBLE_EQ(low, 1);
    EXPECT_DOUBLE_EQ(high, 9);
    // Zeros are put in on purpose: getting the inverted limits back shows that GetValueRange
    // resets its arguments itself. A caller can tell an empty range by low being above high.
    low = 0;
    high = 0;
    plot.GetValueRange(3, low, high);
    EXPECT_EQ(low, std::numeric_limits<double>::max());
    EXPECT_EQ(high, -std::numeric_limits<double>::max());

    plot.SetCoordinateSpace(&space);
    // Valid because SetUp made axis 0 a vl_CCellLinearAxis.
    auto* numeric = static_cast<vl_CCellLinearAxis*>(numericAxis);
    plot.RescaleAxis(0, true, true);
    // The bounds need only enclose 1 to 9, so the axis is free to round outwards.
    EXPECT_LE(numeric->GetLowerBound(), 1);
    EXPECT_GE(numeric->GetUpperBound(), 9);
}

TEST_F(VlDotPlot, PrimaryAttributeFillsEmptyArguments)
{
    vl_CPlotCases cases({4, 1, 9}, {"a", "b", "a"});
    cases.Place(plot);
    plot.GetAnalysisEngine()->RefreshBindings();
    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    struct SRow {
        const char* name;
        const char* typed;
        double value;
    };
    // mean() gets x; a lone empty placeholder stays empty and so gives no value.
    const SRow rows[] = {{"empty argument", "mean(", 14.0 / 3}, {"plain number", "2", 2}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        int16_t index = 0;
        plot.AddFormula(index);
        vl_CFormula typed;
        typed.TypeText(row.typed);
        plot.SetFormula(index, typed, false);
        vl_CFormula* compiled = plot.GetCompiledFormulaAt(index);
        ASSERT_NE(compiled, nullptr);
        EXPECT_NEAR(compiled->EvaluateReal(-1), row.value, 1e-12);
        // The attribute goes into the compiled formula alone; the stored one must still read as
        // typed.
        EXPECT_EQ(plot.GetFormula(index)->GetText(), typed.GetText()) << "the stored formula keeps its placeholder";
    }
}

TEST_F(VlDotPlot, NumericVerticalAttributeSwapsTheRoles)
{
    vl_CTestSource source({1});
    vl_CAttributeReference g;
    source.AddAttribute(g, "g", 0);
    struct SRow {
        const char* name;
        bool verticalNumeric;
        bool swapped;
    };
    // Both rows use the same two attributes and flip just their numeric flags, so the flag decides
    // the swap, not the attribute.
    const SRow rows[] = {{"numeric vertical", true, true}, {"categorical vertical", false, false}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAttributePlacement placement;
        // The negation keeps exactly one of the two entries numeric in each row.
        placement.SetEntry(vl_CAttributePlacement::kHorizontal, g, !row.verticalNumeric, false);
        placement.SetEntry(vl_CAttributePlacement::kVertical, source.x, row.verticalNumeric, false);
        vl_CCoordinateSpaceDescrip description;
        plot.DescribeCoordinateSpace(placement, description);
        // Axis 0 stays the numeric one in both rows; a numeric vertical attribute changes the
        // swapped flag and not the axis kinds.
        EXPECT_EQ(description.GetKind(0), kAxisKindCellLinear);
        EXPECT_EQ(description.GetKind(1), kAxisKindCell);
        EXPECT_EQ(description.IsSwapped(), row.swapped);
    }
    vl_CCoordinateSpaceDescrip description;
    plot.DescribeCoordinateSpace(vl_CAttributePlacement(), description);
    EXPECT_FALSE(description.IsSwapped()) << "nothing on the vertical axis";
}

TEST_F(VlDotPlot, OnlyTheNumericAxisTakesFurtherAttributes)
{
    plot.SetCoordinateSpace(&space);
    EXPECT_TRUE(plot.CanAddAttributeOnAxis(0));
    EXPECT_FALSE(plot.CanAddAttributeOnAxis(1));
    // The second argument says how the attribute would be treated: -1 and 0 are let through on the
    // numeric axis, 1 is refused.
    EXPECT_TRUE(plot.CanAddAttributeOnAxisAs(0, -1));
    EXPECT_TRUE(plot.CanAddAttributeOnAxisAs(0, 0));
    EXPECT_FALSE(plot.CanAddAttributeOnAxisAs(0, 1)) << "not as a categorical one";
}

} // namespace
