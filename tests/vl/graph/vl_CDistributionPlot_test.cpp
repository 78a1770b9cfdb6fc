/*
 * Checks the histogram and the n-tigram as plots over their analysis engines: what they store, how
 * they label the height axis, and how they choose, select and announce bins. The fixture attaches
 * both engines but leaves the plots without cases or a coordinate space, so a case adds these
 * itself when it needs them. Scale, bin width and group count are set through the plot or its
 * engine and read back from either. The value axis's lock travels from the axis through the plot
 * to the engine, where it holds back automatic rescaling.
 */
#include "vl_CDistributionPlot.h"

#include "qel_CIndexSet.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFreqDistAnalysisEngine.h"
#include "vl_CNtigramAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_GraphTestSupport.h"
#include "vl_PlotLayerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A histogram and an n-tigram over cases whose values are x, with numeric axes for roles
// 0 (values) and 1 (heights).
class VlDistributionPlot : public vl_CPlotTest {
protected:
    // The axes go into the space here, but neither plot is connected to it; a lock or a rescale
    // reaches a plot only after the case calls SetCoordinateSpace.
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        for (vl_CDistributionPlot* plot : {static_cast<vl_CDistributionPlot*>(&histogram),
                                           static_cast<vl_CDistributionPlot*>(&ntigram)}) {
            plot->AttachAnalysisEngine();
        }
        for (int32_t index : {0, 1}) {
            std::unique_ptr<vl_CAxis> axis = std::make_unique<vl_CCellLinearAxis>(index);
            // Kept before the space adopts the axis through the reference it is given; the array
            // borrows the axes and does not own them.
            axes[index] = static_cast<vl_CCellLinearAxis*>(axis.get());
            space.AdoptAxis(index, axis);
        }
    }
    // Cases with the values, all in one cell of the split.
    static std::unique_ptr<vl_CPlotCases> OneCell(const std::vector<double>& values)
    {
        // One category per value, all "a", so the cell index is 0 wherever these cases ask for a
        // bin.
        return std::make_unique<vl_CPlotCases>(values, std::vector<std::string>(values.size(), "a"));
    }
    static void Place(vl_CPlot& plot, vl_CPlotCases& cases) { cases.Place(plot); }
    // This accessor and the next cast without a check, relying on the engines attached in SetUp.
    vl_CFreqDistAnalysisEngine& FreqDist() { return *static_cast<vl_CFreqDistAnalysisEngine*>(histogram.GetAnalysisEngine()); }
    vl_CNtigramAnalysisEngine& Groups() { return *static_cast<vl_CNtigramAnalysisEngine*>(ntigram.GetAnalysisEngine()); }
    // The lock as the graph's lock command sets it: the operand, then 'AXlc' from the axis.
    static void Lock(vl_CAxis& axis, bool locked)
    {
        // The operand means the opposite of the lock: automatic rescaling is on while the axis is
        // unlocked. It is set before the notice so that listeners find the new state.
        axis.GetAutoRescaleOperand().SetBooleanValue(!locked);
        axis.Notify(kNotifyAxisLockChanged);
    }
    // The bin whose edges hold x, or -1.
    static int32_t BinOf(vl_CHistogram& plot, double x)
    {
        auto& engine = static_cast<vl_CFreqDistAnalysisEngine&>(*plot.GetAnalysisEngine());
        for (int32_t bin = 0; bin < engine.GetBinCountSetting(); ++bin) {
            // Bins are half open: with edges at whole numbers, 1 falls in the bin from 1 to 2 and
            // 2 falls in the next. Edge 1 is the lower, edge 2 the upper.
            if (plot.GetBinEdge(0, bin, 1) <= x && x < plot.GetBinEdge(0, bin, 2))
                return bin;
        }
        return -1;
    }
    // One character per case in source order, '*' for selected, so ".*." means that case 1 alone
    // is selected.
    static std::string Selected(const vl_CTestSource& source)
    {
        std::string out;
        for (int32_t i = 0; i < source.GetCaseCount(); ++i)
            out += source.IsSelected(i) ? '*' : '.';
        return out;
    }

    vl_CHistogram histogram{nullptr, nullptr, nullptr};
    vl_CNtigram ntigram{nullptr, nullptr, nullptr};
    vl_CCoordinateSpace space;
    vl_CCellLinearAxis* axes[2] = {};
};

TEST_F(VlDistributionPlot, HistogramLayersCarryTheDensityFlag)
{
    EXPECT_EQ(histogram.GetAnalysisEngine()->GetClassID(), qel_FourChar("anfd"));
    EXPECT_EQ(histogram.GetCompanionPlotKind(), qel_FourChar("plds"));
    const qel_Bytes bytes = qel_WrittenBytes(histogram);
    // Layers Ptop, Pcel, Pdis (12 bytes), plhs (1 byte).
    const qel_Bytes table = qel_HexBytes("0000 0004 'Ptop'");
    ASSERT_TRUE(std::equal(table.begin(), table.end(), bytes.begin()));
    const qel_Bytes entries = qel_HexBytes("'Pcel' 0000 'Pdis' 000C 'plhs' 0001");
    // Offset 10 skips the 8 bytes compared above and the two-byte length of 'Ptop'.
    EXPECT_TRUE(std::equal(entries.begin(), entries.end(), bytes.begin() + 10));
    // 12 bytes of 'Pdis' and 1 of 'plhs' make the last 13; the final byte is 0 as the scale has
    // not been set to density.
    EXPECT_EQ(qel_Bytes(bytes.end() - 13, bytes.end()), qel_HexBytes("00000000 00000000 00000000  00"));

    // Each scale written, then read in every way: density travels in the plot's own byte,
    // the others in the engine's layer.
    struct SRow {
        const char* name;
        int32_t scale;
        unsigned char flag;
    };
    const SRow rows[] = {
        {"count", vl_CHistogram::kCount, 0},
        {"density", vl_CHistogram::kDensity, 1},
        {"relative frequency", vl_CHistogram::kRelativeFrequency, 0},
        {"relative percentage", vl_CHistogram::kRelativePercentage, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CHistogram written(nullptr, nullptr, nullptr);
        written.AttachAnalysisEngine();
        written.SetScale(row.scale);
        const qel_Bytes stored = qel_WrittenBytes(written);
        EXPECT_EQ(stored.back(), row.flag);
        for (EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(qel_ReadVariantName(variant));
            // The new plot gets no engine by hand, so the engine and the scale checked below both
            // come from the stream.
            vl_CHistogram read(nullptr, nullptr, nullptr);
            qel_ReadObject(read, stored, variant);
            ASSERT_NE(read.GetAnalysisEngine(), nullptr);
            EXPECT_EQ(read.GetAnalysisEngine()->GetClassID(), qel_FourChar("anfd"));
            // Three scales share the flag 0, so the byte alone cannot tell them apart; reading has
            // to combine it with the engine's layer.
            EXPECT_EQ(read.GetScale(), row.scale);
        }
    }
}

TEST_F(VlDistributionPlot, DensityByteOverridesTheEngineAndReservedIntegersAreIgnored)
{
    qel_Bytes bytes = qel_WrittenBytes(histogram);
    // The engine's layer says frequency; the plot's byte says density.
    bytes.back() = 1;
    // Values an older writer may have left in the reserved integers.
    const vl_SLayerSpot reserved = vl_FindLayer(bytes, "Pdis");
    // Fills the 12 bytes with 0x11, 0x22 and so on up to 0xCC, so that none is zero and a reserved
    // byte carried through would show in the second writing.
    for (size_t i = 0; i < reserved.length; ++i)
        bytes[reserved.bodyAt + i] = static_cast<unsigned char>(0x11 * (i + 1));
    vl_CHistogram read(nullptr, nullptr, nullptr);
    vl_CPlotRecorder recorder(&read);
    // The recorder is attached before reading, since the scale changes while the plot is being
    // read.
    vl_CNotificationRecorder scale(&read, {"HSsc"});
    qel_ReadObject(read, bytes);
    EXPECT_TRUE(read.IsDensityScale());
    EXPECT_EQ(scale.log, (std::vector<std::string>{"HSsc"})) << "the engine's change is passed on";
    EXPECT_EQ(qel_WrittenBytes(read).size(), bytes.size());
    const qel_Bytes again = qel_WrittenBytes(read);
    // The reserved integers are written back as zeros and not as they were read, while the density
    // byte is kept.
    EXPECT_EQ(qel_Bytes(again.end() - 13, again.end()), qel_HexBytes("00000000 00000000 00000000  01"));
}

TEST_F(VlDistributionPlot, ShortLayersReadQuietlyOrFail)
{
    // Density is chosen because it is stored in two places, so losing the plot's byte can be told
    // apart from losing the scale.
    histogram.SetScale(vl_CHistogram::kDensity);
    const qel_Bytes bytes = qel_WrittenBytes(histogram);
    const auto make = [] { return std::make_unique<vl_CHistogram>(nullptr, nullptr, nullptr); };
    // Whatever is cut, the plot ends up with its engine; without its byte it keeps the
    // engine's scale, which was stored as density for older readers as relative frequency.
    const auto check = [](qel_MStreamable& object, size_t) {
        auto& read = static_cast<vl_CHistogram&>(object);
        EXPECT_NE(read.GetAnalysisEngine(), nullptr);
    };
    vl_ExpectShortLayersHandled(bytes, "Pdis", make, check);
    // With the 'plhs' byte cut off, the scale can come from the engine's layer alone.
    vl_ExpectShortLayersHandled(bytes, "plhs", make, [](qel_MStreamable& object, size_t) {
        auto& read = static_cast<vl_CHistogram&>(object);
        ASSERT_NE(read.GetAnalysisEngine(), nullptr);
        EXPECT_TRUE(read.IsDensityScale()) << "the engine's own layer holds density too";
    });

    const qel_Bytes groups = qel_WrittenBytes(ntigram);
    // The n-tigram's own layer is empty and offers nothing to cut, so 'Pdis' is the one shortened
    // here.
    EXPECT_EQ(vl_FindLayer(groups, "plnt").length, 0u);
    EXPECT_EQ(vl_FindLayer(groups, "Pdis").length, 12u);
    vl_ExpectShortLayersHandled(groups, "Pdis", [] { return std::make_unique<vl_CNtigram>(nullptr, nullptr, nullptr); },
                                [](qel_MStreamable& object, size_t) {
                                    auto& read = static_cast<vl_CNtigram&>(object);
                                    ASSERT_NE(read.GetAnalysisEngine(), nullptr);
                                    EXPECT_EQ(read.GetAnalysisEngine()->GetClassID(), qel_FourChar("annt"));
                                });
}

TEST_F(VlDistributionPlot, CountAxisLabelFollowsTheScale)
{
    // Covers: every scale with and without a named attribute, the n-tigram's density, and
    // the other roles falling back to the base label.
    auto source = OneCell({1, 2, 3});
    struct SRow {
        const char* name;
        int32_t scale; // -1: the n-tigram
        bool named;
        const char* label;
    };
    const SRow rows[] = {
        {"count named", vl_CHistogram::kCount, true, "Frequency of x"},
        {"count unnamed", vl_CHistogram::kCount, false, "Frequency"},
        {"density named", vl_CHistogram::kDensity, true, "Density of x"},
        {"density unnamed", vl_CHistogram::kDensity, false, "Density"},
        {"relative frequency", vl_CHistogram::kRelativeFrequency, true, "Relative Frequency of x"},
        {"relative frequency unnamed", vl_CHistogram::kRelativeFrequency, false, "Relative Frequency"},
        {"relative percentage", vl_CHistogram::kRelativePercentage, true, "Relative Percentage of x"},
        {"relative percentage unnamed", vl_CHistogram::kRelativePercentage, false, "Relative Percentage"},
        {"n-tigram named", -1, true, "Density of x"},
        {"n-tigram unnamed", -1, false, "Density"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Both plots are made anew for each row, so no scale or attribute is left over from the
        // row before; the row's scale picks the one used.
        vl_CHistogram shownHistogram(nullptr, nullptr, nullptr);
        vl_CNtigram shownNtigram(nullptr, nullptr, nullptr);
        vl_CDistributionPlot& plot = row.scale < 0 ? static_cast<vl_CDistributionPlot&>(shownNtigram)
                                                   : static_cast<vl_CDistributionPlot&>(shownHistogram);
        plot.AttachAnalysisEngine();
        // The n-tigram rows carry -1 and skip this: SetScale belongs to the histogram, and the
        // n-tigram's label is a density without it.
        if (row.scale >= 0)
            shownHistogram.SetScale(row.scale);
        // Placing the cases is what gives the plot an attribute named x; without it the label
        // drops "of x".
        if (row.named)
            Place(plot, *source);
        qel_CString text;
        plot.GetAxisLabel(1, text);
        EXPECT_EQ(std::string(text.c_str()), row.label);
        // The plain and the styled label come from two separate calls and must agree on the text.
        vl_SStyledLabel styled;
        plot.GetAxisLabelExpression(1, styled);
        EXPECT_EQ(std::string(styled.GetPlainText().c_str()), row.label);
        if (row.named) {
            // Run 0 is the wording before the name, such as "Frequency of ", and run 1 is the name
            // itself. The size is asserted first because run 1 is indexed next.
            ASSERT_GE(styled.runs.size(), 2u);
            EXPECT_EQ(std::string(styled.runs[1].text.c_str()), "x");
            EXPECT_TRUE(styled.runs[1].coloured) << "the name is coloured as an attribute";
            plot.GetAxisLabel(0, text);
            EXPECT_EQ(std::string(text.c_str()), "x");
        }
    }
}

TEST_F(VlDistributionPlot, StyledCountLabelShowsTheHeightAxisMultiplier)
{
    auto source = OneCell({1, 2, 3});
    Place(histogram, *source);
    // The multiplier belongs to the height axis, so the plot has to know the space before the
    // label is asked for.
    histogram.SetCoordinateSpace(&space);
    // An exponent of 3 stands for a factor of 10 to the power 3, hence "(thousands)".
    axes[1]->SetExponent(3);
    vl_SStyledLabel styled;
    histogram.GetAxisLabelExpression(1, styled);
    EXPECT_EQ(std::string(styled.GetPlainText().c_str()), "Frequency of x (thousands)");
    qel_CString plain;
    histogram.GetAxisLabel(1, plain);
    EXPECT_EQ(std::string(plain.c_str()), "Frequency of x") << "the plain text carries no multiplier";
}

TEST_F(VlDistributionPlot, OnlyTheValueAxisLockReachesTheEngine)
{
    // Both plots share one space, so a single lock on axis 0 has to reach both engines.
    histogram.SetCoordinateSpace(&space);
    ntigram.SetCoordinateSpace(&space);
    Lock(*axes[1], true);
    EXPECT_FALSE(FreqDist().IsValueAxisLocked()) << "the height axis";
    Lock(*axes[0], true);
    EXPECT_TRUE(FreqDist().IsValueAxisLocked());
    EXPECT_TRUE(Groups().IsValueAxisLocked());
    Lock(*axes[0], false);
    EXPECT_FALSE(FreqDist().IsValueAxisLocked());

    // A plot read from a document learns the lock when its formulas are rebound.
    Lock(*axes[0], true);
    vl_CHistogram read(nullptr, nullptr, nullptr);
    qel_ReadObject(read, qel_WrittenBytes(histogram));
    // Setting the space alone does not bring over a lock that was set earlier, since no notice is
    // sent at this point; RebindFormulas makes the plot look at the axis.
    read.SetCoordinateSpace(&space);
    auto& engine = static_cast<vl_CFreqDistAnalysisEngine&>(*read.GetAnalysisEngine());
    EXPECT_FALSE(engine.IsValueAxisLocked());
    read.RebindFormulas();
    EXPECT_TRUE(engine.IsValueAxisLocked());
}

TEST_F(VlDistributionPlot, RescaleChoosesBinsUnlessLockedOrEmpty)
{
    // No cases: the hand-set grid stays and the axis is not touched.
    auto none = OneCell({});
    vl_CHistogram empty(nullptr, nullptr, nullptr);
    empty.AttachAnalysisEngine();
    Place(empty, *none);
    empty.SetCoordinateSpace(&space);
    auto& emptyEngine = static_cast<vl_CFreqDistAnalysisEngine&>(*empty.GetAnalysisEngine());
    // A width of 3 and bounds of -5 ... 5 are set by hand so that any automatic choice would show
    // as a change.
    emptyEngine.SetBinWidth(3);
    axes[0]->SetBoundsSilently(-5, 5);
    empty.RescalePlot();
    empty.RescaleAxis(0, true, true);
    EXPECT_DOUBLE_EQ(emptyEngine.GetBinWidth(), 3);
    EXPECT_DOUBLE_EQ(axes[0]->GetLowerBound(), -5);
    EXPECT_DOUBLE_EQ(axes[0]->GetUpperBound(), 5);

    // Values 0 ... 20: a range of 20 takes width 2, one tenth of it.
    std::vector<double> values;
    for (int i = 0; i <= 20; ++i)
        values.push_back(i);
    auto cases = OneCell(values);
    Place(histogram, *cases);
    histogram.SetCoordinateSpace(&space);
    // 3 differs from the 2 that rescaling would choose, so an unchanged width shows that the lock
    // was respected.
    FreqDist().SetBinWidth(3);
    Lock(*axes[0], true);
    histogram.RescalePlot();
    EXPECT_DOUBLE_EQ(FreqDist().GetBinWidth(), 3) << "locked";
    Lock(*axes[0], false);
    histogram.RescalePlot();
    EXPECT_DOUBLE_EQ(FreqDist().GetBinWidth(), 2);
    double total = 0;
    // Every bin must be 2 wide, and the counts must add up to the 21 cases 0 ... 20, so the chosen
    // bins also take in the smallest and largest values.
    for (int32_t bin = 0; bin < FreqDist().GetBinCountSetting(); ++bin) {
        EXPECT_DOUBLE_EQ(histogram.GetBinEdge(0, bin, 2) - histogram.GetBinEdge(0, bin, 1), 2);
        total += histogram.GetBinCount(0, bin);
    }
    EXPECT_EQ(total, 21) << "every case in some bin";

    // The n-tigram goes back to five bins unless locked.
    Place(ntigram, *cases);
    ntigram.SetCoordinateSpace(&space);
    // ChangeBinCount takes a difference and not a count: 5 + 2 = 7 here, while 5 - 10 below would
    // be negative and is held at 1.
    ntigram.ChangeBinCount(2);
    EXPECT_EQ(Groups().GetGroupCount(), 7);
    Lock(*axes[0], true);
    ntigram.RescalePlot();
    EXPECT_EQ(Groups().GetGroupCount(), 7);
    Lock(*axes[0], false);
    ntigram.RescalePlot();
    EXPECT_EQ(Groups().GetGroupCount(), 5);
    ntigram.ChangeBinCount(-10);
    EXPECT_EQ(Groups().GetGroupCount(), 1) << "held at one bin";
}

TEST_F(VlDistributionPlot, BinCasesAreSelectedDeselectedAndToggled)
{
    // Histogram bins of width 1 on whole numbers: cases 0 and 1 share the bin of 1, case 2
    // is alone in the bin of 5.
    auto cases = OneCell({1, 1.5, 5});
    Place(histogram, *cases);
    // Alignment 0 with width 1 puts the edges on whole numbers: 1 and 1.5 fall between 1 and 2,
    // and 5 starts a bin four further on.
    FreqDist().SetBinAlignment(0);
    FreqDist().SetBinWidth(1);
    const int32_t one = BinOf(histogram, 1);
    const int32_t five = BinOf(histogram, 5);
    ASSERT_GE(one, 0);
    ASSERT_EQ(five, one + 4);
    // Starting from "*..", toggling the bin of cases 0 and 1 clears the first and selects the
    // second, which a plain select or deselect could not do.
    cases->source.SelectCases(0, true, 1);
    histogram.ToggleBinCases(0, one);
    EXPECT_EQ(Selected(cases->source), ".*.") << "each case of the bin flips";
    // Selecting a bin adds to the selection: case 1 stays selected beside case 2.
    histogram.SelectBinCases(0, five);
    EXPECT_EQ(Selected(cases->source), ".**");
    histogram.DeselectBinCases(0, one);
    EXPECT_EQ(Selected(cases->source), "..*");
    qel_CIndexSet collected;
    // Collecting goes by the bin and not by the selection: neither case 0 nor case 1 is selected
    // at this point, yet both are returned.
    histogram.CollectBinCases(0, one, collected);
    EXPECT_EQ(collected.GetCount(), 2);
    EXPECT_TRUE(collected.Contains(0) && collected.Contains(1));

    // N-tigram of two groups over four values: cases 0 and 1 start in group 0.
    auto four = OneCell({1, 2, 3, 4});
    Place(ntigram, *four);
    // Four values in two groups put cases 0 and 1 in group 0 and cases 2 and 3 in group 1.
    Groups().SetGroupCount(2);
    four->source.SelectCases(1, true, 1);
    ntigram.ToggleBinCases(0, 0);
    EXPECT_EQ(Selected(four->source), "*...");
    // As with the histogram, the earlier selection of case 0 survives when the cases of group 1
    // are added.
    ntigram.SelectBinCases(0, 1);
    EXPECT_EQ(Selected(four->source), "*.**");
    ntigram.DeselectBinCases(0, 0);
    EXPECT_EQ(Selected(four->source), "..**");
}

TEST_F(VlDistributionPlot, ScaleChangesAreAnnouncedOnce)
{
    vl_CNotificationRecorder recorder(&histogram, {"HSsc"});
    histogram.SetScale(vl_CHistogram::kRelativePercentage);
    // Setting the scale that is already in force must send nothing, so the log holds one entry
    // after two calls.
    histogram.SetScale(vl_CHistogram::kRelativePercentage);
    EXPECT_TRUE(histogram.IsRelativePercentageScale());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"HSsc"}));
    // After rebinding the plot still hears its engine, once.
    histogram.RebindFormulas();
    histogram.SetScale(vl_CHistogram::kCount);
    // One more change gives one more entry; a plot connected twice to its engine after rebinding
    // would have logged three.
    EXPECT_EQ(recorder.log.size(), 2u);
}

TEST_F(VlDistributionPlot, MenusOperandsAndReadiness)
{
    vl_CMenuItems menu;
    histogram.InstallMenuItems(menu);
    // The histogram adds a "Scale" item to the one it has in common with the n-tigram.
    EXPECT_EQ(menu.items, (std::vector<std::string>{"Lock Graph Background to Axes 9475", "Scale 9467"}));
    vl_CMenuItems groupMenu;
    ntigram.InstallMenuItems(groupMenu);
    EXPECT_EQ(groupMenu.items, (std::vector<std::string>{"Lock Graph Background to Axes 9475"}));

    vl_COperandList operands(false);
    // Handing the plot a list passes on its engine's operands: width and alignment for the
    // histogram, the group count for the n-tigram.
    histogram.SetOperandList(&operands);
    EXPECT_TRUE(operands.Contains(FreqDist().GetWidthOperand()));
    EXPECT_TRUE(operands.Contains(FreqDist().GetAlignmentOperand()));
    vl_COperandList groupOperands(false);
    ntigram.SetOperandList(&groupOperands);
    EXPECT_TRUE(groupOperands.Contains(Groups().GetGroupCountOperand()));

    auto cases = OneCell({1, 2});
    // Gives the engine its cases but no attribute, which is not enough; Place below supplies the
    // attribute as well and makes the plot ready.
    histogram.GetAnalysisEngine()->SetCaseDataNode(&cases->source);
    EXPECT_FALSE(histogram.IsReady()) << "no attribute";
    Place(histogram, *cases);
    EXPECT_TRUE(histogram.IsReady());
}

} // namespace
