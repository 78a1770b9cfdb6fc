/*
 * Checks how the engine's allocator and the tree builders behave when allocations fail. Failures
 * are forced by count with SetFailureAfter or by size with SetFailureAbove, and the tests then
 * look at which reserves are left. These settings outlive a test, so the fixture fills the
 * reserves before each one and clears everything after it.
 */
#include "qel_UMFSMemory.h"

#include "MFSTestTrees.h"

#include <gtest/gtest.h>

namespace {

using namespace qel_UMFSMemory;

class QelMFSMemory : public testing::Test {
protected:
    void SetUp() override { InitEngineMemory(nullptr); }
    void TearDown() override
    {
        SetFailureAfter(-1);
        SetFailureAbove(0);
        ReleaseReserve();
    }
};

TEST_F(QelMFSMemory, AFailedAllocationSpendsTheLargeReserveFirst)
{
    ASSERT_TRUE(HoldsLargeReserve());
    ASSERT_TRUE(HoldsSmallReserve());
    SetFailureAfter(0);
    // The first attempt fails, the large reserve is given up, and the request then succeeds
    // without the small one.
    void* block = EngineAlloc(1000);
    EXPECT_NE(block, nullptr);
    EXPECT_FALSE(HoldsLargeReserve());
    EXPECT_TRUE(HoldsSmallReserve());
    EngineFree(block);
}

TEST_F(QelMFSMemory, NoReserveFlagFailsWithoutTouchingTheReserves)
{
    SetFailureAfter(0);
    EXPECT_EQ(EngineAlloc(16, kAllocNoReserve), nullptr);
    EXPECT_TRUE(HoldsLargeReserve());
    EXPECT_TRUE(HoldsSmallReserve());
    // Once both are spent, allocations fail at once.
    SetFailureAbove(1);
    // The request is above the size limit, so giving up each reserve in turn does not help and the
    // result is null.
    EXPECT_EQ(EngineAlloc(100000), nullptr);
    EXPECT_FALSE(HoldsLargeReserve());
    EXPECT_FALSE(HoldsSmallReserve());
}

TEST_F(QelMFSMemory, ReallocWithoutReserveLeavesTheBlock)
{
    void* block = EngineAlloc(8, kAllocZero);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(block)[7], 0);
    void* before = block;
    SetFailureAfter(0);
    EXPECT_FALSE(EngineRealloc(block, 64, false));
    // A failed call must leave the pointer and its block usable, as the second call resizes the
    // same block.
    EXPECT_EQ(block, before);
    EXPECT_TRUE(HoldsLargeReserve());
    EXPECT_TRUE(EngineRealloc(block, 64, true));
    EXPECT_FALSE(HoldsLargeReserve());
    EngineFree(block);
}

TEST_F(QelMFSMemory, TextBuffersGrowBySeventeen)
{
    MFSTree run(CreateNode(kMFSText, nullptr, 0));
    EXPECT_EQ(run->text, nullptr);
    EXPECT_EQ(run->positions, 0);
    ASSERT_TRUE(SetNodeText(run.get(), "0123456789"));
    EXPECT_EQ(run->capacity, 27);
    const char* before = run->text;
    ASSERT_TRUE(AppendNodeText(run.get(), "a"));
    EXPECT_EQ(run->capacity, 27);
    EXPECT_EQ(run->text, before);
    ASSERT_TRUE(SetNodeText(run.get(), "0123456789"));
    // Ten characters gave a capacity of 10 + 17 = 27. Now 27 characters plus the closing NUL need
    // 28, so the buffer grows to 27 + 17 = 44.
    ASSERT_TRUE(AppendNodeText(run.get(), "abcdefghijklmnopq"));
    EXPECT_EQ(run->capacity, 44);
    EXPECT_EQ(run->Text(), "0123456789abcdefghijklmnopq");
    EXPECT_EQ(run->text[run->length], '\0');
}

TEST_F(QelMFSMemory, EveryBuilderFreesItsPartialResult)
{
    // Under ASan a leak or double free here fails the run; the result is null or whole.
    for (int64_t allowed = 0; allowed < 20; ++allowed) {
        SCOPED_TRACE(allowed);
        // With the reserves gone, a forced failure reaches the builder and is not covered by a
        // reserve.
        ReleaseReserve();
        SetFailureAfter(allowed);
        qel_SMFSNode* select = nullptr;
        qel_SMFSNode* fraction = NewTemplate(kMFSFraction, &select);
        qel_SMFSNode* styled = CreateStyledRow(nullptr, qel_SMFSStyle(), nullptr);
        qel_SMFSNode* lines = TreeFromPlainText("a\nb\nc", true);
        SetFailureAfter(-1);
        if (fraction != nullptr) {
            EXPECT_EQ(EncodeMFS(fraction), "</<T1x?><T1x?>>");
        }
        if (lines != nullptr) {
            EXPECT_EQ(EncodeMFS(lines), "<VL<T1xa><T1xb><T1xc>>");
        }
        FreeTree(fraction);
        // The returned node may lie below the top of what was built, so freeing starts from its
        // root.
        if (styled)
            FreeTree(RootOf(styled));
        FreeTree(lines);
    }
}

} // namespace
