/*
 * Checks bar and ribbon charts against ten cases whose counts can be worked out by hand. CBarCases
 * owns the case source and two nominal engines, and its Place hands them to a chart, which then
 * answers counts, value ranges, labels and description texts. AttachAnalysisEngine has to run
 * before Place, because Place works through the chart's engine; the fixture does this for its own
 * chart and the ribbon tests do it themselves. Other tests write charts to bytes, read them back
 * and compare layers, or judge a dropped attribute by the placement object the chart fills in.
 */
#include "vl_CBarChart.h"

#include "qel_ObjectTestSupport.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CAttributePlacement.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CPlotCreator.h"
#include "vl_GraphTestSupport.h"
#include "vl_PlotLayerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Cases with a categorical "Color" and a categorical "Size", each bound to a nominal engine
// as the graph's category engines would be.
class CBarCases {
public:
    // Both lists describe the same cases, so sizes needs at least as many entries as colours: the
    // loop runs over colours and reads sizes at the same index. The source starts with one value
    // of 1.0 per case, which sets the number of cases before the attributes are added.
    CBarCases(const std::vector<std::string>& colours, const std::vector<std::string>& sizes)
        : source(std::vector<double>(colours.size(), 1.0))
    {
        source.AddAttribute(colour, "Color", 0);
        source.AddAttribute(size, "Size", 0);
        for (size_t i = 0; i < colours.size(); ++i) {
            vl_CDataElement value;
            value.SetString(colours[i]);
            // The qualified name calls the base class's SetValue directly, whatever vl_CTestSource
            // itself declares under that name.
            source.vl_CHomoCaseArray::SetValue(static_cast<int32_t>(i), colour, value);
            value.SetString(sizes[i]);
            source.vl_CHomoCaseArray::SetValue(static_cast<int32_t>(i), size, value);
        }
        colours_.SetAttribute(colour);
        // Both engines are given the address of the member source, so an object of this class has
        // to stay where it was built.
        colours_.SetCaseDataNode(&source);
        sizes_.SetAttribute(size);
        sizes_.SetCaseDataNode(&source);
    }
    // Color on the bar axis (role 1), Size as the legend (role 2) when asked, or as the
    // split of the value axis (role 0) for a two-way chart.
    void Place(vl_CBarChart& chart, bool legend, bool twoWay = false)
    {
        vl_CAnalysisEngine& engine = *chart.GetAnalysisEngine();
        std::vector<vl_CAnalysisEngine::SAttributeEntry> entries{{1, colour, true}};
        if (legend)
            entries.push_back({2, size, true});
        if (twoWay)
            entries.push_back({0, size, true});
        engine.SetAttributes(entries);
        chart.SetCategoryEngine(1, &colours_);
        if (legend)
            chart.SetCategoryEngine(2, &sizes_);
        if (twoWay)
            chart.SetCategoryEngine(0, &sizes_);
        engine.SetCaseDataNode(&source);
    }

    // Declared before the engines and so destroyed after them, since members go in reverse order.
    vl_CTestSource source;
    vl_CAttributeReference colour, size;
    vl_CNominalAnalysisEngine colours_{nullptr};
    vl_CNominalAnalysisEngine sizes_{nullptr};
};

// The stored text of a formula typed as given.
std::string Stored(const char* typed)
{
    // Expected texts take the same way through TypeText and GetText as the chart's formulas, so
    // the tests do not depend on how the stored form is spelled. The returned string is a copy,
    // made before the local formula goes.
    vl_CFormula formula;
    formula.TypeText(typed);
    return formula.GetText().c_str();
}

class VlBarChart : public vl_CPlotTest {
protected:
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        chart.AttachAnalysisEngine();
    }
    void SetBarFormula(const char* text)
    {
        vl_CFormula typed;
        typed.TypeText(text);
        chart.SetFormula(0, typed, true);
    }

    vl_CBarChart chart{nullptr, nullptr, nullptr};
    // Red: 3 small + 4 large; green: 2 small + 1 large.
    CBarCases cases{{"red", "red", "red", "red", "red", "red", "red", "green", "green", "green"},
                    {"S", "S", "S", "L", "L", "L", "L", "S", "S", "L"}};
};

TEST_F(VlBarChart, NewChartCountsItsCases)
{
    ASSERT_EQ(chart.GetFormulaCount(), 1);
    EXPECT_EQ(std::string(chart.GetFormulaAt(0)->GetText().c_str()), Stored("count()"));
    EXPECT_TRUE(chart.IsCountFormula());
    EXPECT_EQ(chart.GetFormulaKind(0), kFormulaKeyBarChart);

    // An emptied formula goes back to the count; another text is not the count.
    SetBarFormula("mean(x)");
    EXPECT_FALSE(chart.IsCountFormula());
    SetBarFormula("");
    EXPECT_EQ(chart.GetFormulaCount(), 1) << "never removed";
    EXPECT_EQ(std::string(chart.GetFormulaAt(0)->GetText().c_str()), Stored("count()"));
    EXPECT_TRUE(chart.IsCountFormula());
    // Inserting replaces the one formula.
    vl_CFormula typed;
    typed.TypeText("sum(x)");
    chart.InsertFormula(0, typed);
    EXPECT_EQ(chart.GetFormulaCount(), 1);
    EXPECT_EQ(std::string(chart.GetFormulaAt(0)->GetText().c_str()), Stored("sum(x)"));
}

// Cells are addressed as (bar, segment, 0). The ten cases give green 1 large and 2 small, red 4
// large and 3 small, hence bars of 3 and 7 and a total of 10.
TEST_F(VlBarChart, CountsAndRangesOfStackedBars)
{
    cases.Place(chart, true);
    ASSERT_TRUE(chart.IsReady());
    // The rows are the colours in category order (green, red), the columns the sizes (L, S).
    EXPECT_EQ(chart.GetTotalCount(), 10);
    EXPECT_EQ(chart.GetBarCount(0, 0), 3);
    EXPECT_EQ(chart.GetBarCount(1, 0), 7);
    EXPECT_EQ(chart.GetRowCount(1), 7);
    EXPECT_EQ(chart.GetCellCount(1, 1, 0), 3) << "red small";
    EXPECT_EQ(chart.GetCellCount(-1, -1, 0), 1) << "-1 reads as 0: green large";
    EXPECT_EQ(chart.GetCellCount(5, 0, 0), 0) << "outside the grid";

    // Value ranges of the value axis, one row per bar formula; every range holds 0.
    struct SRow {
        const char* formula;
        double minimum;
        double maximum;
    };
    const SRow rows[] = {
        {"count()", 0, 7},    // the longest bar, 3 + 4
        {"count()*2", 0, 14}, // running sums of the segments: 2, 6 and 8, 14
        {"-count()", -7, 0},  // all negative: the most negative partial sum, max 0
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.formula);
        SetBarFormula(row.formula);
        // Both start outside every expected range, so an output that was not written fails the
        // comparison.
        double minimum = 99, maximum = -99;
        chart.GetValueRange(0, minimum, maximum);
        EXPECT_DOUBLE_EQ(minimum, row.minimum);
        EXPECT_DOUBLE_EQ(maximum, row.maximum);
        double untouched = 42;
        chart.GetValueRange(1, untouched, untouched);
        EXPECT_EQ(untouched, 42) << "only the value axis is answered";
    }
    // Relies on the last row's formula still being set, so -count() must stay at the end of the
    // table. Red large holds 4 cases, hence -4.
    EXPECT_DOUBLE_EQ(chart.GetCellValue(1, 0, 0), -4) << "red large under -count()";
}

// Placed without a legend, the chart is one-way, and its bars can be sorted; the two-way chart
// further down answers no to CanSortBars.
TEST_F(VlBarChart, ValueAxisSaysWhatTheBarsCount)
{
    cases.Place(chart, false);
    qel_CString label;
    chart.GetAxisLabel(0, label);
    EXPECT_EQ(std::string(label.c_str()), "Frequency of Color");
    vl_SStyledLabel styled;
    chart.GetAxisLabelExpression(0, styled);
    ASSERT_EQ(styled.runs.size(), 2u);
    EXPECT_EQ(std::string(styled.runs[1].text.c_str()), "Color");
    EXPECT_TRUE(styled.runs[1].coloured);
    chart.GetAxisLabel(1, label);
    EXPECT_EQ(std::string(label.c_str()), "Color");
    EXPECT_EQ(chart.GetAxisUnit(0), 0) << "counts have no unit";

    vl_CMenuItems menu;
    chart.InstallMenuItems(menu);
    EXPECT_EQ(menu.items.back(), "Sort Bars 9469");
    EXPECT_TRUE(chart.CanSortBars());
}

// The wording follows the number of cases in the cell, the value part follows the formula. Red
// large has 4 cases and takes "cases" and "are"; green large has 1 and takes "case" and "is".
// Under count()*2 green large is worth 2, yet the singular stays, because its case count is still
// 1.
TEST_F(VlBarChart, DescriptionTemplatesFollowTheCountAndTheFormula)
{
    cases.Place(chart, true);
    qel_CString text;
    chart.GetDescriptionTemplate(1, 0, 0, text);
    EXPECT_EQ(std::string(text.c_str()), "<1> cases (<2>%) are <3><4><5><6><7>.") << "red large: 4 cases";
    chart.GetDescriptionTemplate(0, 0, 0, text);
    EXPECT_EQ(std::string(text.c_str()), "<1> case (<2>%) is <3><4><5><6><7>.") << "green large: 1 case";
    SetBarFormula("count()*2");
    chart.GetDescriptionTemplate(1, 0, 0, text);
    EXPECT_EQ(std::string(text.c_str()), "<1> cases (<2>%) are <3><4><5><6><7>: value = <8>");
    chart.GetDescriptionTemplate(0, 0, 0, text);
    EXPECT_EQ(std::string(text.c_str()), "<1> case (<2>%) is <3><4><5><6><7>: value = <8>") << "green large: 1 case";
}

// 'plbc': the bar factor (double 1.0) and 1 for the count formula; the ribbon chart adds
// an empty 'plrb'.
TEST_F(VlBarChart, LayerBytesAndRoundTrip)
{
    const qel_Bytes bytes = qel_WrittenBytes(chart);
    const vl_SLayerSpot spot = vl_FindLayer(bytes, "plbc");
    // Eight bytes for the double and one for the count flag. The length is asserted first because
    // the slice below takes nine bytes from bodyAt.
    ASSERT_EQ(spot.length, 9u);
    EXPECT_EQ(qel_Bytes(bytes.begin() + static_cast<long>(spot.bodyAt), bytes.begin() + static_cast<long>(spot.bodyAt + 9)),
              qel_HexBytes("3FF0000000000000 01"));
    // Both fields leave the values of a new chart: sum(x) turns the flag to 00, and 0.5 is stored
    // as 3FE0000000000000.
    SetBarFormula("sum(x)");
    chart.SetBarFactor(0.5);
    const qel_Bytes other = qel_WrittenBytes(chart);
    const vl_SLayerSpot otherSpot = vl_FindLayer(other, "plbc");
    EXPECT_EQ(qel_Bytes(other.begin() + static_cast<long>(otherSpot.bodyAt),
                        other.begin() + static_cast<long>(otherSpot.bodyAt + 9)),
              qel_HexBytes("3FE0000000000000 00"));
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CBarChart read(nullptr, nullptr, nullptr);
        EXPECT_EQ(qel_ReadObject(read, other, variant), static_cast<int32_t>(other.size()));
        EXPECT_DOUBLE_EQ(read.GetBarFactor(), 0.5);
        ASSERT_EQ(read.GetFormulaCount(), 1);
        EXPECT_EQ(std::string(read.GetFormulaAt(0)->GetText().c_str()), Stored("sum(x)"));
        // Writing the read chart again must give the same bytes, which also covers stored fields
        // that no getter above looks at.
        EXPECT_EQ(qel_WrittenBytes(read), other);
    }

    vl_CRibbonChart ribbon(nullptr, nullptr, nullptr);
    ribbon.AttachAnalysisEngine();
    EXPECT_EQ(vl_FindLayer(qel_WrittenBytes(ribbon), "plrb").length, 0u);
    EXPECT_EQ(vl_FindLayer(qel_WrittenBytes(ribbon), "plbc").length, 9u);
}

TEST_F(VlBarChart, ShortLayersReadQuietlyOrFail)
{
    // 2.5 differs from the 1.0 of a new chart, so a factor taken from an incomplete layer would be
    // noticed.
    chart.SetBarFactor(2.5);
    const qel_Bytes bytes = qel_WrittenBytes(chart);
    vl_ExpectShortLayersHandled(
        bytes, "plbc", [] { return std::make_unique<vl_CBarChart>(nullptr, nullptr, nullptr); },
        [](qel_MStreamable& object, size_t length) {
            auto& read = static_cast<vl_CBarChart&>(object);
            // The factory does not call AttachAnalysisEngine, so the chart must have its engine
            // once the read is over, however short the layer was.
            EXPECT_NE(read.GetAnalysisEngine(), nullptr);
            // Below 8 bytes the double is not whole and the default stays. At 8 the factor is
            // complete and just the flag is cut off, so no default is expected.
            if (length < 8) {
                EXPECT_DOUBLE_EQ(read.GetBarFactor(), 1.0) << "the factor it was made with";
            }
        });
}

// The one-way checks come first, since Place then turns the same chart into a two-way one by
// putting Size on role 0.
TEST_F(VlBarChart, TwoWayChartWritesABreakdownPlotFirst)
{
    EXPECT_EQ(chart.GetSubstituteSize(), 0) << "one-way";
    qel_CDequeSink none;
    qel_CWriteStream noStream(none, true);
    EXPECT_FALSE(chart.WriteSubstitute(noStream));

    cases.Place(chart, false, true);
    ASSERT_TRUE(chart.TwoWay());
    EXPECT_FALSE(chart.CanSortBars());
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    EXPECT_TRUE(chart.WriteSubstitute(stream));
    const qel_Bytes written(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(static_cast<int32_t>(written.size()), chart.GetSubstituteSize());
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(qel_Bytes(written.begin(), written.begin() + 4), qel_HexBytes("'plbd'"));
    qel_CInterchangeDataSink source(written.data(), static_cast<int32_t>(written.size()));
    qel_CReadStream in(source, true);
    // The stream is handed over from its first byte, 'plbd' included, and the archiver chooses the
    // class of plot to make from what it reads.
    const std::unique_ptr<vl_CPlot> read = vl_CPlotArchiver::Read(in, nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetClassID(), kPlotKindBreakdown);
    EXPECT_EQ(read->GetAnalysisEngine()->GetClassID(), qel_FourChar("anbd"));
}

// The axes trade places compared with the bar chart: here axis 1 answers the value range, from 0
// to 100, and axis 0 leaves the outputs as they were.
TEST_F(VlBarChart, RibbonsRunFromNoneToAll)
{
    vl_CRibbonChart ribbon(nullptr, nullptr, nullptr);
    ribbon.AttachAnalysisEngine();
    cases.Place(ribbon, true);
    double minimum = 5, maximum = 5;
    ribbon.GetValueRange(1, minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 100);
    double left = 7;
    ribbon.GetValueRange(0, left, left);
    EXPECT_EQ(left, 7);
    EXPECT_FALSE(ribbon.CanAddAttributeOnAxis(0));
    EXPECT_DOUBLE_EQ(ribbon.GetOverallValue(), 10) << "count() over every case";
}

// The cast to vl_CBarChart succeeds for both kinds because a ribbon chart is a bar chart by
// inheritance; GetClassID tells the two apart.
TEST_F(VlBarChart, CreatorsMakeBarAndRibbonCharts)
{
    for (qel_FourCC kind : {kPlotKindBarChart, kPlotKindRibbon}) {
        SCOPED_TRACE(qel_FourCharText(kind));
        vl_CInquiryCreator* creator = FindPlotCreatorByClassID(kind);
        ASSERT_NE(creator, nullptr);
        std::unique_ptr<vl_CInquiry> made = creator->MakeInquiry(nullptr, nullptr, nullptr);
        auto* plot = dynamic_cast<vl_CBarChart*>(made.get());
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->GetClassID(), kind);
        EXPECT_TRUE(plot->IsCountFormula());
    }
}

} // namespace

namespace {

// Drops on a chart of Color on the bar axis (vertical, role 1) with Size as its second
// attribute (role 3, the plot-area place).
TEST_F(VlBarChart, DropOnTheBarAxisSwapsOrReplacesTheSecondAttribute)
{
    vl_CCoordinateSpace space;
    // The space is a local while the chart lives on in the fixture, so the pointer is taken back
    // at the end of the test.
    chart.SetCoordinateSpace(&space);
    vl_CAttributeReference shape;
    cases.source.AddAttribute(shape, "Shape", 0);
    chart.GetAnalysisEngine()->SetAttributes({{1, cases.colour, true}, {3, cases.size, true}});
    // Joins the first attribute on the vertical axis and the first in the plot area; the placement
    // each row starts from reads "Color/Size".
    auto names = [](const vl_CAttributePlacement& placement) {
        vl_CAttributeReference axis, layer;
        placement.GetFirst(vl_CAttributePlacement::kVertical, axis);
        placement.GetFirst(vl_CAttributePlacement::kPlotArea, layer);
        return std::string(axis.GetName().c_str()) + "/" + layer.GetName().c_str();
    };
    struct SRow {
        const char* name;
        const vl_CAttributeReference& dropped;
        const char* after;
    };
    const SRow rows[] = {
        {"the axis's own attribute", cases.colour, "Size/Color"},
        {"the second attribute", cases.size, "Size/Color"},
        {"a third attribute", shape, "Color/Shape"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new placement for each row, because the drop rewrites it. Dropping an attribute
        // already in use swaps the two, giving "Size/Color"; Shape is new, so Color keeps the axis
        // and Shape takes the place of Size.
        vl_CAttributePlacement placement;
        placement.SetEntry(vl_CAttributePlacement::kVertical, cases.colour, false, false);
        placement.SetEntry(vl_CAttributePlacement::kPlotArea, cases.size, false, false);
        EXPECT_TRUE(chart.PlaceDroppedAttribute(1, 0, false, row.dropped, placement));
        EXPECT_EQ(names(placement), row.after);
    }
    vl_CAttributePlacement untouched;
    EXPECT_FALSE(chart.PlaceDroppedAttribute(1, 0, true, shape, untouched)) << "a numeric attribute";
    EXPECT_FALSE(chart.CanAddAttributeOnAxis(1)) << "role 3 is taken";
    chart.SetCoordinateSpace(nullptr);
}

} // namespace
