// The inspected case: staying on a case while cases come and go, stepping through cases and
// selected cases, and its stream layer.
#include "vl_CInspectedCase.h"

#include "qel_CIndexSet.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CaseTableTestSupport.h"
#include "vl_NotificationRecorder.h"
#include "vl_UInspectorTableClasses.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

class VlInspectedCase : public CCaseTableFixture {
protected:
    void SetUp() override
    {
        CCaseTableFixture::SetUp();
        vl_RegisterInspectorTableClasses();
        Fill({"x"}, 5);
    }
    // The value of x in the shown case: 10 + the case's original index.
    double Shown(const vl_CInspectedCase& shown) const { return shown.GetNumber(Attribute("x")); }
    void Select(std::initializer_list<int32_t> cases)
    {
        collection.ClearSelection();
        for (const int32_t i : cases)
            collection.SelectCases(i, true, 1);
    }
};

} // namespace

// Changes of the node's cases while case 2 (x = 12) is shown: the index and the case shown
// afterwards, and how many 'ICsC' went out. The shown case's removal moves to the case that
// took its index, or to the new last one; removing all leaves no case.
TEST_F(VlInspectedCase, StaysOnACaseWhileCasesComeAndGo)
{
    struct SRow {
        const char* name;
        std::function<void(vl_CCollection&)> change;
        int32_t index;
        double shownX; // NaN when no case is shown
        size_t announced;
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const std::vector<SRow> rows = {
        {"two inserted before", [](vl_CCollection& c) { c.InsertCases(0, 2, 0); }, 4, 12, 1},
        {"one inserted at its index", [](vl_CCollection& c) { c.InsertCases(2, 1, 0); }, 3, 12, 1},
        {"inserted after", [](vl_CCollection& c) { c.InsertCases(3, 2, 0); }, 2, 12, 0},
        {"one removed before", [](vl_CCollection& c) { c.RemoveCases(0, 1); }, 1, 12, 1},
        {"removed after", [](vl_CCollection& c) { c.RemoveCases(3, 2); }, 2, 12, 0},
        {"itself removed", [](vl_CCollection& c) { c.RemoveCases(2, 1); }, 2, 13, 1},
        {"itself and all after removed", [](vl_CCollection& c) { c.RemoveCases(2, 3); }, 1, 11, 1},
        {"every case removed", [](vl_CCollection& c) { c.RemoveCases(0, 5); }, -1, none, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        collection.Clear();
        Fill({"x"}, 5);
        vl_CInspectedCase shown(&collection, 2);
        vl_CNotificationRecorder log(&shown, {"ICsC"});
        row.change(collection);
        EXPECT_EQ(shown.GetCaseIndex(), row.index);
        EXPECT_EQ(shown.GetCaseDataNode(), &collection) << "the case never leaves its node";
        if (row.index >= 0) {
            EXPECT_EQ(Shown(shown), row.shownX);
        }
        EXPECT_EQ(log.log.size(), row.announced);
    }
}

// Clearing the node's cases shows no case but keeps the node; the next cases bring the
// inspector back to the first of them.
TEST_F(VlInspectedCase, ComesBackToTheFirstCaseAfterTheCasesWereCleared)
{
    vl_CInspectedCase shown(&collection, 3);
    vl_CNotificationRecorder log(&shown, {"Tadr", "ICsC"});
    collection.Clear();
    EXPECT_EQ(shown.GetCaseIndex(), -1);
    EXPECT_EQ(shown.GetCaseDataNode(), &collection);
    Fill({"x"}, 3);
    EXPECT_EQ(shown.GetCaseIndex(), 0);
    EXPECT_EQ(Shown(shown), 10);
    EXPECT_EQ(log.log.front(), "Tadr");
    EXPECT_EQ(log.log.back(), "ICsC");
}

// Stepping from each start, all cases and selected cases only (cases 1 and 3 selected): the
// index reached; a step that finds nothing stays put and announces nothing.
TEST_F(VlInspectedCase, StepsThroughCasesAndSelectedCases)
{
    struct SRow {
        int32_t start;
        int32_t delta;
        bool selectedOnly;
        int32_t index;
    };
    const std::vector<SRow> rows = {
        {0, +1, false, 1}, {4, +1, false, 4}, {0, -1, false, 0}, {3, -1, false, 2},
        {0, +1, true, 1},  {1, +1, true, 3},  {3, +1, true, 3},  {4, -1, true, 3},
        {1, -1, true, 1},  {2, -1, true, 1},  {-1, +1, true, 1},
    };
    Select({1, 3});
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.start) + (row.delta > 0 ? " on" : " back") +
                     (row.selectedOnly ? " selected" : ""));
        vl_CInspectedCase shown(&collection, row.start);
        vl_CNotificationRecorder log(&shown, {"ICsC"});
        if (row.delta > 0)
            shown.ShowNext(row.selectedOnly);
        else
            shown.ShowPrevious(row.selectedOnly);
        EXPECT_EQ(shown.GetCaseIndex(), row.index);
        EXPECT_EQ(log.log.size(), row.index != row.start ? 1u : 0u);
    }
}

// The queries the cases panel asks, and the first selected case.
TEST_F(VlInspectedCase, AnswersWhereItStandsAmongTheCases)
{
    vl_CInspectedCase shown(&collection, 0);
    EXPECT_TRUE(shown.HasNode());
    EXPECT_FALSE(shown.HasPreviousCase());
    EXPECT_TRUE(shown.HasNextCase());
    EXPECT_FALSE(shown.IsCaseSelected());
    EXPECT_EQ(shown.GetCaseCount(), 5);

    shown.ShowFirstSelected();
    EXPECT_EQ(shown.GetCaseIndex(), 0) << "no case selected: it stays";
    Select({3, 4});
    shown.ShowFirstSelected();
    EXPECT_EQ(shown.GetCaseIndex(), 3);
    EXPECT_TRUE(shown.IsCaseSelected());
    shown.ShowNext(false);
    EXPECT_FALSE(shown.HasNextCase());
    EXPECT_TRUE(shown.HasPreviousCase());

    vl_CInspectedCase detached(nullptr, -1);
    EXPECT_FALSE(detached.HasNode());
    EXPECT_FALSE(detached.HasNextCase());
    EXPECT_EQ(detached.GetCaseCount(), 0);
    EXPECT_EQ(detached.NewAttributeIterator(), nullptr);
}

// Revalidation from each index: a valid index stays; otherwise the first case, the last
// one past the end, and -1 without cases.
TEST_F(VlInspectedCase, RevalidatesToACaseThatExists)
{
    struct SRow {
        int32_t cases;
        int32_t index;
        int32_t expected;
    };
    const std::vector<SRow> rows = {
        {5, 2, 2}, {5, -1, 0}, {5, 5, 4}, {5, 9, 4}, {0, 0, -1}, {0, -1, -1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.cases) + " cases, index " + std::to_string(row.index));
        collection.Clear();
        if (row.cases > 0)
            Fill({"x"}, row.cases);
        vl_CInspectedCase shown(&collection, row.index);
        shown.Revalidate();
        EXPECT_EQ(shown.GetCaseIndex(), row.expected);
    }
}

// Its attributes are all the node's attributes.
TEST_F(VlInspectedCase, IteratesOverEveryAttributeOfTheNode)
{
    collection.Clear();
    Fill({"a", "b", "c"}, 2);
    vl_CInspectedCase shown(&collection, 1);
    std::unique_ptr<vl_CAttributeIterator> it = shown.NewAttributeIterator();
    ASSERT_NE(it, nullptr);
    std::string names;
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        names += ref.GetName();
    EXPECT_EQ(names, "abc");
}

// The node's death detaches the case, as it does any case.
TEST_F(VlInspectedCase, DetachesWhenItsNodeGoes)
{
    auto node = std::make_unique<vl_CCollection>();
    Fill(*node, {"x"}, 2);
    vl_CInspectedCase shown(node.get(), 1);
    vl_CNotificationRecorder log(&shown, {"Tadr"});
    node.reset();
    EXPECT_EQ(shown.GetCaseDataNode(), nullptr);
    EXPECT_EQ(shown.GetCaseIndex(), -1);
    ASSERT_FALSE(log.log.empty());
}

// An empty 'InCs' layer follows the case's layers.
TEST_F(VlInspectedCase, WritesAnEmptyLayerAfterTheCase)
{
    vl_CInspectedCase shown(&collection, 3);
    EXPECT_EQ(qel_WrittenBytes(shown), qel_HexBytes("0000 0003 'Thng' 0000 'CsTh' 0004 'InCs' 0000"
                                                     "0000 0003")); // 'CsTh': the index
}
