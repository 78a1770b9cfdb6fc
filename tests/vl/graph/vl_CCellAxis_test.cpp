/*
 * Checks the cell axis and two relatives, the null axis and the proportional axis. Cells mirror
 * the categories of a nominal engine that the axis listens to but does not own, so the tests hold
 * engines in a unique_ptr and destroy them while the axis lives on. A notification recorder logs
 * chosen codes, which shows both that a change is announced and that a repeated setting may stay
 * silent. The stored cell layer and the limits of the proportional scale are covered as well.
 */
#include "vl_CCellAxis.h"

#include "qel_ObjectTestSupport.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CNullAxis.h"
#include "vl_CProportionalAxis.h"
#include "vl_ChainTestSupport.h"
#include "vl_NotificationRecorder.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class VlCellAxis : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test, so both registrations must put up with being called repeatedly in
        // one process.
        vl_RegisterEngineClasses();
        vl_RegisterGraphClasses();
    }
};

// "position:name:count" for each cell.
class CCellNames : public vl_UNominal::CDoToEachCategoryFunc {
public:
    void operator()(int32_t position, const vl_SNominalCategory& category, int32_t count,
                    int32_t /*selectedCount*/) override
    {
        cells.push_back(std::to_string(position) + ":" + category.name + ":" + std::to_string(count));
    }
    std::vector<std::string> cells;
};

TEST_F(VlCellAxis, WithoutAnEngineThereIsOneEmptyCell)
{
    vl_CCellAxis axis(0);
    EXPECT_EQ(axis.GetCellCount(), 1);
    EXPECT_EQ(axis.GetLastCellIndex(), 0);
    EXPECT_FALSE(axis.HasCategories());
    EXPECT_EQ(axis.GetSubCellCount(), 1);
    EXPECT_FALSE(axis.HasSubCells());
    CCellNames names;
    axis.DoToEachCell(names);
    EXPECT_EQ(names.cells, (std::vector<std::string>{"0::0"}));
    // The old text shows that the call clears the name when there is no engine, and does not
    // merely leave it alone.
    qel_CString name = "stale";
    axis.GetCellAttributeName(name);
    EXPECT_EQ(name, "");
}

TEST_F(VlCellAxis, CellsFollowTheEngineUntilItIsDestroyed)
{
    vl_CTestSource source({3, 1, 3, 2});
    auto engine = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
    engine->SetCaseDataNode(&source);
    engine->SetAttribute(source.x);
    vl_CCellAxis axis(1);
    axis.SetNominalEngine(engine.get());
    axis.SetNominalEngine(engine.get());
    EXPECT_EQ(axis.GetListenCount(engine.get()), 3) << "registered once for its three codes";
    EXPECT_EQ(axis.GetCellCount(), 3);
    EXPECT_EQ(axis.GetLastCellIndex(), 2);
    CCellNames names;
    axis.DoToEachCell(names);
    // Categories come in value order, not case order: the values 3, 1, 3, 2 give 1 and 2 once and
    // 3 twice.
    EXPECT_EQ(names.cells, (std::vector<std::string>{"0:1:1", "1:2:1", "2:3:2"}));
    qel_CString name;
    axis.GetCellAttributeName(name);
    EXPECT_EQ(name, "x");

    vl_CNotificationRecorder recorder(&axis, {"AXch"});
    // Afterwards category 3, which was last, stands first with its count of 2.
    axis.MoveCell(0, 2);
    EXPECT_FALSE(recorder.log.empty()) << "an order change of the engine redraws the axis";
    names.cells.clear();
    axis.DoToEachCell(names);
    EXPECT_EQ(names.cells.front(), "0:3:2");

    recorder.Clear();
    // Destroying the engine must make the axis drop its pointer. It falls back to the single cell
    // of an axis without an engine and announces that once.
    engine.reset();
    EXPECT_EQ(axis.GetNominalEngine(), nullptr);
    EXPECT_EQ(axis.GetCellCount(), 1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"AXch"}));
}

TEST_F(VlCellAxis, DisplayOptionsResetAndAnnounce)
{
    vl_CCellAxis axis(0);
    vl_CNotificationRecorder recorder(&axis, {"AXch"});
    axis.SetCellTickOption(false);
    axis.SetCellLabelOption(false);
    axis.SetCellGroupOption(true);
    axis.SetCellGroupOption(true);
    EXPECT_EQ(recorder.log.size(), 4u) << "each set announces, changed or not";
    axis.SetCustomLabelFlag(true);
    // The reset brings back more than the three cell options: the custom label flag goes too.
    axis.ResetDisplayState();
    EXPECT_TRUE(axis.GetCellTickOption());
    EXPECT_TRUE(axis.GetCellLabelOption());
    EXPECT_FALSE(axis.GetCellGroupOption());
    EXPECT_FALSE(axis.HasCustomLabel());
}

TEST_F(VlCellAxis, CustomLabelsWinOverDefaults)
{
    vl_CNullAxis axis(0);
    axis.SetDefaultLabel("Height");
    EXPECT_EQ(axis.GetLabelText(), "Height");
    // The flag alone protects the label in use, here "Height", from the next default.
    axis.SetCustomLabelFlag(true);
    axis.SetDefaultLabel("Weight");
    EXPECT_EQ(axis.GetLabelText(), "Height");
}

TEST_F(VlCellAxis, AxisIndexAndFlagsAnnounceChangesOnly)
{
    vl_CCellAxis axis(0);
    // The formatter adds the axis index where the notification carries one. Of the four codes only
    // avmc does, so it appears as "avmc 2", with the index set just before. Index 0 is the one the
    // axis was made with, so setting it logs nothing.
    vl_CNotificationRecorder recorder(&axis, {"AXpc", "ALkC", "ALSC", "avmc"},
                                      [](const qel_CNotification& n) {
                                          const auto* axisNote = dynamic_cast<const vl_CAxis::CAxisNotification*>(&n);
                                          return axisNote ? " " + std::to_string(axisNote->GetAxisIndex()) : "";
                                      });
    axis.SetAxisIndex(0);
    axis.SetAxisIndex(2);
    axis.SetLinked(true);
    axis.SetLinked(true);
    axis.SetLinkSelected(true);
    axis.SetExponent(3);
    axis.SetExponent(3);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"AXpc", "ALkC", "ALSC", "avmc 2"}));
}

TEST_F(VlCellAxis, GrowthEndsAtFullSize)
{
    vl_CCellAxis axis(0);
    vl_CNotificationRecorder recorder(&axis, {"GRne"});
    // A new axis starts at scale factor 0 and announces each of 11 steps until it reaches 1; the
    // second call finds it there and sends nothing.
    axis.AnimateGrowth();
    EXPECT_DOUBLE_EQ(axis.GetScaleFactor(), 1.0);
    EXPECT_EQ(recorder.log.size(), 11u);
    axis.AnimateGrowth();
    EXPECT_EQ(recorder.log.size(), 11u) << "a grown axis does not grow again";
}

TEST_F(VlCellAxis, CellLayerSkipsStoredValues)
{
    // A count of 2 and two values to skip, then the layer ends.
    const qel_Bytes bytes = qel_HexBytes("0000 0001 'axcd' 000C 00000002 00000007 00000008");
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CCellAxis axis(-1);
        // The count and two values take 12 bytes, the 000C of the layer table. Comparing the
        // return value with the full size shows that the skipped values were consumed too.
        EXPECT_EQ(qel_ReadObject(axis, bytes, variant), static_cast<int32_t>(bytes.size()));
    }
    vl_CCellAxis axis(1);
    // Writing puts a count of 0 in the cell layer, which is why its length is 0004. The 20 bytes
    // (0014) of the AXIS layer before it hold the index 1.
    EXPECT_EQ(qel_WrittenBytes(axis), qel_HexBytes("0000 0002 'AXIS' 0014 'axcd' 0004"
                                                   "00 00 0000000000000000 00000001 00 00 00000000"
                                                   "00000000"));
}

TEST_F(VlCellAxis, ProportionalAxisStaysWithinTheFullScale)
{
    vl_CProportionalAxis axis(1);
    EXPECT_EQ(axis.GetAxisKind(), kAxisKindProportional);
    EXPECT_TRUE(axis.IsPercent());
    // Data with a > b stand for no data: 0 ... 100 before padding.
    axis.SetBounds(5, 1, true, false);
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), 0);
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), 105);
    // Moves the shown range from 0 ... 105 down to -20 ... 85; the lower end is then held at 0
    // while the upper end stays at 85.
    axis.Shift(-20);
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), 0) << "a natural lower bound below 0 is raised to 0";
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), 85);
    // Ten times the upper bound of 85 would be 850, so the cap at 105 decides.
    axis.ScaleAbout(0, 10);
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), 105) << "at most 105 % however far it is dragged";

    // In counts mode the full scale is the grand total; without an engine it is 0.
    axis.SetPercent(false);
    EXPECT_DOUBLE_EQ(axis.GetFullScale(), 0);
    axis.ResetDisplayState();
    EXPECT_TRUE(axis.IsPercent());
    EXPECT_TRUE(std::isnan(axis.GetTotalValue()));
}

TEST_F(VlCellAxis, ProportionalAxisForgetsItsEngine)
{
    vl_CTestSource source({1, 2, 2});
    auto engine = std::make_unique<vl_CBreakdownAnalysisEngine>(nullptr);
    engine->SetCaseDataNode(&source);
    vl_CProportionalAxis axis(1);
    axis.SetBreakdownEngine(engine.get());
    EXPECT_EQ(axis.GetProportionEngine(), engine.get());
    EXPECT_EQ(axis.GetBreakdownEngine(), nullptr) << "the sub-cell queries see no breakdown";
    axis.SetPercent(false);
    // In counts mode the full scale comes from the engine, so both sides are asked at the same
    // moment, before the engine is destroyed.
    EXPECT_DOUBLE_EQ(axis.GetFullScale(), engine->GetGrandTotal());
    engine.reset();
    EXPECT_EQ(axis.GetProportionEngine(), nullptr);
}

} // namespace
