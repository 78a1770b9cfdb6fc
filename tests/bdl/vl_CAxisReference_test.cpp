/*
 * Checks an axis reference as a value and in its stored form: equality, replacing the owner id,
 * and a round trip through byte streams, including a read that runs out of data.
 */
#include "vl_CAxisReference.h"

#include "BdlTestSupport.h"

#include "qel_Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(VlAxisReference, ComparesAllFourValues)
{
    EXPECT_TRUE(vl_CAxisReference() == vl_CAxisReference());
    // A default-built axis reference is not the same as an empty component reference with two
    // zeros.
    EXPECT_FALSE(vl_CAxisReference() == vl_CAxisReference(qel_CComponentReference(), 0, 0));
    EXPECT_FALSE(vl_CAxisReference(qel_CComponentReference(1, 2), 3, 4) ==
                 vl_CAxisReference(qel_CComponentReference(9, 2), 3, 4));
}

TEST(VlAxisReference, SetOwnerIdChangesOnlyTheOwner)
{
    std::vector<vl_CAxisReference> axes{{qel_CComponentReference(1, 2), 0, 1}, {qel_CComponentReference(3, 4), 1, 0}};
    // Iterating by reference matters: a copy would leave the vector's elements with owners 1 and
    // 3.
    for (vl_CAxisReference& axis : axes)
        axis.SetOwnerID(77);
    EXPECT_TRUE(axes[0] == vl_CAxisReference(qel_CComponentReference(77, 2), 0, 1));
    EXPECT_TRUE(axes[1] == vl_CAxisReference(qel_CComponentReference(77, 4), 1, 0));
}

TEST(VlAxisReference, WritesTheNestedReferenceThenTheAxisValues)
{
    const vl_CAxisReference axis(qel_CComponentReference(5, 6), 1, -1);
    const Bytes body = WriteBytes([&](qel_CWriteStream& s) { axis.PrivWriteTo(s); });
    // The header's 8 counts just the two ids, 5 and 6; the axis values follow outside it, -1 as
    // 0xFFFFFFFF.
    EXPECT_EQ(Hex(body),
              Hex(CBytes().Header({{qel_FourChar("CmRf"), 8}}).U32(5).U32(6).U32(1).U32(0xFFFFFFFF).Get()));
    EXPECT_EQ(axis.GetLayerSize(), static_cast<int32_t>(body.size()));
    vl_CAxisReference read;
    CByteReader reader(body);
    read.PrivReadFrom(reader.Stream());
    EXPECT_TRUE(read == axis);
    // Cut short: the stream's underflow passes on.
    CByteReader cut(Bytes(body.begin(), body.end() - 2));
    // Two missing bytes leave half of the last four-byte value.
    try {
        read.PrivReadFrom(cut.Stream());
        FAIL() << "no error";
    } catch (const qel_XUnderflowError& error) {
        EXPECT_STREQ(error.what(), "");  // the memory sink names nothing
    }
}

}  // namespace
