/*
 * Checks icons, and the shape that places an icon on a drawing, against a source and art made for
 * testing. Copies of an icon share one representation, which leads to the platform art; weak
 * pointers and the source's load counts show when art is given up or loaded again. The shape takes
 * its size from the icon when its own is not finite, and counts a hit only on the icon's opaque
 * pixels.
 */
#include "qel_CIcon.h"

#include "qel_ExpectThrow.h"
#include "qel_CIconShape.h"
#include "qel_Exceptions.h"
#include "qel_IconTestSupport.h"
#include "qel_ShapeTestSupport.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class QelIcon : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only these two ids are added; the missing-icon test relies on 999 being unknown. Each
        // test gets a new fixture, so load counts start afresh.
        mIcons.source.known[381] = 0xFF0000;
        mIcons.source.known[1793] = 0x0000FF;
    }

    CInstalledIconSource mIcons;
};

using QelIconShape = CShapeGeometryTest;

} // namespace

TEST(QelIconSize, PixelSizeFollowsTheSizeClass)
{
    struct SRow {
        int32_t sizeClass;
        int32_t pixels;
    };
    // Classes 3, 7 and -1 have no size of their own and fall back to 32, the size of class 0.
    const SRow rows[] = {{0, 32}, {1, 16}, {2, 48}, {3, 32}, {7, 32}, {-1, 32}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.sizeClass);
        EXPECT_EQ(qel_CIcon::PixelSizeForType(row.sizeClass), row.pixels);
        // Null art is enough here, because the size follows from the class alone.
        const qel_CIcon icon = qel_CIcon::FromPlatformIcon(nullptr, 5, row.sizeClass);
        EXPECT_EQ(icon.GetPixelSize(), row.pixels);
        EXPECT_DOUBLE_EQ(icon.GetSizePoint().y, row.pixels);
    }
}

TEST_F(QelIcon, EmptyIconHasNoArt)
{
    const qel_CIcon icon;
    EXPECT_FALSE(icon.HasIcon());
    EXPECT_EQ(icon.GetResourceID(), 0);
    EXPECT_EQ(icon.GetSizeClass(), 0);
    EXPECT_FALSE(icon.HasArchivalBuffers());
    EXPECT_EQ(icon.GetArchivalData(), nullptr);
}

// Copies share one representation; the art is given up once, with the last copy.
TEST_F(QelIcon, CopiesShareTheArtUntilTheLastIsGone)
{
    // A weak pointer watches the art without holding it, so the test itself does not keep it
    // alive.
    std::weak_ptr<const qel_MPlatformIcon> art;
    auto first = std::make_unique<qel_CIcon>(381, kIconSizeSmall, false);
    art = first->GetRep().GetArt();
    qel_CIcon copy(*first);
    qel_CIcon assigned;
    assigned = copy;
    // The holders are first, copy and assigned. The count falls to 2 with the reset and to 1 once
    // assigned takes an empty icon.
    EXPECT_EQ(first->GetShareCount(), 3);
    first.reset();
    EXPECT_EQ(copy.GetShareCount(), 2);
    EXPECT_FALSE(art.expired());
    EXPECT_EQ(copy.GetResourceID(), 381);
    EXPECT_EQ(copy.GetPixelSize(), 16);
    assigned = qel_CIcon();
    EXPECT_EQ(copy.GetShareCount(), 1);
    EXPECT_FALSE(art.expired());
    // The copy is now the last holder, so self-assignment that let go of the old representation
    // before taking the new one would lose the art.
    copy = copy;
    EXPECT_EQ(copy.GetShareCount(), 1);
    copy = qel_CIcon();
    EXPECT_TRUE(art.expired());
}

// A registered icon is shared while held; kept registered, it stays loaded after its
// holders are gone.
TEST_F(QelIcon, RegistrationSharesAndKeepsArt)
{
    {
        const qel_CIcon a(381, 0, false);
        const qel_CIcon b(381, 1, false);
        // One load serves both size classes: the class belongs to the icon, not to the art.
        EXPECT_EQ(a.GetRep().GetArt(), b.GetRep().GetArt());
        EXPECT_EQ(b.GetSizeClass(), 1);
    }
    EXPECT_EQ(mIcons.source.loads[381], 1);
    { const qel_CIcon again(381, 0, false); }
    EXPECT_EQ(mIcons.source.loads[381], 2) << "nothing keeps an icon that was not kept registered";

    std::weak_ptr<const qel_MPlatformIcon> kept;
    {
        // The last argument keeps the art registered, so the later icon with the same id needs no
        // second load.
        const qel_CIcon pinned(1793, 0, true);
        kept = pinned.GetRep().GetArt();
    }
    EXPECT_FALSE(kept.expired());
    { const qel_CIcon later(1793, 0, false); }
    EXPECT_EQ(mIcons.source.loads[1793], 1);
    // Installing the very same source object again is enough to drop the kept icons.
    qel_MIconSource::Install(&mIcons.source);
    EXPECT_TRUE(kept.expired()) << "a new source forgets the kept icons";
}

TEST_F(QelIcon, MissingIconThrowsResourceNotFound)
{
    try {
        const qel_CIcon icon(999, 0, false);
        FAIL() << "no error";
    } catch (const qel_XPlatformError& error) {
        // The code alone tells what went wrong, as the message is empty.
        EXPECT_EQ(error.GetCode(), kResourceNotFound);
        EXPECT_STREQ(error.what(), "");
    }
    // With no source in place even 381, which the fixture knows, fails like an unknown id.
    const qel_StInstalled<qel_MIconSource> none(nullptr);
    QEL_EXPECT_THROW_MSG(qel_CIcon(381, 0, false), qel_XPlatformError, "");
}

TEST_F(QelIcon, ArchivalBuffersAreSharedByCopies)
{
    qel_CIcon icon(381, 0, false);
    auto buffers = std::make_unique<qel_CIcon::SArchivalBuffers>();
    buffers->data = {1, 2, 3};
    icon.SetArchivalBuffers(std::move(buffers));
    EXPECT_FALSE(icon.HasArchivalBuffers()) << "the second array is empty";
    const qel_CIcon copy(icon);
    // The data can be read although HasArchivalBuffers is false, since only the mask is empty.
    // Equal pointers show that the copy shares the array.
    ASSERT_NE(copy.GetArchivalData(), nullptr);
    EXPECT_EQ(copy.GetArchivalData(), icon.GetArchivalData());
    EXPECT_EQ(copy.GetArchivalMask()->size(), 0U);

    auto full = std::make_unique<qel_CIcon::SArchivalBuffers>();
    full->data = {1};
    full->mask = {2};
    icon.SetArchivalBuffers(std::move(full));
    EXPECT_TRUE(icon.HasArchivalBuffers());
    EXPECT_FALSE(copy.HasArchivalBuffers()) << "the copy keeps the buffers it shared";
}

TEST_F(QelIcon, RendersOncePerSize)
{
    auto art = std::make_shared<CHalfIcon>();
    const qel_CIcon icon = qel_CIcon::FromPlatformIcon(art, 1, 0);
    EXPECT_EQ(icon.GetRep().RenderAt(8, 8).size(), 64U);
    // The same size again is answered from the kept result, so the art has still rendered once.
    EXPECT_EQ(icon.GetRep().RenderAt(8, 8).size(), 64U);
    EXPECT_EQ(art->renders, 1);
    EXPECT_EQ(icon.GetRep().RenderAt(4, 2).size(), 8U);
    EXPECT_EQ(art->renders, 2);
    // A zero side, or one above kMaxIconRenderSide, gives an empty result without asking the art,
    // so the count stays at 2.
    EXPECT_TRUE(icon.GetRep().RenderAt(0, 5).empty());
    EXPECT_TRUE(icon.GetRep().RenderAt(kMaxIconRenderSide + 1, 5).empty());
    EXPECT_EQ(art->renders, 2);
}

TEST_F(QelIconShape, SizeFallsBackToTheIconsPixelSize)
{
    const qel_CIcon icon = qel_CIcon::FromPlatformIcon(std::make_shared<CHalfIcon>(), 1, kIconSizeSmall);
    struct SRow {
        const char* name;
        qel_CPoint size;
        qel_CRect bounds;
    };
    // About (100, 50), a size of 10 x 20 reaches 5 and 10 to either side, and the small icon's 16
    // reaches 8. A single NaN also discards the finite 20.
    const SRow rows[] = {
        {"both finite", {10, 20}, {95, 40, 105, 60}},
        {"one NaN takes the icon's size for both", {kNaN, 20}, {92, 42, 108, 58}},
        {"undefined", UndefinedPoint, {92, 42, 108, 58}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CIconShape shape(icon, {100, 50}, row.size, kShapeAlignCentered, kIconDrawNormal);
        ExpectRect(shape.GetBounds(), row.bounds);
    }
    qel_CIconShape moved(icon, {0, 0}, UndefinedPoint, kShapeAlignTopLeft, kIconDrawNormal);
    moved.MoveTo(3, 4);
    // With top-left alignment the position is the corner, so 16 pixels from (3, 4) end at (19,
    // 20).
    ExpectRect(moved.GetBounds(), qel_CRect(3, 4, 19, 20));
    EXPECT_EQ(moved.GetFlags(), 2);
}

// Hits only the icon's opaque pixels (the left half of this art), whatever the tolerance
// and the draw mode.
TEST_F(QelIconShape, HitsOnlyOpaquePixels)
{
    const qel_CIcon icon = qel_CIcon::FromPlatformIcon(std::make_shared<CHalfIcon>(), 1, kIconSizeSmall);
    for (const int32_t mode : {kIconDrawNone, kIconDrawNormal}) {
        SCOPED_TRACE(mode);
        // The icon spans 10 to 26 and its opaque half ends at x = 18. So (17.9, 25.9) is in the
        // last opaque pixel, x = 18 starts the transparent half, and 9.5 misses by half a unit
        // despite a tolerance of 5.
        const qel_CIconShape shape(icon, {10, 10}, UndefinedPoint, kShapeAlignTopLeft, mode);
        EXPECT_TRUE(shape.HitTest(mContext, {10, 10}, 0));
        EXPECT_TRUE(shape.HitTest(mContext, {17.9, 25.9}, 0));
        EXPECT_FALSE(shape.HitTest(mContext, {18, 12}, 0)) << "transparent half";
        EXPECT_FALSE(shape.HitTest(mContext, {9.5, 12}, 5)) << "the tolerance is not used";
    }
    // An icon without art has no opaque pixel, so a point inside its bounds is no hit either.
    const qel_CIconShape empty(qel_CIcon(), {0, 0}, UndefinedPoint, kShapeAlignTopLeft, kIconDrawNormal);
    EXPECT_FALSE(empty.HitTest(mContext, {1, 1}, 0));
}
