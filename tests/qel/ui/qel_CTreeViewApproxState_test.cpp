#include "qel_CTreeViewApproxState.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tree list as the platform shows it: nodes in pre-order, each with its parent node (-1 at
// the top level). Item numbers count only the nodes whose ancestors are all expanded, as a
// platform list numbers its visible rows.
class CFakeTreeList : public qel_NTreeView::MApproxStateList {
public:
    struct SNode {
        std::string text;
        int parent;
        bool expanded = false;
    };
    explicit CFakeTreeList(std::vector<SNode> nodes) : mNodes(std::move(nodes)) {}

    int32_t CountItems() const override { return static_cast<int32_t>(Visible().size()); }
    bool IsExpandable(int32_t item) const override { return HasChildren(Node(item)); }
    bool IsExpanded(int32_t item) const override { return mNodes[Node(item)].expanded; }
    qel_CString GetItemText(int32_t item) const override { return qel_CString(mNodes[Node(item)].text); }
    void ExpandItem(int32_t item) override { mNodes[Node(item)].expanded = true; }
    void CollapseAll() override
    {
        for (SNode& node : mNodes)
            node.expanded = false;
    }
    std::vector<unsigned char> SavePlace() const override { return {static_cast<unsigned char>(scroll)}; }
    void RestorePlace(const std::vector<unsigned char>& place) override
    {
        ASSERT_EQ(place.size(), 1u);
        scroll = place[0];
        ++placeRestores;
    }

    // The nodes that are expanded, by text, in node order.
    std::vector<std::string> ExpandedNodes() const
    {
        std::vector<std::string> texts;
        for (const SNode& node : mNodes)
            if (node.expanded)
                texts.push_back(node.text);
        return texts;
    }
    bool IsNodeExpanded(size_t node) const { return mNodes[node].expanded; }
    void SetNodeExpanded(size_t node, bool expanded) { mNodes[node].expanded = expanded; }

    int scroll = 0;
    int placeRestores = 0;

private:
    bool HasChildren(size_t node) const
    {
        for (const SNode& other : mNodes)
            if (other.parent == static_cast<int>(node))
                return true;
        return false;
    }
    bool IsShown(size_t node) const
    {
        for (int p = mNodes[node].parent; p >= 0; p = mNodes[static_cast<size_t>(p)].parent)
            if (!mNodes[static_cast<size_t>(p)].expanded)
                return false;
        return true;
    }
    std::vector<size_t> Visible() const
    {
        std::vector<size_t> shown;
        for (size_t i = 0; i < mNodes.size(); ++i)
            if (IsShown(i))
                shown.push_back(i);
        return shown;
    }
    size_t Node(int32_t item) const
    {
        const std::vector<size_t> shown = Visible();
        EXPECT_GE(item, 1);
        EXPECT_LE(item, static_cast<int32_t>(shown.size()));
        return shown.at(static_cast<size_t>(item - 1));
    }

    std::vector<SNode> mNodes;
};

// Nodes: 0 Tables, 1 People (under 0), 2 Ages (under 1), 3 Places (under 0), 4 Notes (leaf),
// 5 Tables again (a second top-level branch of the same text), 6 Old (under 5).
CFakeTreeList MakeCensusOutline()
{
    return CFakeTreeList({{"Tables", -1},
                          {"People", 0},
                          {"Ages", 1},
                          {"Places", 0},
                          {"Notes", -1},
                          {"Tables", -1},
                          {"Old", 5}});
}

qel_Bytes StateBytes(const std::string& vectorBody)
{
    // 'tvst' header and layer entry, then the nested 'StVc' object.
    const qel_Bytes body = qel_HexBytes(vectorBody);
    qel_Bytes nested = qel_HexBytes("00 00 00 01 'StVc'");
    nested.push_back(static_cast<unsigned char>(body.size() >> 8));
    nested.push_back(static_cast<unsigned char>(body.size()));
    nested.insert(nested.end(), body.begin(), body.end());
    qel_Bytes bytes = qel_HexBytes("00 00 00 01 'tvst'");
    bytes.push_back(static_cast<unsigned char>(nested.size() >> 8));
    bytes.push_back(static_cast<unsigned char>(nested.size()));
    bytes.insert(bytes.end(), nested.begin(), nested.end());
    return bytes;
}

TEST(QelTreeViewApproxState, SavesTheExpandedTextsInListOrder)
{
    CFakeTreeList list = MakeCensusOutline();
    qel_CTreeViewApproxState state;
    state.SaveFrom(list);
    EXPECT_TRUE(state.GetExpandedTexts().empty());
    EXPECT_TRUE(state.HasPlatformState());

    // An expanded item under a collapsed parent is not shown, so it is not saved.
    list.SetNodeExpanded(0, true);
    list.SetNodeExpanded(3, true); // Places has no children: not expandable
    list.SetNodeExpanded(6, false);
    list.SetNodeExpanded(5, true);
    list.SetNodeExpanded(1, true);
    list.SetNodeExpanded(2, true); // Ages is a leaf
    state.SaveFrom(list);
    EXPECT_EQ(state.GetExpandedTexts(), (qel_CStringVector{qel_CString("Tables"), qel_CString("People"),
                                                           qel_CString("Tables")}));
}

TEST(QelTreeViewApproxState, RestoresTheFirstItemOfEachTextAndThePlaceOnce)
{
    CFakeTreeList saved = MakeCensusOutline();
    saved.SetNodeExpanded(0, true);
    saved.SetNodeExpanded(1, true);
    saved.scroll = 7;
    qel_CTreeViewApproxState state;
    state.SaveFrom(saved);

    // A rebuilt list: everything expanded, scrolled elsewhere. Restoring collapses it and
    // expands People, which only becomes an item once Tables is expanded.
    CFakeTreeList rebuilt = MakeCensusOutline();
    for (size_t node : {0u, 1u, 5u})
        rebuilt.SetNodeExpanded(node, true);
    state.RestoreTo(rebuilt);
    EXPECT_EQ(rebuilt.ExpandedNodes(), (std::vector<std::string>{"Tables", "People"}));
    EXPECT_FALSE(rebuilt.IsNodeExpanded(5)) << "only the first item named Tables is expanded";
    EXPECT_EQ(rebuilt.scroll, 7);
    EXPECT_FALSE(state.HasPlatformState());

    rebuilt.CollapseAll();
    rebuilt.scroll = 2;
    state.RestoreTo(rebuilt);
    EXPECT_EQ(rebuilt.ExpandedNodes(), (std::vector<std::string>{"Tables", "People"}));
    EXPECT_EQ(rebuilt.scroll, 2) << "the place is given back only once";
    EXPECT_EQ(rebuilt.placeRestores, 1);
}

TEST(QelTreeViewApproxState, SkipsTextsNoLongerInTheList)
{
    CFakeTreeList list({{"Regions", -1}, {"North", 0}, {"Tables", -1}, {"People", 2}});
    list.SetNodeExpanded(0, true);
    qel_CTreeViewApproxState state;
    const qel_Bytes bytes = StateBytes("00 00 00 03  04 'Gone'  06 'Tables'  05 'North'");
    ASSERT_EQ(qel_ReadObject(state, bytes), static_cast<int32_t>(bytes.size()));
    state.RestoreTo(list);
    // Regions was collapsed; North is a leaf, so it is not expandable.
    EXPECT_EQ(list.ExpandedNodes(), (std::vector<std::string>{"Tables"}));
    EXPECT_EQ(list.placeRestores, 0);
}

TEST(QelTreeViewApproxState, StreamsTheTextsAsANestedVectorWithoutThePlace)
{
    // No text, one text, two texts.
    struct SRow {
        const char* name;
        std::vector<size_t> expandedNodes;
        std::string vectorBody;
    };
    const SRow rows[] = {
        {"none", {}, "00 00 00 00"},
        {"one", {0}, "00 00 00 01  06 'Tables'"},
        {"two", {0, 1}, "00 00 00 02  06 'Tables'  06 'People'"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CFakeTreeList list = MakeCensusOutline();
        for (size_t node : row.expandedNodes)
            list.SetNodeExpanded(node, true);
        list.scroll = 9;
        qel_CTreeViewApproxState state;
        state.SaveFrom(list);
        const qel_Bytes expected = StateBytes(row.vectorBody);
        EXPECT_EQ(qel_WrittenBytes(state), expected);
        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(qel_ReadVariantName(variant));
            qel_CTreeViewApproxState read;
            read.SaveFrom(MakeCensusOutline());
            EXPECT_EQ(qel_ReadObject(read, expected, variant), static_cast<int32_t>(expected.size()));
            EXPECT_EQ(read.GetExpandedTexts(), state.GetExpandedTexts());
            EXPECT_FALSE(read.HasPlatformState());
        }
    }
}

TEST(QelTreeViewApproxState, AnEmptyLayerReadsAsNothingExpanded)
{
    qel_CTreeViewApproxState state;
    CFakeTreeList list = MakeCensusOutline();
    list.SetNodeExpanded(0, true);
    state.SaveFrom(list);
    EXPECT_EQ(qel_ReadObject(state, qel_HexBytes("00 00 00 01 'tvst' 00 00")), 10);
    EXPECT_TRUE(state.GetExpandedTexts().empty());
}

// What a read of the bytes throws: "format", "underflow", or "none" when it succeeds.
std::string ReadOutcome(const qel_Bytes& bytes, EReadVariant variant)
{
    qel_CTreeViewApproxState state;
    try {
        qel_ReadObject(state, bytes, variant);
    } catch (const qel_XFormatError&) {
        return "format";
    } catch (const qel_XUnderflowError&) {
        return "underflow";
    }
    return "none";
}

// A stream that ends early is refused at every length. Where the sink knows its length, a
// layer longer than the bytes left is a format error before anything is read; where it
// does not, a cut inside a layer shows only when the bytes stop, as an underflow, or as a
// format error when it falls in the nested vector's header. A single byte holds no header
// at all and underflows in every way.
TEST(QelTreeViewApproxState, AStreamCutAtAnyLengthIsRefused)
{
    const qel_Bytes whole = StateBytes("00 00 00 02  06 'Tables'  06 'People'");
    for (size_t length = 1; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const qel_Bytes cut(whole.begin(), whole.begin() + static_cast<long>(length));
        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(qel_ReadVariantName(variant));
            const std::string outcome = ReadOutcome(cut, variant);
            if (length == 1)
                EXPECT_EQ(outcome, "underflow");
            else if (variant == EReadVariant::kMemory)
                EXPECT_EQ(outcome, "format");
            else
                EXPECT_NE(outcome, "none");
        }
    }
    qel_CTreeViewApproxState state;
    QEL_EXPECT_THROW_MSG(qel_ReadObject(state, qel_HexBytes("00 00 00 01 'tvst' 00 1A  00 00"), EReadVariant::kMemory),
                         qel_XFormatError,
                         "qel_MStreamable: layer 'tvst': 26 bytes claimed at byte 10, but only 2 bytes remain");
    QEL_EXPECT_THROW_MSG(qel_ReadObject(state, qel_Bytes{}), qel_XUnderflowError, "");
}

TEST(QelTreeViewApproxState, RejectsANestedCountPastTheLayer)
{
    qel_CTreeViewApproxState state;
    QEL_EXPECT_THROW_MSG(qel_ReadObject(state, StateBytes("00 00 00 05  01 'a'")), qel_XFormatError,
                         "qel_CStringVector: strings: 5 bytes claimed at byte 24, but only 2 bytes remain");
}

} // namespace
