#include "vl_CCollectionOrder.h"

#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "qel_TestSinks.h"
#include "qel_CIndexSet.h"
#include "qel_Exceptions.h"
#include "vl_CDataElement.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using SEntry = vl_CCollectionOrder::SEntry;

// Stand-ins for nodes: the order only compares and streams their addresses.
char gNodeA;
char gNodeB;
vl_CCaseDataNode* const A = reinterpret_cast<vl_CCaseDataNode*>(&gNodeA);
vl_CCaseDataNode* const B = reinterpret_cast<vl_CCaseDataNode*>(&gNodeB);

// Streams A as id 1 and B as id 2, each with the given number of cases.
class CTestHelper : public vl_CCollectionOrder::CDataSourceHelper {
public:
    CTestHelper(int32_t casesA = 1000000, int32_t casesB = 1000000) : mCases{{1, casesA}, {2, casesB}} {}
    unsigned int IdOf(const vl_CCaseDataNode* node) const override { return node == A ? 1 : 2; }
    vl_CCaseDataNode* NodeOf(unsigned int id) const override
    {
        if (id != 1 && id != 2)
            throw std::out_of_range("unknown node id");
        return id == 1 ? A : B;
    }
    int32_t CaseCountOf(unsigned int id) const override { return mCases.at(id); }

private:
    std::map<unsigned int, int32_t> mCases;
};

vl_CCollectionOrder MakeOrder(const std::vector<SEntry>& entries)
{
    vl_CCollectionOrder order;
    for (const SEntry& entry : entries)
        order.AppendRun(entry.node, entry.index, 1);
    return order;
}

qel_Bytes LayerBytes(vl_CCollectionOrder& order)
{
    CTestHelper helper;
    vl_CCollectionOrder::CSetDataSourceHelper set(order, helper);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    order.WriteLayer(stream);
    EXPECT_EQ(order.GetLayerSize(), static_cast<int32_t>(sink.GetBytes().size()));
    return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

void ReadLayerBytes(vl_CCollectionOrder& order, const qel_Bytes& bytes, const CTestHelper& helper = CTestHelper())
{
    vl_CCollectionOrder::CSetDataSourceHelper set(order, helper);
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, true);
    order.ReadLayer(stream);
}

vl_CDataElement Real(double x)
{
    vl_CDataElement value;
    value.SetReal(x);
    return value;
}

vl_CDataElement Text(const char* text)
{
    vl_CDataElement value;
    value.SetString(text);
    return value;
}

vl_CDataElement Boolean(bool b)
{
    vl_CDataElement value;
    value.SetBoolean(b);
    return value;
}

} // namespace

// The node table holds 16-bit numbers: an order names at most kMaxNodes nodes at once. The
// next one is refused with the order left as it was; once entries of earlier nodes are gone,
// their numbers are given back and every remaining entry still names its own node.
TEST(VlCollectionOrder, NamesAtMostTheLargestNumberOfNodes)
{
    constexpr size_t kMost = vl_CCollectionOrder::kMaxNodes;
    std::vector<char> nodes(kMost + 2);
    const auto nodeAt = [&](size_t k) { return reinterpret_cast<vl_CCaseDataNode*>(&nodes[k]); };
    vl_CCollectionOrder order;
    for (size_t k = 0; k < kMost; ++k)
        order.AppendRun(nodeAt(k), static_cast<int32_t>(k % 7), 1);
    const std::vector<SEntry> full(order.GetEntries().begin(), order.GetEntries().end());
    QEL_EXPECT_THROW_MSG(order.AppendRun(nodeAt(kMost), 0, 1), std::length_error,
                         "vl_CCollectionOrder: more than 65535 nodes in one order");
    QEL_EXPECT_THROW_MSG(order.SetEntry(3, {nodeAt(kMost), 2}), std::length_error,
                         "vl_CCollectionOrder: more than 65535 nodes in one order");
    EXPECT_EQ(order.GetEntries(), full);
    // A node already named, and the empty reference, still go in.
    order.InsertRun(nodeAt(5), 9, 2, 0);
    order.AppendRun(nullptr, -1, 1);
    EXPECT_EQ(order.GetEntry(1), (SEntry{nodeAt(5), 10}));
    EXPECT_EQ(order.GetEntry(order.GetCount() - 1), (SEntry{nullptr, -1}));

    // Keep the entries of the first and the last thousand nodes: the others' numbers come
    // free, and the entries kept still name their nodes after the table is renumbered.
    order.RemoveRange(order.GetCount() - 1, 1);
    order.RemoveRange(0, 2);
    order.RemoveRange(1000, static_cast<int32_t>(kMost) - 2000);
    std::vector<SEntry> expected(full.begin(), full.begin() + 1000);
    expected.insert(expected.end(), full.end() - 1000, full.end());
    EXPECT_EQ(order.GetEntries(), expected);
    order.AppendRun(nodeAt(kMost), 4, 2);
    order.AppendRun(nodeAt(kMost + 1), 0, 1);
    expected.push_back({nodeAt(kMost), 4});
    expected.push_back({nodeAt(kMost), 5});
    expected.push_back({nodeAt(kMost + 1), 0});
    EXPECT_EQ(order.GetEntries(), expected);
}

TEST(VlCollectionOrder, RunLengthLayerTable)
{
    // Empty order, one long run (counts past 253 take three bytes), runs broken by node and
    // by a gap in the indices, and a count past 65535.
    std::vector<SEntry> longRun;
    for (int32_t i = 0; i < 300; ++i)
        longRun.push_back({A, i});
    std::vector<SEntry> huge;
    for (int32_t i = 0; i < 70000; ++i)
        huge.push_back({B, i});
    struct SRow {
        const char* name;
        std::vector<SEntry> entries;
        const char* bytes;
    };
    const SRow rows[] = {
        {"empty", {}, "00"},
        {"300 entries", longRun, "FE012C 01 00 FE012C"},
        {"three runs", {{A, 0}, {A, 1}, {B, 0}, {A, 2}}, "04 01 00 02 02 00 01 01 02 01"},
        {"gap breaks a run", {{A, 0}, {A, 2}}, "02 01 00 01 01 02 01"},
        {"falling indices", {{A, 1}, {A, 0}}, "02 01 01 01 01 00 01"},
        {"count past 65535", huge, "FF00011170 02 00 FF00011170"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollectionOrder order = MakeOrder(row.entries);
        const qel_Bytes bytes = LayerBytes(order);
        EXPECT_EQ(bytes, qel_HexBytes(row.bytes));
        vl_CCollectionOrder read;
        read.AppendRun(B, 5, 3);
        ReadLayerBytes(read, bytes);
        EXPECT_EQ(read.GetEntries(), row.entries);
    }
}

TEST(VlCollectionOrder, RunLengthReaderRejectsDamagedRuns)
{
    // Each row would otherwise loop forever, read past what exists, or alias two cases.
    struct SRow {
        const char* name;
        const char* bytes;
        const char* message;
    };
    const SRow rows[] = {
        {"run of length 0", "02 01 00 00 01 00 02", "run of length 0 at entry 0"},
        {"run past the count", "02 01 00 03", "run of 3 entries past the count 2 at entry 0"},
        {"index past the node", "02 01 09 02", "run 9 + 2 past the 10 cases of node 1 at entry 0"},
        {"huge first index", "01 01 FFFFFFFFFF 01", "run 4294967295 + 1 past the 10 cases of node 1 at entry 0"},
        {"repeated index", "03 01 00 02 01 01 01", "case 1 of node 1 named twice at entry 2"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollectionOrder order;
        QEL_EXPECT_THROW_MSG(ReadLayerBytes(order, qel_HexBytes(row.bytes), CTestHelper(10, 10)), qel_XFormatError,
                             std::string("vl_CCollectionOrder: ") + row.message);
    }
    vl_CCollectionOrder order;
    QEL_EXPECT_THROW_MSG(ReadLayerBytes(order, qel_HexBytes("05 01 00 02")), qel_XUnderflowError, "");
    QEL_EXPECT_THROW_MSG(ReadLayerBytes(order, qel_HexBytes("01 07 00 01")), std::out_of_range, "unknown node id");
}

// A helper may stream the null node (an order of empty references): its runs read back as
// empty entries, which raise no index bound, beside the runs of a real node.
TEST(VlCollectionOrder, RunsOfTheNullNodeReadAsEmptyEntries)
{
    class CNullHelper : public CTestHelper {
    public:
        unsigned int IdOf(const vl_CCaseDataNode* node) const override
        {
            return node == nullptr ? 3 : CTestHelper::IdOf(node);
        }
        vl_CCaseDataNode* NodeOf(unsigned int id) const override
        {
            return id == 3 ? nullptr : CTestHelper::NodeOf(id);
        }
        int32_t CaseCountOf(unsigned int id) const override { return id == 3 ? 10 : CTestHelper::CaseCountOf(id); }
    };
    const CNullHelper helper;
    vl_CCollectionOrder read;
    ReadLayerBytes(read, qel_HexBytes("04 03 00 02 01 04 01 03 02 01"), helper);
    EXPECT_EQ(read.GetEntries(), (std::vector<SEntry>{{nullptr, -1}, {nullptr, -1}, {A, 4}, {nullptr, -1}}));
    EXPECT_EQ(read.GetIndexBound(), 4);
}

// The run-length layer of an order with runs of every compact size (one-, three- and
// five-byte values), cut at every length: each cut throws qel_XUnderflowError, whether the
// reader takes the bytes left at once (the count known) or value by value.
TEST(VlCollectionOrder, RunLengthLayerCutAtEveryLengthUnderflows)
{
    vl_CCollectionOrder order;
    order.AppendRun(A, 70000, 300);
    order.AppendRun(B, 5, 1);
    order.AppendRun(A, 3, 2);
    order.AppendRun(B, 300, 1);
    const qel_Bytes layer = LayerBytes(order);
    const CTestHelper helper(80000, 80000);
    for (const bool knowsCount : {true, false}) {
        for (size_t length = 0; length < layer.size(); ++length) {
            SCOPED_TRACE(testing::Message() << (knowsCount ? "count known" : "count unknown") << ", cut at "
                                            << length);
            qel_CTestReadSink in(qel_Bytes(layer.begin(), layer.begin() + static_cast<ptrdiff_t>(length)),
                                 knowsCount);
            qel_CReadStream stream(in, true);
            vl_CCollectionOrder read;
            vl_CCollectionOrder::CSetDataSourceHelper set(read, helper);
            QEL_EXPECT_THROW_MSG(read.ReadLayer(stream), qel_XUnderflowError, "");
        }
        qel_CTestReadSink in(layer, knowsCount);
        qel_CReadStream stream(in, true);
        vl_CCollectionOrder read;
        vl_CCollectionOrder::CSetDataSourceHelper set(read, helper);
        read.ReadLayer(stream);
        EXPECT_EQ(read.GetEntries(), order.GetEntries());
    }
}

TEST(VlCollectionOrder, RemoveEntriesLowersLaterIndicesOfTheSameNode)
{
    vl_CCollectionOrder order = MakeOrder({{A, 0}, {A, 3}, {A, 2}, {B, 5}, {A, 1}});
    order.RemoveEntries(2, 1);
    EXPECT_EQ(order.GetEntries(), (std::vector<SEntry>{{A, 0}, {A, 2}, {B, 5}, {A, 1}}));

    // Several at once: the same as one at a time.
    vl_CCollectionOrder batch = MakeOrder({{A, 4}, {B, 0}, {A, 0}, {A, 3}, {B, 1}, {A, 1}, {A, 2}});
    vl_CCollectionOrder single = batch;
    qel_CIndexSet positions;
    positions.Add(1);
    positions.Add(2);
    positions.Add(6);
    batch.RemoveEntriesInSet(positions);
    single.RemoveEntries(6, 1);
    single.RemoveEntries(1, 2);
    EXPECT_EQ(batch.GetEntries(), single.GetEntries());
    EXPECT_EQ(batch.GetEntries(), (std::vector<SEntry>{{A, 2}, {A, 1}, {B, 0}, {A, 0}}));

    batch.RemoveEntries(0, 10);
    EXPECT_EQ(batch.GetCount(), 0);
}

TEST(VlCollectionOrder, ShiftIndicesMovesOneNodeAndKeepsTheBound)
{
    vl_CCollectionOrder order = MakeOrder({{A, 0}, {B, 1}, {A, 1}, {A, 2}});
    EXPECT_EQ(order.GetIndexBound(), 2);
    order.ShiftIndices(A, 1, 3);
    EXPECT_EQ(order.GetEntries(), (std::vector<SEntry>{{A, 0}, {B, 1}, {A, 4}, {A, 5}}));
    EXPECT_EQ(order.GetIndexBound(), 5);
    order.ShiftIndices(A, 6, 1);
    EXPECT_EQ(order.GetEntry(3).index, 5);
    EXPECT_EQ(order.GetEntry(7), SEntry{});
    EXPECT_EQ(order.IndexOf({B, 1}), 1);
    EXPECT_EQ(order.IndexOf({B, 2}), -1);
}

// Entries name their nodes through the order's own table: a node first named by SetEntry
// or SetAllNodes, a node never named, copies and swaps that carry their tables along.
TEST(VlCollectionOrder, EntriesKeepTheirNodesThroughCopiesAndSwaps)
{
    static char nodeC;
    vl_CCaseDataNode* const C = reinterpret_cast<vl_CCaseDataNode*>(&nodeC);
    vl_CCollectionOrder order = MakeOrder({{A, 0}, {A, 1}, {A, 2}});
    vl_CCollectionOrder copy(order);
    copy.SetEntry(1, {B, 7});
    EXPECT_EQ(copy.GetEntries(), (std::vector<SEntry>{{A, 0}, {B, 7}, {A, 2}}));
    EXPECT_EQ(order.GetEntries(), (std::vector<SEntry>{{A, 0}, {A, 1}, {A, 2}}));
    EXPECT_EQ(copy.GetIndexBound(), 7);
    // A node the order never named: found nowhere, shifted nowhere.
    EXPECT_EQ(copy.IndexOf({C, 0}), -1);
    copy.ShiftIndices(C, 0, 5);
    EXPECT_EQ(copy.GetEntries(), (std::vector<SEntry>{{A, 0}, {B, 7}, {A, 2}}));
    order.Swap(copy);
    EXPECT_EQ(order.IndexOf({B, 7}), 1);
    EXPECT_EQ(copy.IndexOf({B, 7}), -1);
    copy.SetAllNodes(C);
    EXPECT_EQ(copy.GetEntries(), (std::vector<SEntry>{{C, 0}, {C, 1}, {C, 2}}));
    EXPECT_EQ(copy.IndexOf({A, 0}), -1);
    copy = order;
    EXPECT_EQ(copy.GetEntries(), order.GetEntries());
    std::vector<SEntry> walked;
    for (const SEntry& entry : copy.GetEntries())
        walked.push_back(entry);
    EXPECT_EQ(walked, (std::vector<SEntry>{{A, 0}, {B, 7}, {A, 2}}));
}

TEST(VlCollectionOrder, InsertRotateAndEmptyEntries)
{
    vl_CCollectionOrder order;
    order.AppendRun(A, 0, 2);
    order.InsertRun(B, 0, 2, 1);
    order.InsertRun(nullptr, 7, 1, 0);
    EXPECT_EQ(order.GetEntries(), (std::vector<SEntry>{{nullptr, -1}, {A, 0}, {B, 0}, {B, 1}, {A, 1}}));
    order.Rotate(1, 3, 5);
    EXPECT_EQ(order.GetEntries(), (std::vector<SEntry>{{nullptr, -1}, {B, 1}, {A, 1}, {A, 0}, {B, 0}}));
    QEL_EXPECT_THROW_MSG(order.InsertRun(A, 0, 1, 9), std::out_of_range,
                         "vl_CCollectionOrder::InsertRun: position outside the order");
}

// Every position takes the entry of its source at once, nodes and indices alike, and the
// index bound stays; sources of another length, or outside the order, throw and leave
// the order as it was.
TEST(VlCollectionOrder, PermuteTakesEachPositionsSource)
{
    vl_CCollectionOrder order = MakeOrder({{A, 0}, {B, 7}, {nullptr, -1}, {A, 2}});
    const int32_t bound = order.GetIndexBound();
    order.Permute({3, 0, 0, 2});
    EXPECT_EQ(order.GetEntries(), (std::vector<SEntry>{{A, 2}, {A, 0}, {A, 0}, {nullptr, -1}}));
    EXPECT_EQ(order.GetIndexBound(), bound);
    const std::vector<SEntry> before(order.GetEntries().begin(), order.GetEntries().end());
    QEL_EXPECT_THROW_MSG(order.Permute({0, 1, 2}), std::invalid_argument,
                         "vl_CCollectionOrder::Permute: 3 sources for 4 entries");
    QEL_EXPECT_THROW_MSG(order.Permute({0, 1, 4, 2}), std::invalid_argument,
                         "vl_CCollectionOrder::Permute: source 4 outside 4 entries");
    QEL_EXPECT_THROW_MSG(order.Permute({0, -1, 1, 2}), std::invalid_argument,
                         "vl_CCollectionOrder::Permute: source -1 outside 4 entries");
    EXPECT_EQ(order.GetEntries(), before);
}

TEST(VlCollectionOrder, AscendingSortOfMixedValues)
{
    qel_CPinnedLocale locale;
    // 3, empty, "b", true, NaN, "a", 1, then a second 1 and a second empty to show stability.
    const std::vector<vl_CDataElement> values = {Real(3), vl_CDataElement(), Text("b"), Boolean(true),
                                                 Real(std::numeric_limits<double>::quiet_NaN()), Text("a"),
                                                 Real(1), Real(1), vl_CDataElement()};
    vl_CCollectionOrder order;
    order.AppendRun(A, 0, static_cast<int32_t>(values.size()));
    const auto reader = [&](const SEntry& entry, vl_CDataElement& value) {
        value = values[static_cast<size_t>(entry.index)];
    };
    std::vector<int32_t> moves;
    order.SortByValues(reader, true, &moves);
    std::vector<int32_t> indices;
    for (const SEntry& entry : order.GetEntries())
        indices.push_back(entry.index);
    EXPECT_EQ(indices, (std::vector<int32_t>{1, 8, 4, 5, 2, 3, 6, 7, 0}));
    for (size_t old = 0; old < moves.size(); ++old)
        EXPECT_EQ(order.GetEntry(moves[old]).index, static_cast<int32_t>(old));

    order.SortByValues(reader, false);
    indices.clear();
    for (const SEntry& entry : order.GetEntries())
        indices.push_back(entry.index);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 6, 7, 3, 2, 5, 4, 1, 8}));
}

// The key sort against the comparison sort it replaced (std::stable_sort under
// CompareCaseValues) on random values of every class: numbers with many ties, both zeros
// and the infinities, NaNs of several error codes (one with its sign bit set), the empty
// value, booleans and texts, in both directions, for orders short and long enough to need
// every digit pass.
TEST(VlCollectionOrder, KeySortMatchesComparisonSort)
{
    qel_CPinnedLocale locale;
    const auto nanWithCode = [](uint64_t code, bool negative) {
        return Real(std::bit_cast<double>((negative ? 0xFFF8000000000000ULL : 0x7FF8000000000000ULL) | code));
    };
    const char* const words[] = {"pear", "Apple", "apple", "fig", ""};
    std::mt19937 random(2718);
    for (const int32_t n : {0, 1, 2, 17, 3000}) {
        for (const int mix : {0, 1, 2, 3}) {
            SCOPED_TRACE("n " + std::to_string(n) + ", mix " + std::to_string(mix));
            // mix 0: numbers only, with ties; 1: numbers, NaNs and empty values; 2: every
            // class; 3: texts only, many of them distinct, in two cases.
            std::vector<vl_CDataElement> values;
            for (int32_t i = 0; i < n; ++i) {
                if (mix == 3) {
                    const std::string word = ((random() & 1) != 0 ? "w" : "W") + std::to_string(random() % 1500);
                    values.push_back(Text(word.c_str()));
                    continue;
                }
                const uint32_t pick = random() % (mix == 0 ? 6 : (mix == 1 ? 9 : 12));
                switch (pick) {
                case 0: values.push_back(Real(static_cast<double>(random() % 7) - 3)); break;
                case 1: values.push_back(Real(std::ldexp(random(), -static_cast<int>(random() % 60)) - 1e3)); break;
                case 2: values.push_back(Real((random() & 1) != 0 ? -0.0 : 0.0)); break;
                case 3: values.push_back(Real((random() & 1) != 0 ? -HUGE_VAL : HUGE_VAL)); break;
                case 4: values.push_back(Real(static_cast<int32_t>(random()) * 1e-310)); break;
                case 5: values.push_back(Real(static_cast<int32_t>(random()) * 1e290)); break;
                case 6: values.push_back(nanWithCode(random() % 8, false)); break;
                case 7: values.push_back(nanWithCode(0x1F, true)); break;
                case 8: values.emplace_back(); break;
                case 9:
                case 10: values.push_back(Text(words[random() % 5])); break;
                default: values.push_back(Boolean((random() & 1) != 0)); break;
                }
            }
            for (const bool ascending : {true, false}) {
              for (const bool blocks : {false, true}) {
                SCOPED_TRACE(std::string(ascending ? "ascending" : "descending") +
                             (blocks ? ", values a block at a time" : ", values one by one"));
                std::vector<int32_t> expected(values.size());
                for (size_t i = 0; i < expected.size(); ++i)
                    expected[i] = static_cast<int32_t>(i);
                std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
                    const int32_t c = vl_CCollectionOrder::CompareCaseValues(values[static_cast<size_t>(a)],
                                                                             values[static_cast<size_t>(b)]);
                    return ascending ? c < 0 : c > 0;
                });
                vl_CCollectionOrder order;
                order.AppendRun(A, 0, n);
                std::vector<int32_t> moves;
                const vl_CCollectionOrder::ValueBlockReader block = [&](const SEntry& first, int32_t count,
                                                                        vl_CDataElement* out) {
                    for (int32_t k = 0; k < count; ++k)
                        out[k] = values[static_cast<size_t>(first.index + k)];
                };
                order.SortByValues(
                    [&](const SEntry& entry, vl_CDataElement& value) {
                        // One case is no sort: it is read alone.
                        if (blocks && n > 1)
                            ADD_FAILURE() << "a value read alone";
                        value = values[static_cast<size_t>(entry.index)];
                    },
                    ascending, &moves, {}, {}, blocks ? block : vl_CCollectionOrder::ValueBlockReader());
                std::vector<int32_t> indices;
                for (const SEntry& entry : order.GetEntries())
                    indices.push_back(entry.index);
                EXPECT_EQ(indices, expected);
                ASSERT_EQ(moves.size(), values.size());
                for (size_t old = 0; old < moves.size(); ++old)
                    EXPECT_EQ(indices[static_cast<size_t>(moves[old])], static_cast<int32_t>(old));
              }
            }
        }
    }
}

// A sort of an order that an earlier sort left (the cases of one node in a shuffled order,
// whose values are read in the node's order and gathered back), and of an order of two
// nodes: ties, missing values, texts and booleans keep the order they had, as
// std::stable_sort under CompareCaseValues keeps it, in both directions.
TEST(VlCollectionOrder, SortAgainKeepsTheOrderOfTies)
{
    qel_CPinnedLocale locale;
    const char* const words[] = {"b", "A", "a", ""};
    std::mt19937 random(31);
    std::map<const vl_CCaseDataNode*, std::vector<vl_CDataElement>> values;
    for (const vl_CCaseDataNode* node : {A, B}) {
        for (int32_t i = 0; i < 2000; ++i) {
            const uint32_t pick = random() % 10;
            if (pick < 5)
                values[node].push_back(Real(static_cast<double>(random() % 4)));
            else if (pick < 6)
                values[node].push_back(Real(std::numeric_limits<double>::quiet_NaN()));
            else if (pick < 7)
                values[node].emplace_back();
            else if (pick < 9)
                values[node].push_back(Text(words[random() % 4]));
            else
                values[node].push_back(Boolean((random() & 1) != 0));
        }
    }
    const auto reader = [&](const SEntry& entry, vl_CDataElement& value) {
        value = values[entry.node][static_cast<size_t>(entry.index)];
    };
    const struct {
        const char* name;
        bool twoNodes;
    } rows[] = {{"one node, shuffled", false}, {"two nodes", true}};
    for (const auto& row : rows) {
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (ascending ? ", ascending" : ", descending"));
            vl_CCollectionOrder order;
            order.AppendRun(A, 0, 2000);
            if (row.twoNodes)
                order.AppendRun(B, 0, 2000);
            // The first sort, by a key with few ties, shuffles the order.
            order.SortByValues(
                [](const SEntry& entry, vl_CDataElement& value) {
                    value.SetReal(static_cast<double>((entry.index * 7919) % 2003) + (entry.node == B ? 0.5 : 0));
                },
                true);
            std::vector<SEntry> expected(order.GetEntries().begin(), order.GetEntries().end());
            std::stable_sort(expected.begin(), expected.end(), [&](const SEntry& a, const SEntry& b) {
                vl_CDataElement x;
                vl_CDataElement y;
                reader(a, x);
                reader(b, y);
                const int32_t c = vl_CCollectionOrder::CompareCaseValues(x, y);
                return ascending ? c < 0 : c > 0;
            });
            std::vector<int32_t> moves;
            const std::vector<SEntry> before(order.GetEntries().begin(), order.GetEntries().end());
            order.SortByValues(reader, ascending, &moves);
            EXPECT_EQ(order.GetEntries(), expected);
            ASSERT_EQ(moves.size(), before.size());
            for (size_t old = 0; old < moves.size(); ++old)
                EXPECT_EQ(order.GetEntry(moves[old]), before[old]);
        }
    }
}

// Long sorts of numbers alone, against std::stable_sort of the numbers, through both ways
// the values arrive (the plain block of one node, the value reader) and from the order an
// earlier sort left. The distributions make the radix sort split again and again: numbers
// of one binade share sign and exponent, neighbouring doubles differ only in their last
// bits, few distinct values make long runs of ties, and a wide spread mixes signs, zeros
// and infinities; a range that is already sorted the other way round is there too.
TEST(VlCollectionOrder, LongNumberSortsMatchStableSort)
{
    // The second count is long enough for the sort's first pass over counted top bits.
    for (const int32_t kCases : {20000, 150000}) {
    SCOPED_TRACE(kCases);
    std::mt19937_64 random(1618);
    const struct {
        const char* name;
        std::function<double(int32_t)> value;
    } rows[] = {
        {"one binade", [&](int32_t) { return 512 + std::ldexp(static_cast<double>(random() >> 11), -44); }},
        {"neighbouring doubles",
         [&](int32_t) { return std::bit_cast<double>(std::bit_cast<uint64_t>(1.0) + random() % 3000); }},
        {"few distinct values", [&](int32_t) { return static_cast<double>(random() % 3) - 1; }},
        {"wide spread", [&](int32_t i) {
             switch (random() % 8) {
             case 0: return (i & 1) != 0 ? -0.0 : 0.0;
             case 1: return (i & 1) != 0 ? -HUGE_VAL : HUGE_VAL;
             default:
                 return std::ldexp(static_cast<double>(random() % 1000) - 500, static_cast<int>(random() % 2000) - 1000);
             }
         }},
        {"descending run", [&](int32_t i) { return static_cast<double>(kCases - i / 2); }},
        {"uniform", [&](int32_t) { return static_cast<double>(random() >> 11) * 0x1p-53 * 1000; }},
        {"one value almost everywhere",
         [&](int32_t) { return random() % 16 == 0 ? static_cast<double>(random() % 1000) : 7.25; }},
    };
    for (const auto& row : rows) {
        std::vector<double> numbers(kCases);
        for (int32_t i = 0; i < kCases; ++i)
            numbers[static_cast<size_t>(i)] = row.value(i);
        const auto reader = [&](const SEntry& entry, vl_CDataElement& value) {
            value.SetReal(numbers[static_cast<size_t>(entry.index)]);
        };
        const auto plain = [&](const SEntry& first, int32_t count, double* out) {
            std::copy_n(numbers.begin() + first.index, count, out);
            return true;
        };
        const auto view = [&](const SEntry& first, int32_t) -> const double* { return numbers.data() + first.index; };
        for (const bool shuffled : {false, true}) {
            for (const bool ascending : {true, false}) {
                for (const int read : {0, 1, 2}) {
                    const bool usePlain = read == 1;
                    const bool useView = read == 2;
                    SCOPED_TRACE(std::string(row.name) + (shuffled ? ", shuffled" : ", in order") +
                                 (ascending ? ", ascending" : ", descending") +
                                 (usePlain ? ", plain block" : (useView ? ", plain view" : ", value reader")));
                    vl_CCollectionOrder order;
                    order.AppendRun(A, 0, kCases);
                    if (shuffled) {
                        order.SortByValues(
                            [](const SEntry& entry, vl_CDataElement& value) {
                                value.SetReal(static_cast<double>((entry.index * 7919) % 10007));
                            },
                            true);
                    }
                    std::vector<int32_t> expected;
                    for (const SEntry& entry : order.GetEntries())
                        expected.push_back(entry.index);
                    std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
                        const double x = numbers[static_cast<size_t>(a)];
                        const double y = numbers[static_cast<size_t>(b)];
                        return ascending ? x < y : y < x;
                    });
                    std::vector<int32_t> moves;
                    const std::vector<SEntry> before(order.GetEntries().begin(), order.GetEntries().end());
                    order.SortByValues(
                        reader, ascending, &moves,
                        usePlain ? vl_CCollectionOrder::PlainNumberReader(plain) : vl_CCollectionOrder::PlainNumberReader(),
                        useView ? vl_CCollectionOrder::PlainNumberView(view) : vl_CCollectionOrder::PlainNumberView());
                    std::vector<int32_t> indices;
                    for (const SEntry& entry : order.GetEntries())
                        indices.push_back(entry.index);
                    ASSERT_EQ(indices, expected);
                    ASSERT_EQ(moves.size(), before.size());
                    for (size_t old = 0; old < moves.size(); ++old)
                        ASSERT_EQ(order.GetEntry(moves[old]), before[old]);
                }
            }
        }
    }
    }
}

TEST(VlCollectionOrder, CompareTable)
{
    qel_CPinnedLocale locale;
    const auto nanWithCode = [](uint8_t code) {
        return Real(std::bit_cast<double>(0x7FF8000000000000ULL | code));
    };
    struct SRow {
        const char* name;
        vl_CDataElement a;
        vl_CDataElement b;
        int32_t compare;
        int32_t missing;
    };
    const SRow rows[] = {
        {"empty before NaN", vl_CDataElement(), nanWithCode(9), -1, -1},
        {"NaN codes", nanWithCode(2), nanWithCode(9), -1, -1},
        {"empty reads as code 4", vl_CDataElement(), nanWithCode(3), -1, 1},
        {"NaN before text", nanWithCode(0), Text("x"), -1, -1},
        {"text before boolean", Text("z"), Boolean(false), -1, 0},
        {"false before true", Boolean(false), Boolean(true), -1, 0},
        {"boolean before number", Boolean(true), Real(-5), -1, 0},
        {"numbers", Real(2), Real(-1), 1, 0},
        {"integer and real", Real(2.5), [] { vl_CDataElement v; v.SetInteger(2); return v; }(), 1, 0},
        // The pinned collation orders by character code, case counting.
        {"texts by the collation", Text("Banana"), Text("apple"), -1, 0},
        {"equal texts", Text("q"), Text("q"), 0, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_CCollectionOrder::CompareCaseValues(row.a, row.b), row.compare);
        EXPECT_EQ(vl_CCollectionOrder::CompareCaseValues(row.b, row.a), -row.compare);
        EXPECT_EQ(vl_CCollectionOrder::CompareMissingValues(row.a, row.b), row.missing);
    }
}

// The streamed forms go to and come from the sink in blocks; their bytes are those of the
// values one at a time, which the model here writes: for a shuffled order long enough for
// several blocks, with indices of one, three and five compact bytes, in both byte orders.
// Both forms read back from a sink that knows its length, one that does not, and one that
// hands out a byte per call; a list cut inside its last block fails as single reads fail.
TEST(VlCollectionOrder, StreamedFormsInBlocksAreTheValuesOneByOne)
{
    std::vector<SEntry> entries;
    for (int32_t i = 0; i < 5000; ++i)
        entries.push_back({(i % 3) == 0 ? B : A, i < 1000 ? i * 7 : 70000 + i * 13});
    std::mt19937 random(99);
    std::shuffle(entries.begin(), entries.end(), random);
    entries.insert(entries.begin() + 10, {{A, 200}, {A, 201}, {A, 202}}); // one run of three
    vl_CCollectionOrder order = MakeOrder(entries);
    const CTestHelper helper(2000000, 2000000);
    for (const bool swap : {true, false}) {
        SCOPED_TRACE(swap ? "swapped" : "native");
        // The model: every number written on its own.
        qel_CDequeSink layerModel;
        qel_CDequeSink listModel;
        {
            qel_CWriteStream out(layerModel, swap);
            const auto compact = [&](uint32_t v) {
                if (v < 254) {
                    out.WriteUInt8(static_cast<uint8_t>(v));
                } else if (v < 65536) {
                    out.WriteUInt8(254);
                    out.WriteUInt16(static_cast<uint16_t>(v));
                } else {
                    out.WriteUInt8(255);
                    out.WriteUInt32(v);
                }
            };
            compact(static_cast<uint32_t>(entries.size()));
            for (size_t i = 0; i < entries.size();) {
                size_t end = i + 1;
                while (end < entries.size() && entries[end].node == entries[i].node &&
                       entries[end].index == entries[end - 1].index + 1)
                    ++end;
                compact(helper.IdOf(entries[i].node));
                compact(static_cast<uint32_t>(entries[i].index));
                compact(static_cast<uint32_t>(end - i));
                i = end;
            }
            qel_CWriteStream list(listModel, swap);
            list.WriteInt32(0);
            list.WriteInt32(static_cast<int32_t>(entries.size()));
            for (const SEntry& entry : entries)
                list.WriteInt32(entry.index);
        }
        qel_CDequeSink layerSink;
        qel_CDequeSink listSink;
        {
            vl_CCollectionOrder::CSetDataSourceHelper set(order, helper);
            qel_CWriteStream layerOut(layerSink, swap);
            order.WriteLayer(layerOut);
            EXPECT_EQ(order.GetLayerSize(), static_cast<int32_t>(layerSink.GetBytes().size()));
            qel_CWriteStream listOut(listSink, swap);
            order.WriteIndexList(listOut);
        }
        const qel_Bytes layer(layerSink.GetBytes().begin(), layerSink.GetBytes().end());
        const qel_Bytes list(listSink.GetBytes().begin(), listSink.GetBytes().end());
        EXPECT_EQ(layer, qel_Bytes(layerModel.GetBytes().begin(), layerModel.GetBytes().end()));
        EXPECT_EQ(list, qel_Bytes(listModel.GetBytes().begin(), listModel.GetBytes().end()));

        std::vector<SEntry> indicesOnly;
        for (const SEntry& entry : entries)
            indicesOnly.push_back({nullptr, entry.index});
        const struct {
            const char* name;
            bool knowsCount;
            bool byteAtATime;
        } variants[] = {{"length known", true, false}, {"length unknown", false, false}, {"byte at a time", false, true}};
        for (const auto& variant : variants) {
            SCOPED_TRACE(variant.name);
            {
                qel_CTestReadSink in(layer, variant.knowsCount, variant.byteAtATime);
                qel_CReadStream stream(in, swap);
                vl_CCollectionOrder read;
                vl_CCollectionOrder::CSetDataSourceHelper set(read, helper);
                read.ReadLayer(stream);
                EXPECT_EQ(read.GetEntries(), entries);
            }
            {
                qel_CTestReadSink in(list, variant.knowsCount, variant.byteAtATime);
                qel_CReadStream stream(in, swap);
                vl_CCollectionOrder read;
                read.ReadIndexList(stream, 10000);
                EXPECT_EQ(read.GetEntries(), indicesOnly);
                EXPECT_EQ(read.GetIndexBound(), 70000 + 4999 * 13);
            }
            {
                const qel_Bytes cut(list.begin(), list.end() - 6);
                qel_CTestReadSink in(cut, variant.knowsCount, variant.byteAtATime);
                qel_CReadStream stream(in, swap);
                vl_CCollectionOrder read;
                if (variant.knowsCount)
                    QEL_EXPECT_THROW_MSG(read.ReadIndexList(stream, 10000), qel_XFormatError,
                                         "vl_CCollectionOrder: index count: 5003 items of 4 bytes claimed at byte 8, "
                                         "but only 20006 bytes remain");
                else
                    QEL_EXPECT_THROW_MSG(read.ReadIndexList(stream, 10000), qel_XUnderflowError, "");
            }
        }
    }
}

TEST(VlCollectionOrder, IndexListForm)
{
    vl_CCollectionOrder order = MakeOrder({{A, 2}, {A, 0}, {A, 1}});
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    order.WriteIndexList(out);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(bytes, qel_HexBytes("00000000 00000003 00000002 00000000 00000001"));
    EXPECT_EQ(order.GetIndexListSize(), 20);

    const auto read = [](const qel_Bytes& data, int32_t maxCount) {
        vl_CCollectionOrder result;
        qel_CInterchangeDataSink in(data.data(), static_cast<int32_t>(data.size()));
        qel_CReadStream stream(in, true);
        result.ReadIndexList(stream, maxCount);
        result.SetAllNodes(B);
        return result;
    };
    EXPECT_EQ(read(bytes, 3).GetEntries(), (std::vector<SEntry>{{B, 2}, {B, 0}, {B, 1}}));
    EXPECT_EQ(read(qel_HexBytes("00000001 00000002"), 3).GetEntries(), (std::vector<SEntry>{{B, 0}, {B, 1}}));
    QEL_EXPECT_THROW_MSG(read(qel_HexBytes("00000001 7FFFFFFF"), 3), qel_XFormatError,
                         "vl_CCollectionOrder: index list of 2147483647 entries for 3 cases");
    QEL_EXPECT_THROW_MSG(
        read(qel_HexBytes("00000000 00000003 00000001"), 3), qel_XFormatError,
        "vl_CCollectionOrder: index count: 3 items of 4 bytes claimed at byte 8, but only 4 bytes remain");
    QEL_EXPECT_THROW_MSG(read(qel_HexBytes("00000000 FFFFFFFF"), 3), qel_XFormatError,
                         "vl_CCollectionOrder: index count: negative count -1 at byte 8");
}

// The run length from the position as a plain walk over the entries finds it.
int32_t WalkedRunLength(const std::vector<SEntry>& entries, int32_t position, int32_t limit)
{
    const auto n = static_cast<int32_t>(entries.size());
    int32_t length = 1;
    const SEntry& start = entries[static_cast<size_t>(position)];
    while (length < limit && position + length < n
           && entries[static_cast<size_t>(position + length)].node == start.node
           && entries[static_cast<size_t>(position + length)].index == start.index + length)
        ++length;
    return length;
}

// The run of consecutive indices of one node from every position, against a plain walk
// over the entries: runs broken by the other node, by a gap or a step back in the
// indices, by an empty entry, by the end and by the limit.
TEST(VlCollectionOrder, RunLengthsFollowOneNodesConsecutiveIndices)
{
    const std::vector<SEntry> entries{{A, 0}, {A, 1}, {A, 2}, {B, 3}, {A, 3}, {A, 5}, {A, 6}, {A, 5},
                                      {nullptr, -1}, {B, 0}, {B, 1}, {A, 2}, {A, 3}, {A, 4}};
    const vl_CCollectionOrder order = MakeOrder(entries);
    const auto n = static_cast<int32_t>(entries.size());
    for (int32_t position = 0; position < n; ++position) {
        for (const int32_t limit : {1, 2, 3, 100}) {
            SCOPED_TRACE(std::to_string(position) + " up to " + std::to_string(limit));
            EXPECT_EQ(order.GetRunLength(position, limit), WalkedRunLength(entries, position, limit));
        }
    }
    // Long runs, broken at each position of odd and even distance from the start: by the
    // other node, a repeated index and a skipped one.
    for (const SEntry breaker : {SEntry{B, 0}, SEntry{A, -1}, SEntry{A, 1}}) {
        for (int32_t at = 1; at < 40; ++at) {
            SCOPED_TRACE(std::to_string(at) + ", index " + std::to_string(breaker.index));
            std::vector<SEntry> run;
            for (int32_t k = 0; k < 40; ++k)
                run.push_back({A, 100 + k});
            run[static_cast<size_t>(at)] = {breaker.node, breaker.index < 0 ? 100 + at - 1 : 100 + at + 1};
            if (breaker.node == B)
                run[static_cast<size_t>(at)].index = 100 + at;
            const vl_CCollectionOrder broken = MakeOrder(run);
            EXPECT_EQ(broken.GetRunLength(0, 100), at);
            EXPECT_EQ(broken.GetRunLength(0, at - 1 > 0 ? at - 1 : 1), at - 1 > 0 ? at - 1 : 1);
            // The breaking entry stands alone; the run after it goes on to the end.
            EXPECT_EQ(broken.GetRunLength(at, 100), 1);
            if (at + 1 < 40) {
                EXPECT_EQ(broken.GetRunLength(at + 1, 100), 40 - at - 1);
            }
        }
    }
}

// The run length from every position against a plain walk over the entries, asked in the
// order a block reader asks (forward, block after block, each block asked again) and then
// backwards, so that a remembered run is extended, reused and left.
void ExpectRunsAsWalked(const vl_CCollectionOrder& order)
{
    const std::vector<SEntry> entries(order.GetEntries().begin(), order.GetEntries().end());
    const auto n = static_cast<int32_t>(entries.size());
    const auto walked = [&](int32_t position, int32_t limit) { return WalkedRunLength(entries, position, limit); };
    for (const int32_t limit : {1, 3, 64}) {
        for (int32_t position = 0; position < n;) {
            SCOPED_TRACE(std::to_string(position) + " up to " + std::to_string(limit));
            const int32_t length = order.GetRunLength(position, limit);
            ASSERT_EQ(length, walked(position, limit));
            EXPECT_EQ(order.GetRunLength(position, limit), length);
            position += length;
        }
    }
    for (int32_t position = n - 1; position >= 0; --position)
        ASSERT_EQ(order.GetRunLength(position, 1000), walked(position, 1000)) << position;
}

// Every operation that changes entries forgets the run read before it: each one is applied
// to an order whose runs were all just read, and the runs are read again.
TEST(VlCollectionOrder, RunLengthsFollowEveryChangeOfTheEntries)
{
    const auto longRun = [] {
        vl_CCollectionOrder order;
        order.AppendRun(A, 0, 300);
        return order;
    };
    struct SChange {
        const char* name;
        std::function<void(vl_CCollectionOrder&)> apply;
    };
    const std::vector<SChange> changes{
        {"set an entry", [](vl_CCollectionOrder& o) { o.SetEntry(150, {B, 7}); }},
        {"insert a run", [](vl_CCollectionOrder& o) { o.InsertRun(B, 0, 5, 100); }},
        {"insert empty entries", [](vl_CCollectionOrder& o) { o.InsertRun(nullptr, -1, 2, 299); }},
        {"append the run's next cases", [](vl_CCollectionOrder& o) { o.AppendRun(A, 300, 10); }},
        {"remove a range", [](vl_CCollectionOrder& o) { o.RemoveRange(10, 20); }},
        {"remove entries", [](vl_CCollectionOrder& o) { o.RemoveEntries(250, 50); }},
        {"remove a set", [](vl_CCollectionOrder& o) {
             qel_CIndexSet set;
             set.AddRange(5, 6);
             set.Add(200);
             o.RemoveEntriesInSet(set);
         }},
        {"shift indices", [](vl_CCollectionOrder& o) { o.ShiftIndices(A, 120, 3); }},
        {"set all nodes", [](vl_CCollectionOrder& o) {
             o.SetEntry(40, {B, 40});
             o.GetRunLength(0, 300);
             o.SetAllNodes(A);
         }},
        {"rotate", [](vl_CCollectionOrder& o) { o.Rotate(0, 200, 300); }},
        {"permute", [](vl_CCollectionOrder& o) {
             std::vector<int32_t> sources(300);
             for (int32_t p = 0; p < 300; ++p)
                 sources[static_cast<size_t>(p)] = p < 100 ? 299 - p : p;
             o.Permute(sources);
         }},
        {"swap", [&](vl_CCollectionOrder& o) {
             vl_CCollectionOrder other = MakeOrder({{B, 1}, {B, 2}, {A, 9}});
             other.GetRunLength(0, 3);
             o.Swap(other);
             ExpectRunsAsWalked(other);
         }},
        {"assign", [](vl_CCollectionOrder& o) { o = MakeOrder({{A, 4}, {A, 5}, {B, 6}}); }},
        {"clear and refill", [](vl_CCollectionOrder& o) {
             o.Clear();
             o.AppendRun(B, 50, 20);
         }},
        {"stable sort", [](vl_CCollectionOrder& o) {
             o.StableSort([](const SEntry& a, const SEntry& b) { return a.index % 7 < b.index % 7; });
         }},
        {"sort by values", [](vl_CCollectionOrder& o) {
             o.SortByValues([](const SEntry& e, vl_CDataElement& value) { value.SetReal((e.index * 37) % 300); }, true);
         }},
        {"read a layer", [](vl_CCollectionOrder& o) {
             vl_CCollectionOrder written = MakeOrder({{B, 3}, {B, 4}, {A, 0}, {A, 1}, {A, 2}});
             ReadLayerBytes(o, LayerBytes(written));
         }},
        {"read an index list", [](vl_CCollectionOrder& o) {
             const qel_Bytes bytes = qel_HexBytes("00000000 00000003 00000002 00000000 00000001");
             qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
             qel_CReadStream stream(sink, true);
             o.ReadIndexList(stream, 3);
         }},
    };
    for (const SChange& change : changes) {
        SCOPED_TRACE(change.name);
        vl_CCollectionOrder order = longRun();
        ExpectRunsAsWalked(order);
        change.apply(order);
        ASSERT_GT(order.GetCount(), 0);
        ExpectRunsAsWalked(order);
    }
}
