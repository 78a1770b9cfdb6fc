/*
 * Tests a dot plot whose second axis is an index running from 1 to the number of values in the
 * largest cell, while the first axis keeps the range of the values. The fixture attaches the
 * analysis engine before a test places its cases. Labels, axis kinds and the written stream are
 * checked as well, and the stream is read back in each variant.
 */
#include "vl_COrderedDotPlot.h"

#include "vl_CAttributePlacement.h"
#include "vl_CAxis.h"
#include "vl_GraphTestSupport.h"
#include "vl_PlotLayerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class VlOrderedDotPlot : public vl_CPlotTest {
protected:
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        plot.AttachAnalysisEngine();
    }
    vl_COrderedDotPlot plot{nullptr, nullptr, nullptr};
};

TEST_F(VlOrderedDotPlot, IndexAxisRunsToTheLargestCell)
{
    // Covers: the largest of two cells, a single cell, no cases.
    struct SRow {
        const char* name;
        std::vector<double> x;
        std::vector<std::string> g;
        double high;
    };
    // In the first row b holds the second and sixth values, which leaves 7 of the 9 to a. With no
    // cases the high end is 0, below the low end of 1.
    const SRow rows[] = {
        {"largest of two", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {"a", "b", "a", "a", "a", "b", "a", "a", "a"}, 7},
        {"one cell", {5, 4, 3}, {"a", "a", "a"}, 3},
        {"no cases", {}, {}, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_COrderedDotPlot shown(nullptr, nullptr, nullptr);
        shown.AttachAnalysisEngine();
        vl_CPlotCases cases(row.x, row.g);
        cases.Place(shown);
        // No row expects 9, so a range left untouched would fail. It is also the count of all
        // cases in the first row, which must not be taken for the largest cell.
        double low = 9, high = 9;
        shown.GetValueRange(1, low, high);
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, row.high);
    }
    vl_CPlotCases cases({4, 1, 9}, {"a", "b", "a"});
    cases.Place(plot);
    double low = 0, high = 0;
    plot.GetValueRange(0, low, high);
    EXPECT_EQ(low, 1) << "the values as the dot plot has them";
    EXPECT_EQ(high, 9);
}

TEST_F(VlOrderedDotPlot, IndexLabelNumericAxesAndEmptyLayer)
{
    vl_CPlotCases cases({1, 2}, {"a", "b"});
    cases.Place(plot);
    qel_CString text;
    plot.GetAxisLabel(1, text);
    EXPECT_EQ(std::string(text.c_str()), "Index") << "whatever the attributes";
    vl_SStyledLabel styled;
    plot.GetAxisLabelExpression(1, styled);
    EXPECT_EQ(std::string(styled.GetPlainText().c_str()), "Index");
    plot.GetAxisLabel(0, text);
    EXPECT_EQ(std::string(text.c_str()), "x");

    vl_CCoordinateSpaceDescrip description;
    plot.DescribeCoordinateSpace(vl_CAttributePlacement(), description);
    EXPECT_EQ(description.GetKind(0), kAxisKindCellLinear);
    EXPECT_EQ(description.GetKind(1), kAxisKindCellLinear);
    EXPECT_EQ(plot.GetCompanionPlotKind(), qel_FourChar("plds"));
    EXPECT_EQ(plot.GetAnalysisEngine()->GetClassID(), qel_FourChar("anuv"));

    const qel_Bytes bytes = qel_WrittenBytes(plot);
    const qel_Bytes table = qel_HexBytes("0000 0004 'Ptop'");
    ASSERT_TRUE(std::equal(table.begin(), table.end(), bytes.begin()));
    // Each entry is a four-byte code and two more bytes. The first code ends at byte 8 and its two
    // bytes are not compared, so the next entry starts at 10.
    const qel_Bytes entries = qel_HexBytes("'Pcel' 0000 'Pdot' 0000 'plod' 0000");
    EXPECT_TRUE(std::equal(entries.begin(), entries.end(), bytes.begin() + 10));
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        const std::unique_ptr<vl_CPlot> read = vl_COrderedDotPlot::Create(nullptr);
        // The count returned must equal the size, which shows that the read used up the whole
        // stream.
        EXPECT_EQ(qel_ReadObject(*read, bytes, variant), static_cast<int32_t>(bytes.size()));
        ASSERT_NE(read->GetAnalysisEngine(), nullptr);
        EXPECT_EQ(read->GetAnalysisEngine()->GetClassID(), qel_FourChar("anuv"));
    }
}

} // namespace
