// The images of an icon made from a pasted bitmap: the edge by the source's size, where
// the source goes in the square, the colour image and the mask.
#include "vl_UCaseIconPicture.h"

#include "ViewTestSupport.h"
#include "qel_COffscreenBitmap.h"
#include "qel_PixelTestSupport.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vl_UCaseIconPicture;

// Gives the code under test ports whose pixels the test can read back. The requested depth is
// ignored.
class CMemoryPorts : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t /*depth*/) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    // Built and destroyed with the factory, so declaring a CMemoryPorts before the first bitmap is
    // made is enough.
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};

std::vector<double> Edges(const qel_CRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

bool IsBlack(const qel_CColor& c)
{
    return c == qel_CColor::From8Bit(0, 0, 0);
}

TEST(VlCaseIconPicture, SmallSourcesSitCentredAndLargeOnesFillTheSquare)
{
    // Rows: the source's size, the icon edge, the target rectangle. Covers each side of 16
    // and a source larger than 32.
    struct Row {
        int32_t width, height;
        int32_t edge;
        qel_CRect target;
    };
    // Either side above 16 selects the edge 32. A smaller source is centred: for 10 x 12 in 16 the
    // left edge is (16 - 10) / 2 = 3 and the top (16 - 12) / 2 = 2. 100 x 50 fills the whole
    // square, so its proportions are not kept.
    const Row rows[] = {
        {10, 12, 16, qel_CRect(3, 2, 13, 14)},
        {16, 16, 16, qel_CRect(0, 0, 16, 16)},
        {17, 5, 32, qel_CRect(7.5, 13.5, 24.5, 18.5)},
        {5, 17, 32, qel_CRect(13.5, 7.5, 18.5, 24.5)},
        {100, 50, 32, qel_CRect(0, 0, 32, 32)},
        {1, 1, 16, qel_CRect(7.5, 7.5, 8.5, 8.5)},
    };
    CMemoryPorts ports;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        EXPECT_EQ(IconEdgeFor(row.width, row.height), row.edge);
        const qel_CRect target = IconPictureRect(row.width, row.height);
        EXPECT_EQ(Edges(target), Edges(row.target));

        // The source is solid black, so black pixels in the results show exactly where it landed.
        CMemoryPort source(row.width, row.height);
        source.EraseAll(qel_CColor::From8Bit(0, 0, 0));
        const SCaseIconImages images = MakeCaseIconImages(nullptr, &source);
        ASSERT_NE(images.colour, nullptr);
        ASSERT_NE(images.mask, nullptr);
        EXPECT_EQ(images.edge, row.edge);
        EXPECT_EQ(images.colour->GetPort().GetPixelWidth(), row.edge);
        EXPECT_EQ(images.mask->GetPort().GetPixelHeight(), row.edge);
        // Half-pixel edges become whole pixels through the same conversion for both images, so the
        // colour image and the mask must agree to the pixel.
        const qel_SPixelRect drawn = target.ToMacRect();
        EXPECT_EQ(BoundsWhere(images.colour->GetPort(), IsBlack), drawn) << "white around the source";
        EXPECT_EQ(BoundsWhere(images.mask->GetPort(), IsBlack), drawn) << "opaque exactly where it lies";
    }
}

TEST(VlCaseIconPicture, NoSourceMakesNoImages)
{
    const SCaseIconImages images = MakeCaseIconImages(nullptr, nullptr);
    EXPECT_EQ(images.edge, 0);
    EXPECT_EQ(images.colour, nullptr);
    EXPECT_EQ(images.mask, nullptr);
}

} // namespace
