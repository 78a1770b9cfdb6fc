/*
 * Checks a holder that owns at most one block of bytes. The first test takes it from empty through
 * allocation, replacement and handing the block out; the second checks that a refused size changes
 * nothing.
 */
#include "qel_CHandleHolder.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

TEST(QelHandleHolder, HoldsTakesAndReplacesOneBlock)
{
    qel_CHandleHolder holder;
    EXPECT_FALSE(holder.HasHandle());
    EXPECT_EQ(holder.GetHandleSizeOrZero(), 0u);
    EXPECT_EQ(holder.GetBytes(), nullptr);
    EXPECT_FALSE(holder.TakeHandle().has_value());

    // A block of zero bytes still counts as held, so HasHandle, not the size, tells it from an
    // empty holder.
    holder.AllocateHandle(0);
    EXPECT_TRUE(holder.HasHandle());
    EXPECT_EQ(holder.GetHandleSizeOrZero(), 0u);

    holder.AllocateHandle(5);
    ASSERT_EQ(holder.GetHandleSizeOrZero(), 5u);
    holder.GetBytes()[4] = 0x7F;
    std::optional<qel_CHandleHolder::Block> taken = holder.TakeHandle();
    ASSERT_TRUE(taken.has_value());
    // The four bytes never written are expected to be zero. Taking the block leaves the holder
    // empty.
    EXPECT_EQ(*taken, (qel_CHandleHolder::Block{0, 0, 0, 0, 0x7F}));
    EXPECT_FALSE(holder.HasHandle());

    holder.SetHandle(qel_CHandleHolder::Block{1, 2});
    EXPECT_EQ(holder.GetHandleSizeOrZero(), 2u);
}

// A size from outside the program beyond the bound is refused before any allocation, and
// the block held before stays.
TEST(QelHandleHolder, RefusesBlocksBeyondTheBound)
{
    qel_CHandleHolder holder(qel_CHandleHolder::Block{9});
    // One byte past the bound: 268435456 is 2 to the power 28.
    QEL_EXPECT_THROW_MSG(holder.AllocateHandle(qel_CHandleHolder::kMaxBlockSize + 1), qel_XMemoryError,
                         "A block of 268435457 bytes was asked for; at most 268435456 can be allocated.");
    EXPECT_EQ(holder.GetHandleSizeOrZero(), 1u);
    EXPECT_EQ(holder.GetBytes()[0], 9);
}
