/*
 * Exercises the mapping from roles to axis indices, the handover of axes into and out of a
 * coordinate space, and the notices that reach its listeners. The fixture gives three linear axes
 * to one space but keeps plain pointers to them, so a test can change an axis directly and watch a
 * recorder for what follows. The last test needs no axes and checks the description of axis kinds
 * alone.
 */
#include "vl_CCoordinateSpace.h"

#include "qel_ObjectTestSupport.h"
#include "vl_CAxisList.h"
#include "vl_CCellAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CNullAxis.h"
#include "vl_COperand.h"
#include "vl_NotificationRecorder.h"
#include "vl_UGraphClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class VlCoordinateSpace : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterGraphClasses();
        for (int32_t index = 0; index < 3; ++index) {
            std::unique_ptr<vl_CAxis> axis = std::make_unique<vl_CCellLinearAxis>(index);
            // The plain pointer is taken before AdoptAxis, which takes over the object the
            // unique_ptr holds.
            axes.push_back(axis.get());
            space.AdoptAxis(index, axis);
        }
    }
    vl_CCoordinateSpace space;
    // Not owning: the space holds the axes, so these pointers must not be followed after Reset.
    std::vector<vl_CAxis*> axes;
};

TEST_F(VlCoordinateSpace, RolesMapToAxisIndices)
{
    vl_CCoordinateSpace fresh;
    // Roles 2 and 4 share index 2, so the reverse lookup of index 2 has two candidates and gives
    // role 2.
    const int32_t expected[] = {0, 1, 2, 3, 2};
    for (int32_t role = 0; role < 5; ++role)
        EXPECT_EQ(fresh.GetAxisIndexOfRole(role), expected[role]);
    EXPECT_EQ(fresh.GetAxisIndexOfRole(5), -1);
    EXPECT_EQ(fresh.FindRoleOfAxisIndex(2), 2) << "the first role that maps to it";
    EXPECT_EQ(fresh.FindRoleOfAxisIndex(5), -1);

    space.SetSwapped(true);
    EXPECT_EQ(space.GetAxisForRole(0), axes[1]);
    EXPECT_EQ(space.GetAxisForRole(1), axes[0]);
    space.Reset();
    EXPECT_EQ(space.GetAxisIndexOfRole(0), 0);
    EXPECT_EQ(space.GetAxis(0), nullptr);
}

TEST_F(VlCoordinateSpace, OneAxisLinkIsSelectedAtATime)
{
    axes[0]->SetLinkSelected(true);
    axes[2]->SetLinkSelected(true);
    EXPECT_FALSE(axes[0]->IsLinkSelected());
    // Attached only now, so the earlier selections are not counted; axis 2 is still selected, and
    // choosing axis 1 first has to clear it.
    vl_CNotificationRecorder recorder(&space, {"ALSC"});
    axes[1]->SetLinkSelected(true);
    EXPECT_FALSE(axes[0]->IsLinkSelected());
    EXPECT_FALSE(axes[2]->IsLinkSelected());
    EXPECT_EQ(recorder.log.size(), 2u) << "once for the axis cleared, once for the selection";
}

TEST_F(VlCoordinateSpace, LockChangesCarryTheRole)
{
    vl_CNotificationRecorder recorder(&space, {"AXlc"}, [](const qel_CNotification& n) {
        const auto& lock = dynamic_cast<const vl_CAxisLockNotification&>(n);
        return " " + std::to_string(lock.GetRole()) + (lock.IsLocked() ? " locked" : " free");
    });
    // A locked axis read from a stream announces its lock.
    vl_CCellLinearAxis locked(2);
    // Turning automatic rescaling off is what makes the written axis count as locked.
    locked.GetAutoRescaleOperand().SetBooleanValue(false);
    const qel_Bytes bytes = qel_WrittenBytes(locked);
    qel_ReadObject(*axes[2], bytes);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"AXlc 2 locked"}));
}

TEST_F(VlCoordinateSpace, PassesOnSelectionsAndExponents)
{
    vl_CNotificationRecorder recorder(&space, {"GObS", "GCsS", "avmc"});
    axes[0]->Notify(kNotifyGraphObjectSelected);
    axes[1]->Notify(kNotifyGraphCasesSelected);
    axes[1]->SetExponent(3);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"GObS", "GCsS", "avmc"}));
}

TEST_F(VlCoordinateSpace, SwapGivesAxesTheirNewIndices)
{
    // This recorder listens to the axis itself, which announces its move from index 0 to 1 once.
    vl_CNotificationRecorder recorder(axes[0], {"AXpc"});
    space.SwapAxes(0, 1);
    EXPECT_EQ(space.GetAxis(1), axes[0]);
    EXPECT_EQ(axes[0]->GetAxisIndex(), 1);
    EXPECT_EQ(axes[1]->GetAxisIndex(), 0);
    EXPECT_EQ(recorder.log.size(), 1u);
}

TEST_F(VlCoordinateSpace, VisitsOnlyTheFirstThreeIndices)
{
    vl_CNullAxis extra(3);
    space.SetBorrowedAxis(3, &extra);
    EXPECT_TRUE(space.IsBorrowedAxis(3));
    std::vector<int32_t> visited;
    space.DoToEachAxis([&](vl_CAxis&, int32_t index) { visited.push_back(index); });
    EXPECT_EQ(visited, (std::vector<int32_t>{0, 1, 2}));
    // The borrowed axis is a local that dies before the fixture's space, so it is taken out again
    // to leave no dangling pointer.
    space.SetBorrowedAxis(3, nullptr);

    // Ownership passes to the test, which keeps the axis alive so that its exponent can still
    // change.
    std::unique_ptr<vl_CAxis> taken = space.ExtractAxis(2);
    EXPECT_EQ(taken.get(), axes[2]);
    vl_CNotificationRecorder recorder(&space, {"avmc"});
    taken->SetExponent(6);
    EXPECT_TRUE(recorder.log.empty()) << "an extracted axis is no longer heard";
}

TEST_F(VlCoordinateSpace, ReadAxesListensToWhatItRead)
{
    const qel_Bytes bytes = qel_WrittenBytes(space.GetAxisList());
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, true);
    // Starts without axes, so the notice below can only come from an axis the read put in place.
    vl_CCoordinateSpace read;
    EXPECT_EQ(read.ReadAxes(stream), 3);
    vl_CNotificationRecorder recorder(&read, {"avmc"});
    read.GetAxis(1)->SetExponent(3);
    EXPECT_EQ(recorder.log.size(), 1u);
}

TEST(VlCoordinateSpaceDescrip, GrowsWithNullKinds)
{
    vl_CCoordinateSpaceDescrip description;
    // Setting role 4 in an empty description stretches it to five entries, 0 to 3 being filled
    // with the null kind; role 9 lies past the end and reads as null too.
    description.SetKind(4, kAxisKindCell);
    EXPECT_EQ(description.GetCount(), 5);
    for (int32_t role = 0; role < 4; ++role)
        EXPECT_EQ(description.GetKind(role), kAxisKindNull);
    EXPECT_EQ(description.GetKind(4), kAxisKindCell);
    EXPECT_EQ(description.GetKind(9), kAxisKindNull);
}

} // namespace
