/*
 * Checks what a case data node tells its listeners and how runs of cases are copied from one node
 * into another. Recorders log one short entry per notification, so content and order are both
 * compared. For copies, an array subclass logs its InsertCasesFrom calls before the base class
 * carries them out, which shows the split into runs as well as the values that arrive.
 */
#include "vl_ChainTestSupport.h"

#include "vl_CCaseDataNotification.h"

#include <array>

namespace {

class VlCaseDataNode : public vl_CChainTest {};

// Records each InsertCasesFrom as (otherFirst, at, count).
class CInsertLog final : public vl_CHomoCaseArray {
public:
    void InsertCasesFrom(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t at, int32_t count,
                         int32_t tag) override
    {
        calls.push_back({otherFirst, at, count});
        vl_CHomoCaseArray::InsertCasesFrom(other, otherFirst, at, count, tag);
    }
    std::vector<std::array<int32_t, 3>> calls;
};

} // namespace

TEST_F(VlCaseDataNode, NotificationCopiesKeepEveryField)
{
    vl_CTestSource a, b;
    const vl_CCaseDataNotification inserted = vl_CCaseDataNotification::Inserted(&a, 3, 2, 9);
    // Copying with a new sender replaces the sender alone; code, first, count and both extras come
    // across unchanged.
    const vl_CCaseDataNotification copy(inserted, &b);
    EXPECT_EQ(copy.GetSender(), &b);
    EXPECT_EQ(copy.GetCode(), kNotifyCasesInserted);
    EXPECT_EQ(copy.GetFirst(), 3);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetExtra1(), 0);
    EXPECT_EQ(copy.GetExtra2(), 9);

    const vl_CCaseDataNotification attribute(&a, kNotifyAttributeChanged, a.x);
    // An attribute notification has no case range, so first is -1 and count is 0.
    EXPECT_EQ(attribute.GetFirst(), -1);
    EXPECT_EQ(attribute.GetCount(), 0);
    EXPECT_EQ(attribute.GetExtra1(), -1);
    EXPECT_EQ(attribute.GetAttribute(), a.x);
}

TEST_F(VlCaseDataNode, SourceAnswersForItself)
{
    vl_CTestSource s{{1, 2}};
    EXPECT_TRUE(s.IsConnected());
    EXPECT_EQ(s.NextRootSource(nullptr), &s);
    EXPECT_EQ(s.NextRootSource(&s), nullptr);
    EXPECT_EQ(s.FindCommonNode(&s), &s);
    EXPECT_EQ(s.GetRootCase(1), (vl_SCaseReference{&s, 1}));
    EXPECT_EQ(s.GetValueCase(s.x, 1), (vl_SCaseReference{&s, 1}));
    EXPECT_TRUE(s.IsLocked(vl_CCaseDataNode::kLockValues));
    // Two cases give the indices 0 and 1, so index 2 is out of range and answers false.
    EXPECT_FALSE(s.HasValue(2, s.x));
    EXPECT_TRUE(s.HasValue(1, s.x));
}

TEST_F(VlCaseDataNode, PlaceCasesFromFillsTheTargetRunsInOrder)
{
    vl_CTestSource other{{10, 11, 12}};
    CInsertLog target;
    vl_CAttributeReference x;
    target.AddAttribute(x, "x", 0);
    target.InsertCases(0, 5, 0);
    qel_CIndexSet targets;
    for (int32_t i : {2, 3, 7})
        targets.Add(i);
    target.PlaceCasesFrom(other, targets, 0);
    // Targets are positions in the finished array. The run 2-3 takes cases 0 and 1 and grows the
    // array from 5 to 7 cases, which makes 7 the end position where case 2 can go in.
    EXPECT_EQ(target.calls, (std::vector<std::array<int32_t, 3>>{{0, 2, 2}, {2, 7, 1}}));
    ASSERT_EQ(target.GetCaseCount(), 8);
    EXPECT_EQ(target.GetNumber(2, x), 10);
    EXPECT_EQ(target.GetNumber(3, x), 11);
    EXPECT_EQ(target.GetNumber(7, x), 12);
}

TEST_F(VlCaseDataNode, InsertCasesFromSetMovesOnByEachRun)
{
    vl_CTestSource other{{0, 1, 2, 3, 4, 5}};
    CInsertLog target;
    vl_CAttributeReference x;
    target.AddAttribute(x, "x", 0);
    qel_CIndexSet set;
    set.AddRange(1, 2);
    set.Add(5);
    target.InsertCasesFromSet(other, set, 0, 0);
    // The run 1-2 goes in at 0; its two cases move the insertion point to 2, where case 5 follows.
    EXPECT_EQ(target.calls, (std::vector<std::array<int32_t, 3>>{{1, 0, 2}, {5, 2, 1}}));
    EXPECT_EQ(target.GetNumber(2, x), 5);
}

TEST_F(VlCaseDataNode, AttributeChangesComeInABatchAndQuietNodesSayNothing)
{
    vl_CTestSource s{{1}};
    vl_CChainRecorder recorder(&s);
    s.BroadcastAttributeChange(kNotifyAttributeChanged, s.x);
    s.BeginChangeBatch();
    // The open batch already supplies the bracket, so this broadcast adds no second NSbg and NSen.
    s.BroadcastAttributeChange(kNotifyAttributeAdded, s.x);
    s.EndChangeBatch();
    s.SetQuiet(true);
    s.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, 1);
    s.BroadcastAttributeChange(kNotifyAttributeAdded, s.x);
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Tarc[x]", "NSen", "NSbg", "Tain[x]", "NSen"}));
}

TEST_F(VlCaseDataNode, MoveAttributeAnnouncesTheNewOrder)
{
    vl_CTestSource s;
    vl_CAttributeReference y, follower;
    s.AddAttribute(y, "y", 0);
    vl_CChainRecorder recorder(&s);
    EXPECT_TRUE(s.MoveAttribute(y, s.x, follower));
    // After the first call y already stands there, so this one returns false and announces
    // nothing.
    EXPECT_FALSE(s.MoveAttribute(y, s.x, follower));
    EXPECT_EQ(recorder.log, (vl_Log{"Talc"}));
}
