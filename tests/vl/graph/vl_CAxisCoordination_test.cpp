/*
 * Tests groups of linked axes that share one range, from the references that name an axis up to
 * the undoable commands. Link creates, extends or merges groups, and a new bound on one member
 * then reaches the others through its group. Streams hold references only, so a coordination that
 * was read has no axes until Rebind looks them up in a document. The fixture supplies that
 * document with small graph components and a sound log; most tests build groups in its
 * coordination and look at group sizes, bounds and link states.
 */
#include "vl_CAxisCoordination.h"

#include "bdl_CComponentContainer.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CUndoHistory.h"
#include "qel_ExpectThrow.h"
#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "qel_USound.h"
#include "vl_CAxisCoordinationCommand.h"
#include "vl_CAxisReference.h"
#include "vl_CAxisSynchronizer.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CNullAxis.h"
#include "vl_COperand.h"
#include "vl_MAxisOwner.h"
#include "vl_NotificationRecorder.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UGraphClasses.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A graph of three numeric axes (horizontal, vertical, legend); the legend may be a null
// axis to show that only numeric axes link.
class CTestGraph : public vl_MAxisOwner {
public:
    // Each axis is told the index of its slot. The two have to agree, since references find an
    // axis by slot.
    CTestGraph()
    {
        for (int32_t i = 0; i < 3; ++i)
            axes[static_cast<size_t>(i)] = std::make_unique<vl_CCellLinearAxis>(i);
    }
    // Null comes back for an index out of range and also for a slot that a test has emptied.
    vl_CAxis* GetAxis(int32_t axisIndex) override
    {
        return axisIndex >= 0 && axisIndex < 3 ? axes[static_cast<size_t>(axisIndex)].get() : nullptr;
    }
    // The slot must hold a numeric axis: a null axis makes the cast throw std::bad_cast, and an
    // emptied slot would be dereferenced as a null pointer.
    vl_CCellLinearAxis& Numeric(int32_t axisIndex) { return dynamic_cast<vl_CCellLinearAxis&>(*GetAxis(axisIndex)); }

    // Held by base class, so tests can put in another kind of axis, swap two slots, or destroy one
    // axis while it is linked.
    std::array<std::unique_ptr<vl_CAxis>, 3> axes;
};

// A component that shows a main graph and, when asked, a residual graph.
class CGraphComponent : public bdl_CComponent, public vl_MGraphAxisSource {
public:
    explicit CGraphComponent(bdl_MComponentOwner* owner) : bdl_CComponent(owner) {}
    qel_FourCC GetArchiveID() const override { return qel_FourChar("tgrf"); }
    qel_FourCC GetFrameClassID() const override { return qel_FourChar("tgfr"); }
    // Index 0 is the main graph and any other value, negative ones included, the residual graph,
    // which is null until a test creates it.
    vl_MAxisOwner* GetGraphOfIndex(int32_t graphIndex) override
    {
        return graphIndex == 0 ? &main : residual.get();
    }

    CTestGraph main;
    std::unique_ptr<CTestGraph> residual;
};

// A component that shows no graph.
class CPlainComponent : public bdl_CComponent {
public:
    // Without vl_MGraphAxisSource among its bases, this component gives a reference nothing to
    // resolve an axis from.
    explicit CPlainComponent(bdl_MComponentOwner* owner) : bdl_CComponent(owner) {}
    qel_FourCC GetArchiveID() const override { return qel_FourChar("tpln"); }
    qel_FourCC GetFrameClassID() const override { return qel_FourChar("tpfr"); }
};

// Records the sounds played.
class CSoundLog : public qel_MSoundService {
public:
    // Claims to have every sound but offers no channel; PlaySynchronously alone records, so the
    // log holds just what was played that way.
    bool HasSound(int16_t) const override { return true; }
    std::unique_ptr<qel_MSoundChannel> NewChannel() override { return nullptr; }
    bool PlaySynchronously(int16_t soundId) override
    {
        played.push_back(soundId);
        return true;
    }
    void Beep() override {}
    std::vector<int16_t> played;
};

// A document with three graph components (ids 1 to 3) and one plain component (id 4).
class VlAxisCoordination : public ::testing::Test {
protected:
    void SetUp() override
    {
        bdl_RegisterContainerClasses();
        vl_RegisterGraphClasses();
        // Install hands back the service that was active before. TearDown has to put it back,
        // because the log is a member and dies with the fixture.
        mPreviousSounds = qel_MSoundService::Install(&sounds);
        for (int i = 0; i < 3; ++i)
            graphs.push_back(static_cast<CGraphComponent*>(
                document.AddNewComponent(std::make_unique<CGraphComponent>(&document))));
        // The document owns the components; the fixture keeps plain pointers. The order of adding
        // gives the ids, so this one comes last.
        plain = document.AddNewComponent(std::make_unique<CPlainComponent>(&document));
    }
    void TearDown() override { qel_MSoundService::Install(mPreviousSounds); }

    // The reference of axis `axis` of the main graph of graph component `graph` (0 to 2).
    vl_CAxisReference Ref(int graph, int32_t axis, int32_t graphIndex = 0) const
    {
        // Only the component is asked for its reference; graph and axis index go in unchecked, so
        // a test can also name a graph or an axis that does not exist.
        bdl_CComponentReference component;
        graphs[static_cast<size_t>(graph)]->GetReference(component);
        return vl_CAxisReference(component, graphIndex, axis);
    }
    vl_CCellLinearAxis& Axis(int graph, int32_t axis) const
    {
        return graphs[static_cast<size_t>(graph)]->main.Numeric(axis);
    }
    static std::pair<double, double> Bounds(const vl_CCellLinearAxis& axis)
    {
        return {axis.GetLowerBound(), axis.GetUpperBound()};
    }
    // These are two separate changes, and a linked group passes on both. With the upper bound
    // first, going from 0 to 10 up to 500 to 900 passes through 0 to 900 and not through 500 to
    // 10.
    static void SetBounds(vl_CCellLinearAxis& axis, double lower, double upper)
    {
        axis.SetUpperBound(upper);
        axis.SetLowerBound(lower);
    }
    // Sizes come in the order of the group list, so {2, 2} and {4} tell both how many groups there
    // are and how large. Only the fixture's own coordination is looked at.
    std::vector<int32_t> GroupSizes() const
    {
        std::vector<int32_t> sizes;
        for (const vl_CAxisSynchronizer* group : coordination.GetSynchronizers())
            sizes.push_back(group->GetMemberCount());
        return sizes;
    }

    vl_CStringListsScope strings{vl_CSynchronizeAxesCommand::kTextList};
    CSoundLog sounds;
    bdl_MDocument document{bdl_CComponentContainer::AllocateOwnerID()};
    std::vector<CGraphComponent*> graphs;
    bdl_CComponent* plain = nullptr;
    // Declared after the document and therefore destroyed before it, while the axes its groups
    // refer to still exist.
    vl_CAxisCoordination coordination;

private:
    qel_MSoundService* mPreviousSounds = nullptr;
};

TEST_F(VlAxisCoordination, ReferenceResolvesOnlyNumericAxesOfGraphs)
{
    // The main and residual graphs, a missing residual graph, a component without graph, a
    // missing component, an axis that is not numeric, an index past the axes.
    graphs[1]->residual = std::make_unique<CTestGraph>();
    graphs[2]->main.axes[1] = std::make_unique<vl_CNullAxis>(1);
    bdl_CComponentReference plainRef;
    plain->GetReference(plainRef);
    // The document has given out ids 1 to 4 only, so 99 names a component in the right document
    // that is not there.
    bdl_CComponentReference goneRef(document.GetOwnerID(), 99);
    struct SRow {
        const char* name;
        vl_CAxisReference reference;
        vl_CCellLinearAxis* expected;
    };
    const SRow rows[] = {
        {"main graph", Ref(0, 1), &Axis(0, 1)},
        {"residual graph", Ref(1, 0, 1), &graphs[1]->residual->Numeric(0)},
        {"any nonzero graph index is the residual", Ref(1, 2, -5), &graphs[1]->residual->Numeric(2)},
        {"no residual graph", Ref(0, 0, 1), nullptr},
        {"not a graph", vl_CAxisReference(plainRef, 0, 0), nullptr},
        {"missing component", vl_CAxisReference(goneRef, 0, 0), nullptr},
        {"null axis", Ref(2, 1), nullptr},
        {"index past the axes", Ref(0, 3), nullptr},
        {"empty reference", vl_CAxisReference(), nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Pointers are compared, so an axis with equal bounds in another slot or graph would not
        // pass.
        EXPECT_EQ(row.reference.ResolveAxis(), row.expected);
    }
}

TEST_F(VlAxisCoordination, LinkingTwoFreeAxesMakesOneGroupWithTheFirstsBounds)
{
    SetBounds(Axis(0, 0), 20, 50);
    // The first argument gives the range: axis 1:1 goes from its initial 0 to 10 to 20 to 50,
    // while axis 0:0 keeps its own.
    coordination.Link(Ref(0, 0), Ref(1, 1));
    ASSERT_EQ(GroupSizes(), std::vector<int32_t>{2});
    const vl_CAxisSynchronizer& group = *coordination.GetSynchronizers()[0];
    EXPECT_EQ(group.GetReferenceAt(0), Ref(1, 1)) << "b joins first";
    EXPECT_EQ(group.GetReferenceAt(1), Ref(0, 0));
    EXPECT_EQ(Bounds(Axis(1, 1)), std::make_pair(20.0, 50.0));
    EXPECT_EQ(Bounds(Axis(0, 0)), std::make_pair(20.0, 50.0));
    EXPECT_TRUE(Axis(0, 0).IsLinked());
    EXPECT_TRUE(Axis(1, 1).IsLinked());
}

TEST_F(VlAxisCoordination, LinkingAcrossGroupsMergesIntoTheSecondGroup)
{
    coordination.Link(Ref(0, 0), Ref(0, 1));
    coordination.Link(Ref(1, 0), Ref(1, 1));
    // Taken before the merge, to show afterwards that this very group lives on and the first one
    // is emptied into it.
    const vl_CAxisSynchronizer* second = coordination.FindSynchronizerOf(Ref(1, 0));
    // Set on 0:1, the range spreads to 0:0 at once. The later link then brings it to 1:0, and
    // through that axis's group to 1:1.
    SetBounds(Axis(0, 1), -7, -3);
    coordination.Link(Ref(0, 1), Ref(1, 0));
    EXPECT_EQ(GroupSizes(), std::vector<int32_t>{4});
    EXPECT_EQ(coordination.GetSynchronizers()[0], second);
    for (const auto& [graph, axis] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
        SCOPED_TRACE(std::to_string(graph) + "," + std::to_string(axis));
        EXPECT_EQ(Bounds(Axis(graph, axis)), std::make_pair(-7.0, -3.0));
        EXPECT_TRUE(Axis(graph, axis).IsLinked()) << "the first group went without unlinking its axes";
    }
    // Linking two axes of one group changes nothing.
    SetBounds(Axis(0, 0), 100, 200);
    coordination.Link(Ref(1, 1), Ref(0, 0));
    EXPECT_EQ(GroupSizes(), std::vector<int32_t>{4});
}

TEST_F(VlAxisCoordination, NewBoundsReachEveryOtherAxisOnce)
{
    coordination.Link(Ref(0, 0), Ref(1, 0));
    // Axis 0:0 is already in a group, so 2:0 joins that group instead of forming a new one.
    coordination.Link(Ref(0, 0), Ref(2, 0));
    // The recorders are attached after linking, so the changes made by Link itself are not in the
    // logs.
    vl_CNotificationRecorder upperOf1(&Axis(1, 0).GetUpperOperand(), {"NVvc"});
    vl_CNotificationRecorder upperOf2(&Axis(2, 0).GetUpperOperand(), {"NVvc"});
    vl_CNotificationRecorder upperOf0(&Axis(0, 0).GetUpperOperand(), {"NVvc"});
    Axis(1, 0).SetUpperBound(70);
    EXPECT_EQ(Bounds(Axis(0, 0)), std::make_pair(0.0, 70.0));
    EXPECT_EQ(Bounds(Axis(2, 0)), std::make_pair(0.0, 70.0));
    // One entry each, the axis that was changed included: the group does not send a change back to
    // its origin or pass it round again.
    EXPECT_EQ(upperOf0.log.size(), 1u);
    EXPECT_EQ(upperOf1.log.size(), 1u);
    EXPECT_EQ(upperOf2.log.size(), 1u);
    // A range wholly above the old one arrives intact although the lower bound goes first.
    SetBounds(Axis(2, 0), 500, 900);
    EXPECT_EQ(Bounds(Axis(0, 0)), std::make_pair(500.0, 900.0));
    EXPECT_EQ(Bounds(Axis(1, 0)), std::make_pair(500.0, 900.0));
}

TEST_F(VlAxisCoordination, GroupOfTwoDissolvesWhenOneLeaves)
{
    // Removed through the coordination, its links broken by its graph, or destroyed.
    enum class EWay { kRemove, kBreakLinks, kDestroy };
    const std::pair<const char*, EWay> rows[] = {
        {"removed", EWay::kRemove}, {"links broken", EWay::kBreakLinks}, {"destroyed", EWay::kDestroy}};
    for (const auto& [name, way] : rows) {
        SCOPED_TRACE(name);
        // A coordination and a first graph of its own for each row: assigning a new CTestGraph
        // destroys the old axes and starts again with free ones from 0 to 10.
        vl_CAxisCoordination links;
        graphs[0]->main = CTestGraph();
        links.Link(Ref(0, 0), Ref(1, 1));
        switch (way) {
        case EWay::kRemove:
            links.RemoveAxis(Ref(0, 0));
            EXPECT_FALSE(Axis(0, 0).IsLinked());
            break;
        case EWay::kBreakLinks:
            // The axis sends the notification itself; nothing is called on the coordination, so
            // the group must be listening to its members.
            Axis(0, 0).Notify(kNotifyAxisBreakLinks);
            EXPECT_FALSE(Axis(0, 0).IsLinked());
            break;
        case EWay::kDestroy:
            // The new axis is built before the old one is destroyed. It is free and has the
            // initial range, which is why the check for an upper bound of 10 below holds in this
            // row too.
            graphs[0]->main.axes[0] = std::make_unique<vl_CCellLinearAxis>(0);
            break;
        }
        // A group with one member left links nothing, so it is removed and lets its last axis go
        // as well.
        EXPECT_FALSE(Axis(1, 1).IsLinked());
        EXPECT_TRUE(links.GetSynchronizers().empty());
        // The remaining axis is free: its changes reach nobody, and it links anew.
        Axis(1, 1).SetUpperBound(33);
        EXPECT_EQ(Bounds(Axis(0, 0)).second, 10.0);
        links.Link(Ref(1, 1), Ref(2, 1));
        EXPECT_EQ(links.GetSynchronizers().size(), 1u);
        EXPECT_EQ(Bounds(Axis(2, 1)).second, 33.0);
        // Graphs 1 and 2 keep their axes from row to row, so the pair is unlinked and its range
        // put back to 0 to 10.
        links.RemoveAxis(Ref(2, 1));
        SetBounds(Axis(1, 1), 0, 10);
        SetBounds(Axis(2, 1), 0, 10);
    }
}

TEST_F(VlAxisCoordination, GroupLosesOneOfThreeAndKeepsLinking)
{
    coordination.Link(Ref(0, 0), Ref(1, 0));
    coordination.Link(Ref(0, 0), Ref(2, 0));
    // Destroys the axis and leaves the slot empty, so Axis(1, 0) must not be called in the rest of
    // this test. Two members are enough for the group to stay.
    graphs[1]->main.axes[0].reset();
    EXPECT_EQ(GroupSizes(), std::vector<int32_t>{2});
    Axis(2, 0).SetUpperBound(12);
    EXPECT_EQ(Bounds(Axis(0, 0)).second, 12.0);
}

TEST_F(VlAxisCoordination, MemberFollowsItsAxisToANewIndex)
{
    coordination.Link(Ref(0, 0), Ref(1, 0));
    // The axis objects trade slots but keep their addresses. The linked one now sits in slot 1 and
    // still carries index 0.
    graphs[0]->main.axes[0].swap(graphs[0]->main.axes[1]);
    // The change of index makes the group update the stored reference from 0:0 to 0:1, so the axis
    // is found under its new name and no longer under the old one.
    Axis(0, 1).SetAxisIndex(1);
    EXPECT_EQ(coordination.FindSynchronizerOf(Ref(0, 1)), coordination.GetSynchronizers()[0]);
    EXPECT_EQ(coordination.FindSynchronizerOf(Ref(0, 0)), nullptr);
}

TEST_F(VlAxisCoordination, ReadGroupsWaitForRebind)
{
    // Each new member is added at the end and the second argument joins first, so the group of
    // three holds 1:0, 0:0 and 2:0 in that order.
    coordination.Link(Ref(0, 0), Ref(1, 0));
    coordination.Link(Ref(1, 0), Ref(2, 0));
    coordination.Link(Ref(0, 1), Ref(1, 1));
    const qel_Bytes bytes = qel_WrittenBytes(coordination);

    vl_CAxisCoordination read;
    qel_ReadObject(read, bytes);
    ASSERT_EQ(read.GetSynchronizers().size(), 2u);
    EXPECT_EQ(read.GetSynchronizers()[0]->GetAxisAt(0), nullptr) << "no axes before Rebind";

    // Graph 1 went away: the group of three shrinks to two, the group of two disappears.
    std::unique_ptr<bdl_CComponent> removed = document.RemoveComponent(graphs[1]);
    // Members that do not resolve are dropped: 1:0 leaves 0:0 and 2:0 behind, while losing 1:1
    // leaves the second group with 0:1 alone.
    read.Rebind(document.GetOwnerID());
    ASSERT_EQ(read.GetSynchronizers().size(), 1u);
    const vl_CAxisSynchronizer& group = *read.GetSynchronizers()[0];
    ASSERT_EQ(group.GetMemberCount(), 2);
    EXPECT_EQ(group.GetAxisAt(0), &Axis(0, 0));
    EXPECT_EQ(group.GetAxisAt(1), &Axis(2, 0));
    EXPECT_FALSE(Axis(0, 1).IsLinked()) << "the dissolved group let its last axis go";
    // Reading again into a coordination that already holds a bound group works too, and the
    // returned count covers the whole stream.
    EXPECT_EQ(qel_ReadObject(read, bytes), static_cast<int32_t>(bytes.size()));
}

TEST_F(VlAxisCoordination, RebindTakesTheDocumentsOwnerID)
{
    coordination.Link(Ref(0, 0), Ref(1, 0));
    qel_Bytes bytes = qel_WrittenBytes(coordination);
    bdl_MDocument other(bdl_CComponentContainer::AllocateOwnerID());
    vl_CAxisCoordination read;
    qel_ReadObject(read, bytes);
    read.Rebind(document.GetOwnerID());
    ASSERT_EQ(read.GetSynchronizers().size(), 1u);
    // All references are now looked up under the other owner id. Both members fail to resolve,
    // although the same references had just been bound in the first document.
    read.Rebind(other.GetOwnerID());
    EXPECT_TRUE(read.GetSynchronizers().empty()) << "the other document has no such graphs";
}

// Graph 1's horizontal axis and graph 2's vertical axis, linked, in a document whose owner
// id is patched in (bytes 8 to 11 of each component reference).
std::string GroupBytes(const std::string& owner)
{
    // Every layer has a 10-byte header. The component reference takes 18 bytes and the two indices
    // 8, which gives the 26 of 001A.
    const auto reference = [&](const char* component, const char* axis) {
        return std::string("0000 0001 'AxEx' 001A") +
               "0000 0001 'CmRf' 0008 " + owner + component + // the component reference
               "00000000" + axis;                              // graph index, axis index
    };
    // A count of 4 bytes and two references of 36 make 76, or 004C. The second argument of Link
    // joins first, so component 2 with axis 1 is written before component 1 with axis 0.
    return "0000 0001 'AxSn' 004C 00000002" + reference("00000002", "00000001") + reference("00000001", "00000000");
}

TEST_F(VlAxisCoordination, WritesGoldenBytes)
{
    coordination.Link(Ref(0, 0), Ref(1, 1));
    char owner[16];
    // Owner ids differ from one fixture to the next, so the eight digits are filled in at run
    // time.
    std::snprintf(owner, sizeof owner, "%08X", document.GetOwnerID());
    const std::string group = GroupBytes(owner);
    EXPECT_EQ(qel_WrittenBytes(coordination),
              qel_HexBytes("0000 0001 'axcr' 005A 00000001" + group));
    EXPECT_EQ(qel_WrittenBytes(*coordination.GetSynchronizers()[0]), qel_HexBytes(group));
    // The other written form is compared by length only: the group plus 14 bytes, 10 for the
    // header and 4 for the group count.
    EXPECT_EQ(qel_WrittenBytes(coordination, false).size(), qel_HexBytes(group).size() + 14);
}

TEST_F(VlAxisCoordination, RefusesCountsPastTheBytes)
{
    struct SRow {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // In the last row the 18 bytes of 0012 are the group count, the inner header and a member
    // count of 65536 with nothing behind it; the group count is accepted, so the error has to come
    // from the group.
    const SRow rows[] = {
        {"negative group count", "0000 0001 'axcr' 0004 FFFFFFFF", "vl_CAxisCoordination: group count"},
        {"group count past the bytes", "0000 0001 'axcr' 0004 00000001", "vl_CAxisCoordination: group count"},
        {"member count past the bytes", "0000 0001 'axcr' 0012 00000001 0000 0001 'AxSn' 0004 00010000",
         "vl_CAxisSynchronizer: member count"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAxisCoordination read;
        QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(read, qel_HexBytes(row.bytes)), qel_XFormatError, row.message);
    }
}

TEST_F(VlAxisCoordination, StreamCutAtAnyLengthThrowsTheFormatError)
{
    coordination.Link(Ref(0, 0), Ref(1, 1));
    const qel_Bytes bytes = qel_WrittenBytes(coordination);
    // The full length is left out, since an uncut stream can be read without error.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        vl_CAxisCoordination read;
        // With fewer than 2 bytes not even the first 16-bit field of the header is complete, which
        // gives a different exception with an empty message.
        if (length < 2)
            QEL_EXPECT_THROW_MSG(qel_ReadObject(read, cut), qel_XUnderflowError, "");
        else
            QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(read, cut), qel_XFormatError, "qel_MStreamable: ");
    }
}

TEST_F(VlAxisCoordination, LinkCommandUndoesAndRedoesAsOneStep)
{
    // Two groups, {0:0, 0:1} and {1:0, 1:1}, with different ranges; the command links 0:1
    // to 1:0, merging them.
    coordination.Link(Ref(0, 0), Ref(0, 1));
    coordination.Link(Ref(1, 0), Ref(1, 1));
    SetBounds(Axis(0, 0), 1, 2);
    SetBounds(Axis(1, 0), 30, 40);
    qel_CUndoHistory& history = document.GetUndoHistory();
    // Do(true) enters the command in the document's undo history, on which Undo and Redo then act,
    // so the test does not delete it.
    auto* command = new vl_CSynchronizeAxesCommand(&document, coordination, document.GetOwnerID(), Ref(0, 1), Ref(1, 0));
    EXPECT_EQ(command->GetUndoText(), "&Undo Link Axes");
    EXPECT_EQ(command->GetRedoText(), "&Redo Link Axes");
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(GroupSizes(), std::vector<int32_t>{4});
    // The range of 0:1, the first axis given, wins: it had received 1 to 2 from 0:0, and it now
    // replaces 30 to 40 in the other group.
    EXPECT_EQ(Bounds(Axis(1, 1)), std::make_pair(1.0, 2.0));
    EXPECT_EQ(sounds.played, std::vector<int16_t>{259});

    // The second round shows that a redo leaves enough behind for the next undo to split the
    // groups again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        history.Undo();
        EXPECT_EQ(GroupSizes(), (std::vector<int32_t>{2, 2}));
        EXPECT_EQ(Bounds(Axis(0, 1)), std::make_pair(1.0, 2.0));
        EXPECT_EQ(Bounds(Axis(1, 0)), std::make_pair(30.0, 40.0));
        EXPECT_EQ(Bounds(Axis(1, 1)), std::make_pair(30.0, 40.0));
        for (const auto& [graph, axis] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
            EXPECT_TRUE(Axis(graph, axis).IsLinked());
        // The restored groups work: a change stays inside its own group.
        Axis(1, 1).SetUpperBound(41);
        EXPECT_EQ(Bounds(Axis(1, 0)).second, 41.0);
        EXPECT_EQ(Bounds(Axis(0, 0)).second, 2.0);
        Axis(1, 1).SetUpperBound(40);

        history.Redo();
        EXPECT_EQ(GroupSizes(), std::vector<int32_t>{4});
        EXPECT_EQ(Bounds(Axis(1, 0)), std::make_pair(1.0, 2.0));
        // Reaches 0:0 in what used to be the other group, so the redone link is a working one. The
        // bound is then set back to 2 for the next round.
        Axis(1, 1).SetUpperBound(3);
        EXPECT_EQ(Bounds(Axis(0, 0)).second, 3.0);
        Axis(1, 1).SetUpperBound(2);
    }
}

TEST_F(VlAxisCoordination, LinkCommandOnFreeAxesUndoesToNoLinks)
{
    SetBounds(Axis(2, 0), 5, 6);
    auto* command = new vl_CSynchronizeAxesCommand(&document, coordination, document.GetOwnerID(), Ref(0, 0), Ref(2, 0));
    ASSERT_TRUE(command->Do(true));
    // The second axis gives up 5 to 6 for the range of the first; undo has to bring back that
    // range as well as the missing link.
    EXPECT_EQ(Bounds(Axis(2, 0)), std::make_pair(0.0, 10.0));
    document.GetUndoHistory().Undo();
    EXPECT_TRUE(coordination.GetSynchronizers().empty());
    EXPECT_FALSE(Axis(0, 0).IsLinked());
    EXPECT_FALSE(Axis(2, 0).IsLinked());
    EXPECT_EQ(Bounds(Axis(2, 0)), std::make_pair(5.0, 6.0));
}

TEST_F(VlAxisCoordination, UnlinkCommandUndoesAndRedoesAsOneStep)
{
    // A group of three; the second leaves it, and the others stay linked.
    coordination.Link(Ref(0, 0), Ref(1, 0));
    coordination.Link(Ref(0, 0), Ref(2, 0));
    // Set on one member, the range reaches all three, so the axis about to leave has 3 to 4 as
    // well.
    SetBounds(Axis(0, 0), 3, 4);
    auto* command = new vl_CUnlinkAxisCommand(&document, coordination, document.GetOwnerID(), Ref(1, 0));
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(GroupSizes(), std::vector<int32_t>{2});
    EXPECT_FALSE(Axis(1, 0).IsLinked());

    document.GetUndoHistory().Undo();
    EXPECT_EQ(GroupSizes(), std::vector<int32_t>{3});
    EXPECT_TRUE(Axis(1, 0).IsLinked());
    EXPECT_EQ(Bounds(Axis(1, 0)), std::make_pair(3.0, 4.0)) << "its range came back";
    Axis(2, 0).SetUpperBound(5);
    EXPECT_EQ(Bounds(Axis(1, 0)).second, 5.0);
    // Back to the range the command knew, so that Redo starts from the state that Undo had left.
    Axis(2, 0).SetUpperBound(4);

    document.GetUndoHistory().Redo();
    EXPECT_EQ(GroupSizes(), std::vector<int32_t>{2});
    EXPECT_FALSE(Axis(1, 0).IsLinked());
    // Both directions are tested: a change of the axis that left does not reach the group, and the
    // next one, on 0:0, still reaches 2:0.
    Axis(1, 0).SetUpperBound(9);
    EXPECT_EQ(Bounds(Axis(0, 0)).second, 4.0) << "the unlinked axis goes its own way";
    Axis(0, 0).SetUpperBound(6);
    EXPECT_EQ(Bounds(Axis(2, 0)).second, 6.0) << "the other two stay linked";
}

TEST_F(VlAxisCoordination, CoordinationCommandRestoresTheLinks)
{
    coordination.Link(Ref(0, 0), Ref(1, 0));
    // Must be created before the links change: Undo brings back the links as they were at this
    // moment. Here the test makes the change itself, where the other two commands make it in Do.
    auto* command = new vl_CAxisCoordinationCommand(&document, coordination, document.GetOwnerID());
    // Taking one of two members out dissolves the group, so the list is already empty when Do is
    // called.
    coordination.RemoveAxis(Ref(0, 0));
    ASSERT_TRUE(command->Do(true));
    EXPECT_TRUE(coordination.GetSynchronizers().empty());
    document.GetUndoHistory().Undo();
    EXPECT_EQ(GroupSizes(), std::vector<int32_t>{2});
    EXPECT_TRUE(Axis(0, 0).IsLinked());
    EXPECT_TRUE(Axis(1, 0).IsLinked());
    // A restored group has to pass on bounds again, not just mark its axes as linked.
    Axis(0, 0).SetUpperBound(77);
    EXPECT_EQ(Bounds(Axis(1, 0)).second, 77.0);
    document.GetUndoHistory().Redo();
    EXPECT_TRUE(coordination.GetSynchronizers().empty());
}

} // namespace
