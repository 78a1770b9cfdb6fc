/*
 * Checks a node that shows several attributes of its upstream node as one long column: with n
 * upstream cases, stacked case i is upstream case i % n in block i / n. The fixture stacks A and B
 * over five cases, so cases 0 to 4 read A and 5 to 9 read B. The tests send reads, writes and
 * selections down through the node, and follow upstream changes back up as announcements in each
 * block. The last part compares block reads with single reads through several chains of nodes.
 */
#include "vl_CaseDataTestSupport.h"
#include "vl_ChainTestSupport.h"

#include "qel_ExpectThrow.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseIterator.h"
#include "vl_CGenClientCaseIterator.h"
#include "vl_CGroupCaseAttribute.h"
#include "vl_CStackedAttributesNode.h"

#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A collection of 5 cases with A = 0 .. 4 and B = 10 .. 14, stacked as A, B.
class VlStackedAttributesNode : public vl_CChainTest {
protected:
    void SetUp() override
    {
        vl_CChainTest::SetUp();
        source.RenameAttribute(source.x, "A");
        // The reference is copied after the rename, and its own name is refreshed so that it says
        // "A" as well.
        a = source.x;
        a.RefreshName();
        source.AddAttribute(b, "B", 0);
        // The qualified call runs the array's own SetNumber, whatever the source class overrides.
        for (int32_t i = 0; i < 5; ++i)
            source.vl_CHomoCaseArray::SetNumber(i, b, 10 + i);
        node.SetUpstream(&source);
        node.AddStackedAttribute(a);
        node.AddStackedAttribute(b);
    }
    std::string Group(int32_t i) const
    {
        vl_CDataElement value;
        node.GetValue(i, node.GetGroupReference(), value, kUnitModeConvertible);
        return value.GetString();
    }

    // Declared before the node, so it is destroyed after it: the node holds a pointer to this
    // source from SetUpstream.
    vl_CTestSource source{{0, 1, 2, 3, 4}};
    vl_CAttributeReference a, b;
    vl_CStackedAttributesNode node;
};

// Every other case lacks a value: the generic iterator must skip those.
class CGappyClient final : public vl_CCaseDataClient {
public:
    // Only odd cases can have a value, and the base class must agree, so an index past the end
    // still has none.
    bool HasValue(int32_t i, const vl_CAttributeReference& attribute) const override
    {
        return i % 2 == 1 && vl_CCaseDataClient::HasValue(i, attribute);
    }
};

} // namespace

TEST_F(VlStackedAttributesNode, StacksTwoAttributesIntoTenCases)
{
    ASSERT_TRUE(node.IsStacking());
    EXPECT_EQ(node.GetCaseCount(), 10);
    // 7 is 1 * 5 + 2: block 1 (B), upstream case 2. Indexes outside 0 to 9 give -1 instead of
    // wrapping into a block.
    EXPECT_EQ(node.ToUpstreamIndex(7), 2);
    EXPECT_EQ(node.ToUpstreamIndex(10), -1);
    EXPECT_EQ(node.ToUpstreamIndex(-1), -1);
    EXPECT_EQ(node.GetRootCase(7), (vl_SCaseReference{&node, 7}));
    EXPECT_EQ(Group(7), "B");
    EXPECT_EQ(Group(1), "A");
    EXPECT_EQ(node.GetNumber(7, node.GetValueReference()), 12);
    EXPECT_EQ(node.GetNumber(3, node.GetValueReference()), 3);
    vl_CAttributeReference found;
    ASSERT_TRUE(node.FindAttribute("__value__", found, false));
    EXPECT_EQ(found, node.GetValueReference());
    EXPECT_TRUE(node.HasCaseAttribute(node.GetValueReference()));
    EXPECT_TRUE(node.HasCaseAttribute(node.GetGroupReference()));
    EXPECT_TRUE(node.HasCaseAttribute(a));
    EXPECT_TRUE(vl_IsInternalAttributeName("__value__"));
    EXPECT_FALSE(vl_IsInternalAttributeName("_x"));
    // The iterator walks all ten stacked values.
    auto it = node.NewCaseIterator(node.GetValueReference());
    std::vector<double> values;
    for (it->First(); !it->IsDone(); it->Next())
        values.push_back(it->GetReal());
    EXPECT_EQ(values, (std::vector<double>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14}));
}

// Which entries count: only bound references add a block.
TEST_F(VlStackedAttributesNode, OnlyBoundReferencesMakeBlocks)
{
    struct SRow {
        const char* name;
        std::vector<int> entries; // 0 = A, 1 = B, -1 = unbound
        int32_t cases;
    };
    // Stacking needs two bound references. An unbound one between them takes no block, and the
    // same attribute given twice makes two blocks, hence 3 * 5 = 15 cases in the last row.
    const SRow rows[] = {
        {"one attribute does not stack", {0}, 5},
        {"one bound and one unbound", {0, -1}, 5},
        {"unbound between two bound", {0, -1, 1}, 10},
        {"three", {0, 1, 0}, 15},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        node.ClearStackedAttributes();
        for (int entry : row.entries) {
            vl_CAttributeReference ref = entry == 0 ? a : (entry == 1 ? b : vl_CAttributeReference());
            node.AddStackedAttribute(ref);
        }
        EXPECT_EQ(node.GetCaseCount(), row.cases);
        EXPECT_EQ(node.IsIndexMapped(), row.cases > 5);
    }
}

TEST_F(VlStackedAttributesNode, RemovingTheSecondAttributeEndsStacking)
{
    vl_CChainRecorder recorder(&node);
    // The cast relies on the recorder being given STOf alone, which carries an attribute.
    vl_CNotificationRecorder offs(&node, {"STOf"}, [](const qel_CNotification& n) {
        return "[" + static_cast<const vl_CThingNotification&>(n).GetAttribute().GetName() + "]";
    });
    // One attribute cannot stack, so removing B drops A too: the count goes from 2 to 0, and STOf
    // names A, the one that was left. The removal of the extra cases is announced before STOf.
    node.RemoveStackedAttributeAt(1);
    EXPECT_EQ(recorder.log, (vl_Log{"Ccrm", "STOf"}));
    EXPECT_EQ(offs.log, (vl_Log{"STOf[A]"}));
    EXPECT_EQ(node.GetStackedCount(), 0);
    EXPECT_EQ(node.GetCaseCount(), 5);
}

TEST_F(VlStackedAttributesNode, SettingTheValueWritesTheStackedAttribute)
{
    vl_CChainRecorder atSource(&source);
    // Case 7 lies in block B at upstream case 2, so B changes there and A keeps its 2. The source
    // announces its own case index, not the stacked one.
    node.SetNumber(7, node.GetValueReference(), 99);
    EXPECT_EQ(source.GetNumber(2, b), 99);
    EXPECT_EQ(source.GetNumber(2, a), 2);
    EXPECT_EQ(atSource.log, (vl_Log{"Ccvl(2,1)"}));
    node.SetNumber(12, node.GetValueReference(), 5); // past the blocks: nothing
    node.SetNumber(1, node.GetGroupReference(), 5);  // read-only
    EXPECT_EQ(atSource.log.size(), 1u);
}

TEST_F(VlStackedAttributesNode, ValueUnitIsCommonToTheStackedAttributes)
{
    vl_SColumnUnits units;
    // One ft is 0.3048 m, so A in m and B in ft can share a unit and the value column reports m.
    // Seconds cannot be converted to m, and a column without a unit has nothing to share; both
    // give 0.
    const uint16_t ft = vl_SColumnUnits::Add("us:length:ft", "ft", units.m, 0.3048);
    source.SetUnit(a, units.m);
    source.SetUnit(b, ft);
    EXPECT_EQ(node.GetUnit(node.GetValueReference()), units.m);
    EXPECT_EQ(node.GetUnit(node.GetGroupReference()), 0);
    source.SetUnit(b, units.s);
    EXPECT_EQ(node.GetUnit(node.GetValueReference()), 0);
    source.SetUnit(b, 0);
    EXPECT_EQ(node.GetUnit(node.GetValueReference()), 0);
}

TEST_F(VlStackedAttributesNode, SelectingStackedCasesSelectsTheirUpstreamCases)
{
    // Cases 2 and 7 are both upstream case 2, so one case is selected upstream while the node
    // counts two.
    qel_CIndexSet selection;
    selection.Add(2);
    selection.Add(7);
    node.SetSelection(selection);
    EXPECT_EQ(source.CountSelected(), 1);
    EXPECT_TRUE(source.IsSelected(2));
    EXPECT_TRUE(node.IsSelected(7));
    EXPECT_TRUE(node.IsSelected(2));
    EXPECT_EQ(node.CountSelected(), 2);
}

// An upstream case stands for one stacked case in each block; every change is announced
// in each of them.
TEST_F(VlStackedAttributesNode, UpstreamChangesAreAnnouncedInEveryBlock)
{
    vl_CChainRecorder recorder(&node);
    source.SetNumber(2, a, 7);
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccvl(2,1)", "Ccvl(7,1)", "NSen"}));
    recorder.Clear();
    // The second announcement is at 7, not 6: the first block has already grown to 6 cases, so
    // upstream case 1 of block B is 6 + 1.
    source.InsertCases(1, 1, 4); // 6 cases: blocks start at 0 and 6
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccin(1,1;tag 4)", "Ccin(7,1;tag 4)", "NSen"}));
    EXPECT_EQ(node.GetCaseCount(), 12);
    recorder.Clear();
    // Going from the last block to the first keeps the announced indexes valid: removing 0 and 1
    // first would move the second block's cases from 6 down to 4.
    source.RemoveCases(0, 2); // before: blocks of 6; the last block's cases go first
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccrm(6,2)", "Ccrm(0,2)", "NSen"}));
    EXPECT_EQ(node.GetCaseCount(), 8);
    // Four upstream cases are left, so stacked case 4 is the first of block B. It is the original
    // case 1, whose B is 11.
    EXPECT_EQ(node.GetNumber(4, node.GetValueReference()), 11);
}

TEST_F(VlStackedAttributesNode, RenamingAStackedAttributeRefreshesItsGroupName)
{
    vl_CChainRecorder recorder(&node);
    source.RenameAttribute(b, "Bee");
    source.BroadcastAttributeChange(kNotifyAttributeRenamed, b);
    EXPECT_EQ(Group(7), "Bee");
    // The last entry has no case range, unlike "Ccvl(2,1)" for a single value: the group name
    // changes in a whole block.
    ASSERT_FALSE(recorder.log.empty());
    EXPECT_EQ(recorder.log.back(), "Ccvl");
}

TEST_F(VlStackedAttributesNode, StreamsTheStackedReferences)
{
    const qel_Bytes bytes = qel_WrittenBytes(node);
    vl_CStackedAttributesNode back;
    back.SetUpstream(&source);
    qel_ReadObject(back, bytes);
    ASSERT_EQ(back.GetStackedCount(), 2);
    // The references read from the stream are bound to the upstream attributes here, before the
    // case count is checked; only bound ones make blocks.
    back.RebindStackedAttributes();
    EXPECT_EQ(back.GetCaseCount(), 10);
    // A count that the layer's bytes cannot hold.
    qel_Bytes bad = bytes;
    const qel_Bytes count = qel_HexBytes("7F FF FF FF");
    // The stacked layer is the last; its count follows the local store.
    const size_t at = bad.size() - static_cast<size_t>(node.GetLayerSize());
    // Overwrites the four count bytes with 2147483647, the largest int32_t. The reader must
    // compare it with the bytes left before it makes room for that many references.
    std::copy(count.begin(), count.end(), bad.begin() + static_cast<long>(at));
    vl_CStackedAttributesNode refused;
    QEL_EXPECT_THROW_MSG(qel_ReadObject(refused, bad), qel_XFormatError,
                         "Stacked attributes: 2147483647 references in 24 bytes");
}

TEST_F(VlStackedAttributesNode, GenericIteratorSkipsCasesWithoutValues)
{
    CGappyClient gappy;
    gappy.SetUpstream(&source);
    vl_CGenClientCaseIterator it(gappy, a);
    std::vector<int32_t> forward, backward;
    // Cases 0, 2 and 4 are skipped in both directions, including at the ends: First lands on 1 and
    // Last on 3.
    for (it.First(); !it.IsDone(); it.Next())
        forward.push_back(it.GetIndex());
    for (it.Last(); !it.IsDone(); it.Previous())
        backward.push_back(it.GetIndex());
    EXPECT_EQ(forward, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(backward, (std::vector<int32_t>{3, 1}));
}

TEST_F(VlStackedAttributesNode, GroupAndValueAttributesOnTheirOwn)
{
    std::vector<vl_CAttributeReference> sources{a, b};
    vl_CGroupCaseAttribute group(nullptr, &sources);
    vl_CValueCaseAttribute value(nullptr, &sources);
    // Without an upstream node there are no cases, although two attributes are listed; the block
    // length comes from that node.
    EXPECT_EQ(value.GetCaseCount(), 0);
    group.SetUpstreamNode(&source);
    value.SetUpstreamNode(&source);
    qel_CString text = "untouched";
    group.GetString(4, text);
    EXPECT_EQ(text, "A");
    // Case 10 is past both blocks, so the text keeps the "A" from the read before.
    group.GetString(10, text);
    EXPECT_EQ(text, "A");
    // 6 is 5 + 1, so this reads and later writes B of upstream case 1.
    EXPECT_EQ(value.GetReal(6), 11);
    source.vl_CHomoCaseArray::SetValue(1, b, vl_CDataElement());
    EXPECT_TRUE(value.IsMissing(6));
    value.SetReal(6, 2.5);
    EXPECT_EQ(source.GetNumber(1, b), 2.5);
    // Text does not go through to the numeric column: the 2.5 written before stays.
    value.SetString(6, "no");
    EXPECT_EQ(source.GetNumber(1, b), 2.5);
    vl_CDataElement past;
    value.GetValue(10, past);
    EXPECT_TRUE(past.IsEmpty());
    EXPECT_EQ(group.Clone(), nullptr);
}

namespace {

// Reads the node's column of the attribute from the second case on, one by one and in
// blocks of three, as bit patterns with the index after the read.
struct SReads {
    std::vector<uint64_t> single;
    std::vector<uint64_t> blocks;
    int32_t singleEnd = 0;
    int32_t blocksEnd = 0;
};

// Both iterators step past the first case, so the block read has to start in the middle of a
// column. The values are kept as bits because a NaN, which stands for a missing value, is not
// equal to itself as a double.
SReads ReadBothWays(const vl_CCaseDataNode& node, const vl_CAttributeReference& attribute)
{
    SReads reads;
    const std::unique_ptr<vl_CCaseIterator> single = node.NewCaseIterator(attribute);
    for (single->First(), single->Next(); !single->IsDone(); single->Next())
        reads.single.push_back(std::bit_cast<uint64_t>(single->GetReal()));
    reads.singleEnd = single->GetIndex();
    const std::unique_ptr<vl_CCaseIterator> blocks = node.NewCaseIterator(attribute);
    blocks->First();
    blocks->Next();
    double block[3];
    // A block may come back short, so n values are taken rather than three; 0 ends the loop. Four
    // plain values come as 3 and then 1. The stacked column has nine left, and the second group of
    // three would span the end of A and the start of B.
    for (int32_t n; (n = blocks->ReadReals(block, 3, 0)) > 0;)
        for (int32_t k = 0; k < n; ++k)
            reads.blocks.push_back(std::bit_cast<uint64_t>(block[k]));
    reads.blocksEnd = blocks->GetIndex();
    return reads;
}

} // namespace

// Reading a column in blocks through the chain (the source's column read where the
// numbers are plain) gives what reading it one by one gives: plain numbers, a missing
// value, a number with a unit, a local attribute, a filter in between, stacking, and a
// client whose cases lack values (it passes no block read on). Where the values are
// plain they are checked too.
TEST_F(VlStackedAttributesNode, BlockReadsThroughTheChainGiveTheOneByOneValues)
{
    const vl_SColumnUnits u;
    // This node has no stacked attributes, so it passes the source's cases on one to one and adds
    // the local column L.
    vl_CStackedAttributesNode plain;
    plain.SetUpstream(&source);
    vl_CAttributeReference local;
    plain.AddAttribute(local, "L", 0);
    for (int32_t i = 0; i < 5; ++i)
        plain.SetNumber(i, local, 100 + i);
    vl_CCaseDataFilter filtered;
    filtered.SetUpstream(&source);
    vl_CStackedAttributesNode overFilter;
    overFilter.SetUpstream(&filtered);
    CGappyClient gappy;
    gappy.SetUpstream(&source);
    vl_CStackedAttributesNode overGaps;
    overGaps.SetUpstream(&gappy);
    // The rows run in order and share one source, and what prepare changes is not undone. The
    // stacking row therefore has to come before the two that alter B, and the row with a unit
    // still has the missing value in case 2. The gappy row starts at case 1 and steps to 3, which
    // leaves one value.
    const struct {
        const char* name;
        std::function<void()> prepare;
        const vl_CCaseDataNode& node;
        vl_CAttributeReference attribute;
        std::vector<double> expected;
    } rows[] = {
        {"plain numbers", [] {}, plain, a, {1, 2, 3, 4}},
        {"stacking", [] {}, node, node.GetValueReference(), {1, 2, 3, 4, 10, 11, 12, 13, 14}},
        {"missing value", [this] { source.vl_CHomoCaseArray::SetValue(2, b, vl_CDataElement()); }, plain, b, {}},
        {"number with a unit", [this, &u] { source.vl_CHomoCaseArray::SetValue(3, b, vl_RealCell(5, u.m)); }, plain,
         b, {}},
        {"local attribute", [] {}, plain, local, {101, 102, 103, 104}},
        {"filter in between", [] {}, overFilter, a, {1, 2, 3, 4}},
        {"cases without values", [] {}, overGaps, a, {3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare();
        const SReads reads = ReadBothWays(row.node, row.attribute);
        EXPECT_EQ(reads.blocks, reads.single);
        // The index after the last read must agree too, so that a caller can mix both ways of
        // reading.
        EXPECT_EQ(reads.blocksEnd, reads.singleEnd);
        // An empty list means that the two ways are only compared with each other.
        if (row.expected.empty())
            continue;
        std::vector<uint64_t> expected;
        for (double x : row.expected)
            expected.push_back(std::bit_cast<uint64_t>(x));
        EXPECT_EQ(reads.single, expected);
    }
}
