// Axis views on their own: the strip an empty categorical axis wants, the drag zones along
// an axis, where labels turn, and the value-to-pixel mapping of a numeric axis.
#include "vl_CAxisView.h"

#include "ViewTestSupport.h"
#include "vl_CCellAxis.h"
#include "vl_CCellAxisView.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_GraphTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CMemoryPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }
};

class VlAxisView : public vl_CPlotTest {
protected:
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        mPrevious = qel_MPortFactory::Install(&mPorts);
    }
    void TearDown() override { qel_MPortFactory::Install(mPrevious); }

    CMemoryPortFactory mPorts;
    qel_MPortFactory* mPrevious = nullptr;
};

} // namespace

// Without categories a cell axis is one cell with an empty name: its labels still take 5
// pixels, so the strip is 12 pixels thick; no drag cursor for a single cell.
TEST_F(VlAxisView, EmptyCategoricalStripIsTwelvePixels)
{
    vl_CCellAxis axis(0);
    for (int32_t orientation : {vl_CAxisView::kHorizontal, vl_CAxisView::kVertical}) {
        SCOPED_TRACE(orientation);
        vl_CCellAxisView view(nullptr, qel_CRect(0, 0, 100, 30), nullptr, 0, &axis, orientation);
        view.SetOrientation(orientation);
        EXPECT_DOUBLE_EQ(view.CalcThickness(), 12.0);
        EXPECT_EQ(view.GetCellCount(), 1);
        EXPECT_FALSE(view.AdjustCursor(qel_CPoint(5, 5)));
    }
}

// Thirds along the axis: on a horizontal axis low, middle, high from the left; on a
// vertical one from the bottom (its mirror); 0 at and past the far edge.
TEST_F(VlAxisView, DragZonesAreThirdsAlongTheAxis)
{
    vl_CCellAxis axis(0);
    vl_CCellAxisView horizontal(nullptr, qel_CRect(0, 0, 90, 20), nullptr, 0, &axis, vl_CAxisView::kHorizontal);
    vl_CCellAxisView vertical(nullptr, qel_CRect(0, 0, 20, 90), nullptr, 1, &axis, vl_CAxisView::kVertical);
    struct SRow {
        double along;
        int32_t horizontalZone;
        int32_t verticalZone;
    };
    const SRow rows[] = {{0, 1, 3},  {29.9, 1, 3}, {30, 2, 2}, {59.9, 2, 2},
                         {60, 3, 1}, {89.9, 3, 1}, {90, 0, 0}, {120, 0, 0}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.along);
        EXPECT_EQ(horizontal.GetDragZone(qel_CPoint(row.along, 5)), row.horizontalZone);
        EXPECT_EQ(vertical.GetDragZone(qel_CPoint(5, row.along)), row.verticalZone);
    }
}

// Labels across a horizontal axis turn only when crowded; on a vertical axis they run
// along it unless one is too long for its cell.
TEST_F(VlAxisView, LabelsTurnWhenTheyDoNotFit)
{
    using V = vl_CCellAxisView;
    struct SRow {
        int32_t orientation;
        bool crowded, centred;
        int32_t rotation, horizontal, vertical;
    };
    const SRow rows[] = {
        {V::kHorizontal, false, true, 0, 2, 0},  {V::kHorizontal, false, false, 0, 0, 0},
        {V::kHorizontal, true, true, 2, 1, 48},  {V::kHorizontal, true, false, 2, 1, 0},
        {V::kVertical, false, true, 2, 2, 16},   {V::kVertical, false, false, 2, 0, 16},
        {V::kVertical, true, true, 0, 1, 48},    {V::kVertical, true, false, 0, 1, 16},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.orientation) + (row.crowded ? " crowded" : "") + (row.centred ? " centred" : ""));
        const V::SLabelLayout layout = V::GetLabelLayout(row.orientation, row.crowded, row.centred);
        EXPECT_EQ(layout.rotation, row.rotation);
        EXPECT_EQ(layout.horizontal, row.horizontal);
        EXPECT_EQ(layout.vertical, row.vertical);
    }
}

// A numeric axis maps its bounds onto the pixel range both ways, upwards on a vertical
// axis, mirrored when reversed, and NaN for values that are not finite.
TEST_F(VlAxisView, NumericAxisMapsValuesToPixels)
{
    vl_CCellLinearAxis axis(0);
    axis.SetBoundsSilently(0, 10);
    // A new axis grows in from nothing; shown at its full size here.
    axis.SetScaleFactor(1.0, false);
    vl_CCellLinearAxisView horizontal(nullptr, qel_CRect(0, 0, 220, 30), nullptr, 0, &axis, vl_CAxisView::kHorizontal);
    horizontal.SetPixelRange(20, 220);
    EXPECT_DOUBLE_EQ(horizontal.ValueToPixel(0), 0);
    EXPECT_DOUBLE_EQ(horizontal.ValueToPixel(10), 200);
    EXPECT_DOUBLE_EQ(horizontal.ValueToPixel(2.5), 50);
    EXPECT_DOUBLE_EQ(horizontal.PixelToValue(50), 2.5);
    EXPECT_TRUE(std::isnan(horizontal.ValueToPixel(NAN)));

    vl_CCellLinearAxisView vertical(nullptr, qel_CRect(0, 0, 30, 200), nullptr, 1, &axis, vl_CAxisView::kVertical);
    vertical.SetPixelRange(200, 0);
    EXPECT_DOUBLE_EQ(vertical.ValueToPixel(0), 200);
    EXPECT_DOUBLE_EQ(vertical.ValueToPixel(10), 0);
    EXPECT_DOUBLE_EQ(vertical.PixelToValue(150), 2.5);
    EXPECT_EQ(vertical.GetCellBoundsPixels(0), std::make_pair(200.0, 0.0));
}
