// Chains of nodes over a real collection: a table's sorter behind a component's filter, a
// graph's stacked node, and a derived collection's origin, with the notification sequences
// each end of the chain sees.
#include "vl_CaseDataTestSupport.h"
#include "vl_ChainTestSupport.h"
#include "vl_FilterTestSupport.h"

#include "vl_CCaseDataSorter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CLocalAttributesNode.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_UAttributeProperties.h"
#include "vl_DyingNoticeTestSupport.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A collection with "x" = 5, 1, 4, 2, 3 and "y" = 50, 10, 40, 20, 30.
class VlCaseDataChain : public vl_CChainTest {
protected:
    // Each y is ten times its x, so a test can tell from a row's y which case it started as, even
    // after a reorder or an edit of x.
    void SetUp() override
    {
        vl_CChainTest::SetUp();
        vl_UAttributeProperties::RegisterPropertyTypes();
        collection.AddAttribute(x, "x", 0);
        collection.AddAttribute(y, "y", 0);
        collection.InsertCases(0, 5, 0);
        const double xs[] = {5, 1, 4, 2, 3};
        for (int32_t i = 0; i < 5; ++i) {
            collection.SetNumber(i, x, xs[i]);
            collection.SetNumber(i, y, 10 * xs[i]);
        }
    }
    // Reads the column by the given node's own case numbers, so the same attribute gives a
    // different list at the collection, the filter and the sorter.
    static std::vector<double> Column(const vl_CCaseDataNode& node, const vl_CAttributeReference& a)
    {
        std::vector<double> out;
        for (int32_t i = 0; i < node.GetCaseCount(); ++i)
            out.push_back(node.GetNumber(i, a));
        return out;
    }

    // Declared before the collection, so the formula factory is installed first and taken down
    // last, after the collection has been destroyed.
    vl_CTestFormulaScope formulas;
    vl_CCollection collection;
    vl_CAttributeReference x, y;
};

// Counts the requests to make cases instead of making any, so the derived collection stays empty
// and only the number of regenerations is observed.
class CCountingOrigin final : public vl_CDerivedCollectionOrigin {
public:
    using vl_CDerivedCollectionOrigin::vl_CDerivedCollectionOrigin;
    qel_FourCC GetClassID() const override { return qel_FourChar("TsOr"); }
    void MakeCases(int32_t, int32_t, bool) override { ++made; }
    int made = 0;
};

} // namespace

TEST_F(VlCaseDataChain, TableReadsThroughSorterBehindFilter)
{
    // Each node is declared after the one it reads from, and the recorder last, so destruction
    // runs from the listening end back towards the collection.
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&collection);
    filter.SetFormula(vl_CTestFilterFormula::Make("x>1.5"));
    vl_CCaseDataSorter sorter;
    sorter.SetUpstream(&filter);
    // Attached once the chain is complete, so the log starts with the first edit and holds nothing
    // from the setup.
    vl_CChainRecorder atTable(&sorter);
    // No sort key is set, so the sorter keeps the filter's order. The formula drops only
    // collection case 1 (x = 1), so table cases 0 to 3 are collection cases 0, 2, 3 and 4.
    EXPECT_EQ(Column(sorter, x), (std::vector<double>{5, 4, 2, 3}));

    // Editing through the table reaches the collection and comes back in the table's numbering.
    sorter.SetNumber(1, x, 1); // collection case 2 no longer passes
    EXPECT_EQ(collection.GetNumber(2, x), 1);
    // The edit made the case fail the filter, so the table hears of one case removed at its own
    // position 1, not of a changed value at collection case 2.
    EXPECT_EQ(atTable.log, (vl_Log{"NSbg", "Ccrm(1,1)", "NSen"}));
    atTable.Clear();

    // Sorting the collection reorders it in place; the chain follows in one batch.
    collection.SortCases(x, true);
    EXPECT_EQ(Column(collection, x), (std::vector<double>{1, 1, 2, 3, 5}));
    EXPECT_EQ(Column(sorter, x), (std::vector<double>{2, 3, 5}));
    // The y values show that whole cases moved: 20, 30 and 50 still stand beside 2, 3 and 5.
    EXPECT_EQ(Column(sorter, y), (std::vector<double>{20, 30, 50}));
    // Stops the test here if nothing was logged, because front() and back() on an empty vector are
    // undefined.
    ASSERT_FALSE(atTable.log.empty());
    EXPECT_EQ(atTable.log.front(), "NSbg");
    EXPECT_EQ(atTable.log.back(), "NSen");
    // The move is reported with the collection's range of five cases, although the table shows
    // only three. What else the batch holds is left open.
    EXPECT_NE(std::find(atTable.log.begin(), atTable.log.end(), "Ccmv(0,5)"), atTable.log.end());
}

TEST_F(VlCaseDataChain, SelectingEveryShownCaseSelectsThemInTheCollection)
{
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&collection);
    filter.SetFormula(vl_CTestFilterFormula::Make("x>2.5"));
    vl_CChainRecorder atFilter(&filter);
    // The count is the last argument. The filter shows x = 5, 4 and 3, so its cases 0 to 2 stand
    // for collection cases 0, 2 and 4.
    filter.SelectCases(0, true, filter.GetCaseCount());
    EXPECT_EQ(collection.CountSelected(), 3);
    EXPECT_TRUE(collection.IsSelected(0));
    EXPECT_FALSE(collection.IsSelected(1));
    EXPECT_EQ(filter.CountSelected(), 3);
    ASSERT_GE(atFilter.log.size(), 2u);
    EXPECT_EQ(atFilter.log.front(), "NSbg");
    EXPECT_EQ(atFilter.log.back(), "NSen");
}

TEST_F(VlCaseDataChain, GraphStacksTheCollectionsAttributes)
{
    // This filter gets no formula, so all five cases pass and its numbering equals the
    // collection's.
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&collection);
    vl_CStackedAttributesNode stacked;
    stacked.SetUpstream(&filter);
    stacked.AddStackedAttribute(x);
    stacked.AddStackedAttribute(y);
    ASSERT_EQ(stacked.GetCaseCount(), 10);
    // Rows are stacked one attribute after the other: 0 to 4 hold x and 5 to 9 hold y. Row 7 is
    // therefore y of case 7 - 5 = 2, which is 40.
    EXPECT_EQ(stacked.GetNumber(7, stacked.GetValueReference()), 40);
    vl_CChainRecorder recorder(&stacked);
    stacked.SetNumber(7, stacked.GetValueReference(), 99);
    EXPECT_EQ(collection.GetNumber(2, y), 99);
    // One edit is reported twice within the batch, first as case 2 in the source's numbering and
    // then as row 7 in the stacked node's own.
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccvl(2,1)", "Ccvl(7,1)", "NSen"}));
}

TEST_F(VlCaseDataChain, DerivedCollectionRegeneratesOncePerBatchOfItsSource)
{
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&collection);
    vl_CCollection derived;
    CCountingOrigin origin(nullptr);
    origin.AttachToCollection(&derived);
    EXPECT_EQ(derived.GetOriginClassID(), qel_FourChar("TsOr"));
    origin.SetSource(&filter);
    {
        // The inner block ends the batch before the count is checked; the five edits must lead to
        // a single regeneration when it closes.
        qel_CChangeBatchScope batch(&collection);
        for (int32_t i = 0; i < 5; ++i)
            collection.SetNumber(i, x, i);
    }
    // The counter is never reset, so this 1 covers attaching, setting the source and the whole
    // batch together.
    EXPECT_EQ(origin.made, 1);
    collection.SetNumber(0, x, 7);
    EXPECT_EQ(origin.made, 2);
    // A new name changes no case data, so the derived cases are not made again.
    collection.SetName("renamed");
    EXPECT_EQ(origin.made, 2);
}

TEST_F(VlCaseDataChain, DefaultOriginAttachesToTheCollection)
{
    vl_CDefaultCollectionOrigin origin(nullptr);
    origin.AttachToCollection(&collection);
    EXPECT_EQ(collection.GetOriginClassID(), qel_FourChar("DCOr"));
    EXPECT_EQ(origin.GetIconID(), vl_CCollectionOrigin::kFullCollectionIcon);
    EXPECT_FALSE(origin.CanRegenerate());
    vl_CChainRecorder recorder(&collection);
    // Called although CanRegenerate() is false: no case is remade, but listeners are told that all
    // five values may have changed.
    origin.Regenerate(0, 0, true);
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Tvch", "Ccvl(0,5)", "NSen"}));
}

// Each client kind of a collection, destroyed while something listens to it: the first
// dying notice its receivers get finds it whole, so that what they ask it then (the
// collection's name, its cases as it shows them) is answered and not read from parts
// already gone.
TEST_F(VlCaseDataChain, EachClientKindIsWholeWhenItsReceiversHearItGo)
{
    collection.SetName("trees");
    const struct {
        const char* name;
        // Every maker returns its node through the base class pointer, so the loop also destroys
        // each kind through that base.
        std::function<std::unique_ptr<vl_CCaseDataClient>()> make;
        int32_t count;
        double first;
    } rows[] = {
        {"filter",
         [] {
             auto filter = std::make_unique<vl_CCaseDataFilter>();
             filter->SetFormula(vl_CTestFilterFormula::Make("x>1.5"));
             return filter;
         },
         4, 5},
        {"sorter", [] { return std::make_unique<vl_CCaseDataSorter>(); }, 5, 5},
        {"local attributes", [] { return std::make_unique<vl_CLocalAttributesNode>(); }, 5, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<vl_CCaseDataClient> client = row.make();
        client->SetUpstream(&collection);
        vl_CAskingAsItGoes receiver(*client, x);
        // The receiver is still alive here and puts its questions from inside the dying notice;
        // the checks below read only the answers it stored.
        client.reset();
        EXPECT_TRUE(receiver.heard);
        EXPECT_EQ(receiver.name, "trees");
        EXPECT_EQ(receiver.count, row.count);
        EXPECT_EQ(receiver.first, row.first);
    }
}
