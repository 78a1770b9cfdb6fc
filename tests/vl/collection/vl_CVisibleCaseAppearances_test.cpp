// The drawn cases of a collection box: drawing order and colours (pixel-checked), hit
// tests, and the bookkeeping of records and redraw areas as cases are inserted, removed,
// changed and selected.
#include "vl_CVisibleCaseAppearances.h"

#include "ViewTestSupport.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CIndexSet.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CStdColors.h"
#include "qel_IconTestSupport.h"
#include "qel_PixelTestSupport.h"
#include "qel_CShape.h"
#include "qel_UServices.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CIconPtrHandler.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);
const qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);
const qel_CColor kBlue = qel_CColor::From8Bit(0, 0, 255);

class CMemoryPorts : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t /*depth*/) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};

struct CKnownIcons : CInstalledIconSource {
    CKnownIcons() { source.known = {{381, 0xFFD700}}; }
};

qel_CIcon SolidIcon(uint32_t argb, int32_t id)
{
    return qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(argb), id, 1);
}

std::vector<int32_t> LiveIndices(const vl_CVisibleCaseAppearances& cache)
{
    std::vector<int32_t> indices;
    for (const vl_CCaseAppearance& record : cache.GetLive())
        indices.push_back(record.GetCaseIndex());
    return indices;
}

// Ten cases on the grid: (32, 24) to (256, 24), then (32, 68) to (256, 68), each a 16-pixel
// icon with a caption, drawn into a 320 by 120 box.
class VlVisibleCaseAppearances : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        vl_CIconPtrHandler::Register();
        texts.emplace(std::initializer_list<int16_t>{519, 577});
        collection.InsertCases(0, 10, 0);
        appearances.PlaceNewCases(0, 10, qel_CPoint(kNaN, kNaN));
        Target().EraseAll(kWhite);
    }
    qel_CGraphicsPort& Target() { return target.GetPort(); }

    CMemoryPorts ports;
    CKnownIcons icons;
    std::optional<vl_CStringListsScope> texts;
    vl_CCollection collection;
    vl_CCollectionAppearances appearances{collection};
    vl_CVisibleCaseAppearances cache{collection, nullptr, appearances};
    qel_COffscreenBitmap target{qel_CRect(0, 0, 320, 120), 32};
    qel_CDeviceBitmapCanvas canvas{target};
    qel_CGraphicsContext context{canvas};
    const qel_CRect box{0, 0, 320, 120};
};

TEST_F(VlVisibleCaseAppearances, LaterCasesDrawOnTopAndAreTheOnesHit)
{
    appearances.SetIcon(0, SolidIcon(0xFFFF0000, 65537));
    appearances.SetIcon(1, SolidIcon(0xFF0000FF, 65538));
    appearances.SetOrigin(1, qel_CPoint(40, 24));
    cache.DrawCasesIn(context, box);

    // Case 0's icon covers 24..40 x 16..32, case 1's 32..48: blue wins where they overlap.
    EXPECT_EQ(Target().GetPixel(26, 20), kRed);
    EXPECT_EQ(Target().GetPixel(35, 20), kBlue);
    EXPECT_EQ(Target().GetPixel(46, 20), kBlue);
    EXPECT_EQ(BoundsWhere(Target(), [](const qel_CColor& c) { return c == kRed; }), PixelRect(24, 16, 32, 32));

    EXPECT_EQ(cache.CaseAt(context, qel_CPoint(26, 20)), 0);
    EXPECT_EQ(cache.CaseAt(context, qel_CPoint(35, 20)), 1);
    EXPECT_EQ(cache.CaseAt(context, qel_CPoint(10, 100)), -1);
}

TEST_F(VlVisibleCaseAppearances, SelectedCaseDrawsOnTheHighlight)
{
    collection.SelectCases(2, true, 1);
    cache.DrawCasesIn(context, box);
    // Case 2's icon covers 136..152 x 16..32; the highlight fills 2 more on every side of the
    // case's whole shape.
    const qel_CColor hilite = GetColorScheme().GetHiliteColor();
    EXPECT_EQ(Target().GetPixel(134, 14), hilite);
    EXPECT_EQ(Target().GetPixel(78, 14), kWhite) << "case 1 is not selected";
    EXPECT_TRUE(cache.GetLive().at(2).IsSelected());
    EXPECT_FALSE(cache.GetLive().at(1).IsSelected());
}

// The same surface, as a printer's page.
class CPrintedCanvas : public qel_CDeviceBitmapCanvas {
public:
    using qel_CDeviceBitmapCanvas::qel_CDeviceBitmapCanvas;
    bool IsPrinting() const override { return true; }
};

TEST_F(VlVisibleCaseAppearances, PrintingDrawsNoHighlight)
{
    collection.SelectCases(2, true, 1);
    CPrintedCanvas page(target);
    qel_CGraphicsContext printing(page);
    cache.DrawCasesIn(printing, box);
    const qel_CColor hilite = GetColorScheme().GetHiliteColor();
    EXPECT_EQ(BoundsWhere(Target(), [&](const qel_CColor& c) { return c == hilite; }), PixelRect(0, 0, 0, 0));
    EXPECT_TRUE(cache.GetLive().at(2).IsSelected());
}

TEST_F(VlVisibleCaseAppearances, OnlyCasesInTheVisibleRectangleGetRecords)
{
    cache.DrawCasesIn(context, qel_CRect(0, 0, 120, 40));
    EXPECT_EQ(LiveIndices(cache), (std::vector<int32_t>{0, 1}));
    cache.DrawCasesIn(context, box);
    EXPECT_EQ(LiveIndices(cache), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Far away: every record is dropped.
    cache.SetVisibleRect(qel_CRect(1000, 1000, 1100, 1100));
    EXPECT_TRUE(cache.GetLive().empty());
}

TEST_F(VlVisibleCaseAppearances, RemovingCasesRenumbersAndDirtiesTheirAreas)
{
    cache.DrawCasesIn(context, box);
    qel_CRect removedArea;
    for (int32_t i = 3; i <= 5; ++i)
        removedArea.Union(cache.GetLive().at(static_cast<size_t>(i)).GetBounds());
    collection.RemoveCases(3, 3);
    cache.RemoveCases(3, 3);
    EXPECT_EQ(LiveIndices(cache), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(cache.GetDirtyCount(), 3u);
    qel_CRect dirty;
    cache.GetDirtyBounds(dirty);
    EXPECT_EQ(dirty.left, removedArea.left);
    EXPECT_EQ(dirty.right, removedArea.right);
    EXPECT_EQ(dirty.top, removedArea.top);
    cache.ClearDirty();
    cache.GetDirtyBounds(dirty);
    EXPECT_TRUE(dirty.IsEmpty());
}

TEST_F(VlVisibleCaseAppearances, SelectingACaseOutOfViewChangesNothing)
{
    cache.DrawCasesIn(context, qel_CRect(0, 0, 120, 40));
    collection.SelectCases(9, true, 1);
    cache.UpdateSelection(9, 1);
    EXPECT_EQ(cache.GetDirtyCount(), 0u);
    EXPECT_EQ(LiveIndices(cache), (std::vector<int32_t>{0, 1}));
    collection.SelectCases(1, true, 1);
    cache.UpdateSelection(0, 2);
    EXPECT_EQ(cache.GetDirtyCount(), 1u);
}

TEST_F(VlVisibleCaseAppearances, InsertedCasesInViewBecomeRecordsAndDirty)
{
    cache.DrawCasesIn(context, box);
    cache.ClearDirty();
    // Two cases at the front: the old ones move up by two.
    collection.InsertCases(0, 2, 0);
    appearances.PlaceNewCases(0, 2, qel_CPoint(kNaN, kNaN));
    appearances.SetOrigin(0, qel_CPoint(300, 100));
    appearances.SetOrigin(1, qel_CPoint(900, 900));
    cache.InsertCases(0, 2);
    const std::vector<int32_t> live = LiveIndices(cache);
    ASSERT_EQ(live.size(), 11u);
    EXPECT_EQ(live.front(), 0);
    EXPECT_EQ(live.at(1), 2) << "case 1 lies outside the box";
    EXPECT_EQ(live.back(), 11);
    EXPECT_EQ(cache.GetDirtyCount(), 1u);
}

// While the box shows nothing (not drawn yet, or scrolled to an empty rectangle), cases
// that come or change get no record; a record kept from before goes, with its area dirty;
// the box's first drawing then finds every case in view.
TEST_F(VlVisibleCaseAppearances, NothingShownKeepsNoRecordsUntilDrawn)
{
    collection.InsertCases(10, 2, 0);
    appearances.PlaceNewCases(10, 2, qel_CPoint(kNaN, kNaN));
    cache.InsertCases(10, 2);
    cache.UpdateCases(0, 12);
    EXPECT_TRUE(cache.GetLive().empty());
    EXPECT_EQ(cache.GetDirtyCount(), 0u);

    cache.DrawCasesIn(context, box);
    EXPECT_EQ(cache.GetLive().size(), 12u);
    cache.ClearDirty();
    // An empty rectangle at the origin: the cases within the keep margin stay built.
    cache.SetVisibleRect(qel_CRect());
    ASSERT_EQ(LiveIndices(cache), (std::vector<int32_t>{0}));
    appearances.SetOrigin(1, qel_CPoint(40, 30));
    cache.UpdateCases(0, 12);
    EXPECT_TRUE(cache.GetLive().empty());
    EXPECT_EQ(cache.GetDirtyCount(), 1u) << "case 0's area is redrawn";
    cache.ClearDirty();
    cache.DrawCasesIn(context, box);
    EXPECT_EQ(LiveIndices(cache), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(VlVisibleCaseAppearances, MovingACaseDirtiesItsOldAndNewAreas)
{
    cache.DrawCasesIn(context, box);
    cache.ClearDirty();
    appearances.SetOrigin(0, qel_CPoint(200, 100));
    cache.UpdateCase(0);
    qel_CRect dirty;
    cache.GetDirtyBounds(dirty);
    EXPECT_LE(dirty.left, 32 - 8 - 2);
    EXPECT_GE(dirty.right, 200 + 8 + 2);
    EXPECT_LE(dirty.top, 24 - 8 - 2);
    // Moved out of view: its record goes.
    appearances.SetOrigin(0, qel_CPoint(2000, 2000));
    cache.UpdateCase(0);
    EXPECT_EQ(LiveIndices(cache).front(), 1);
}

TEST(VlVisibleCaseAppearancesImage, ImageRectGrowsLeftTopAndBottomAndKeepsTheOrigin)
{
    // Content bounds and the image rectangle: inside the positive quarter, past the left
    // edge, above the top, and wholly negative.
    struct SRow {
        const char* name;
        qel_CRect content;
        std::vector<double> image;
    };
    const SRow rows[] = {
        {"icons from x 40 to 200, y 30 to 120", qel_CRect(40, 30, 200, 120), {0, 0, 200, 136}},
        {"an icon at x 5", qel_CRect(5, 30, 200, 120), {-11, 0, 200, 136}},
        {"above the top", qel_CRect(40, -4, 80, 10), {0, -20, 80, 26}},
        {"all negative", qel_CRect(-100, -90, -50, -40), {-116, -106, 0, 0}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CRect image = vl_CVisibleCaseAppearances::ImageRectFor(row.content);
        EXPECT_EQ((std::vector<double>{image.left, image.top, image.right, image.bottom}), row.image);
    }
}

TEST_F(VlVisibleCaseAppearances, ImageRectCoversEveryCase)
{
    // Ten cases: icons from (24, 16) to (264, 76), captions under the second row.
    qel_CRect content;
    cache.GetContentBounds(content);
    const qel_CRect image = cache.GetImageRect();
    EXPECT_EQ(image.left, 0);
    EXPECT_EQ(image.top, 0);
    EXPECT_EQ(image.right, content.right);
    EXPECT_EQ(image.bottom, content.bottom + 16);
    EXPECT_GE(content.right, 264);
}

TEST_F(VlVisibleCaseAppearances, CaptionOffsetMovesTheBoundsButNotTheText)
{
    // Case 0 at (32, 24): a 16-pixel icon, the caption "a case" (6 characters of 6 pixels)
    // offset by (0, 8). Moving the offset to (40, 40) moves the bounds only.
    const qel_CRect drawnBefore = appearances.MakeShape(0)->GetBounds();
    appearances.SetCaptionOffset(0, qel_CPoint(40, 40));
    qel_CRect bounds;
    appearances.GetBounds(0, bounds);
    EXPECT_EQ(bounds.right, 32 + 40 + 36);
    const qel_CRect drawnAfter = appearances.MakeShape(0)->GetBounds();
    EXPECT_EQ(drawnAfter.left, drawnBefore.left);
    EXPECT_EQ(drawnAfter.right, drawnBefore.right);
    EXPECT_EQ(drawnAfter.bottom, drawnBefore.bottom);
}

TEST(VlCaseAppearance, ColourFollowsSelectionAndFilter)
{
    // Every combination of the two flags: selection wins over the filter.
    const qel_CStdColors& scheme = GetColorScheme();
    const qel_CColor contrast = PickContrastColor(scheme, GetSchemeColor3(scheme));
    struct SRow {
        bool selected;
        bool enabled;
        qel_CColor colour;
    };
    const SRow rows[] = {
        {false, true, GetSchemeColor3(scheme)},
        {false, false, qel_CColor::From8Bit(160, 160, 164)},
        {true, true, contrast},
        {true, false, contrast},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.selected) + std::to_string(row.enabled));
        vl_CCaseAppearance record;
        record.SetSelected(row.selected);
        record.SetEnabled(row.enabled);
        EXPECT_EQ(record.GetColor(), row.colour);
        EXPECT_EQ(record.GetCaseIndex(), -1);
    }
}

TEST(VlVisibleCaseAppearancesEmpty, NoCasesDrawNothing)
{
    vl_RegisterEngineClasses();
    CMemoryPorts ports;
    vl_CCollection collection;
    vl_CCollectionAppearances appearances(collection);
    vl_CVisibleCaseAppearances cache(collection, nullptr, appearances);
    qel_COffscreenBitmap target(qel_CRect(0, 0, 20, 20), 32);
    target.GetPort().EraseAll(kWhite);
    qel_CDeviceBitmapCanvas canvas(target);
    qel_CGraphicsContext context(canvas);
    cache.DrawCasesIn(context, qel_CRect(0, 0, 20, 20));
    EXPECT_EQ(InkBounds(target.GetPort()), PixelRect(0, 0, 0, 0));
    qel_CRect content(1, 1, 2, 2);
    cache.GetContentBounds(content);
    EXPECT_TRUE(content.IsEmpty());
    EXPECT_EQ(content.left, 0);
    EXPECT_EQ(content.right, 0);
}

} // namespace
