/*
 * Checks equality, owner change and the stored form of an axis reference, which joins a component
 * reference with two axis values. The size check, the round trip and the cut read all use the one
 * body written first.
 */
#include "bdl_CAxisReference.h"

#include "BdlTestSupport.h"

#include "qel_Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BdlAxisReference, ComparesAllFourValues)
{
    EXPECT_TRUE(bdl_CAxisReference() == bdl_CAxisReference());
    // An empty component with axis values 0 and 0 still differs from the default reference.
    EXPECT_FALSE(bdl_CAxisReference() == bdl_CAxisReference(bdl_CComponentReference(), 0, 0));
    EXPECT_FALSE(bdl_CAxisReference(bdl_CComponentReference(1, 2), 3, 4) ==
                 bdl_CAxisReference(bdl_CComponentReference(9, 2), 3, 4));
}

TEST(BdlAxisReference, SetOwnerIdChangesOnlyTheOwner)
{
    std::vector<bdl_CAxisReference> axes{{bdl_CComponentReference(1, 2), 0, 1}, {bdl_CComponentReference(3, 4), 1, 0}};
    for (bdl_CAxisReference& axis : axes)
        axis.SetOwnerID(77);
    EXPECT_TRUE(axes[0] == bdl_CAxisReference(bdl_CComponentReference(77, 2), 0, 1));
    EXPECT_TRUE(axes[1] == bdl_CAxisReference(bdl_CComponentReference(77, 4), 1, 0));
}

TEST(BdlAxisReference, WritesTheNestedReferenceThenTheAxisValues)
{
    const bdl_CAxisReference axis(bdl_CComponentReference(5, 6), 1, -1);
    const Bytes body = WriteBytes([&](qel_CWriteStream& s) { axis.PrivWriteTo(s); });
    // The length 8 covers the two ids only; the axis values follow without a header, and -1 is
    // stored as 0xFFFFFFFF.
    EXPECT_EQ(Hex(body),
              Hex(CBytes().Header({{qel_FourChar("CmRf"), 8}}).U32(5).U32(6).U32(1).U32(0xFFFFFFFF).Get()));
    // 18 bytes of nested reference plus 4 for each axis value make 26.
    EXPECT_EQ(axis.GetLayerSize(), static_cast<int32_t>(body.size()));
    bdl_CAxisReference read;
    CByteReader reader(body);
    read.PrivReadFrom(reader.Stream());
    EXPECT_TRUE(read == axis);
    // Cut short: the stream's underflow passes on.
    CByteReader cut(Bytes(body.begin(), body.end() - 2));
    try {
        read.PrivReadFrom(cut.Stream());
        FAIL() << "no error";
    } catch (const qel_XUnderflowError& error) {
        EXPECT_STREQ(error.what(), "");  // the memory sink names nothing
    }
}

}  // namespace
