// Attribute formulas over a collection's cases: recomputation gathered to the end of a
// change batch, renames reaching every formula, circular references, and the registry's
// announcements.
#include "vl_CAttrFormulaRegistry.h"

#include "vl_CCaseDataNotification.h"
#include "vl_CFormulaCaseData.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_EngineTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vl_CollectionTest::CNode;

// Writes down each 'Ccvl' and 'Tvch' of a node as "Ccvl(first,count)".
class CAnnouncements : public qel_MReceiver {
public:
    // Listens for these two codes only, so a node's other notifications never reach the log.
    explicit CAnnouncements(qel_MNotifier* node)
    {
        ListenTo(node, kNotifyCaseValuesChanged);
        ListenTo(node, kNotifyThingValues);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        // The cast to a reference throws if a notification of another class arrives, so a wrong
        // type fails the test and is not logged as something else.
        const auto& n = dynamic_cast<const vl_CCaseDataNotification&>(notification);
        log.push_back(qel_FourCharText(n.GetCode()) + "(" + std::to_string(n.GetFirst()) + "," +
                      std::to_string(n.GetCount()) + ")");
    }
    std::vector<std::string> log;
};

// Reaches the stored values behind an attribute without computing them. Both casts throw on a
// mismatch, so use it only for an attribute that has a formula.
const vl_CFormulaCaseData& Column(const vl_CAttributeReference& ref)
{
    return dynamic_cast<const vl_CFormulaCaseData&>(
        dynamic_cast<vl_CHomoCaseAttribute&>(*ref.GetAttribute()).GetCaseData());
}

TEST(VlAttrFormulaRegistry, SourceChangesInOneBatchRecomputeDependentsOnce)
{
    CNode node(4);
    const vl_CAttributeReference x = node.Add("x", {1, 2, 3, 4});
    const vl_CAttributeReference d = node.Add("d");
    // The tally function returns its argument and counts its calls, so the formula gives x less
    // the mean: case 0 is 1 - 2.5 = -1.5.
    node.SetFormula(d, "tally(x)-mean(x)");
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(node.Number(i, d), (i + 1) - 2.5);

    // Created after the first values were read, so the log holds only what the batch causes. The
    // counters are zeroed here for the same reason.
    CAnnouncements announcements(&node);
    vl_CollectionTest::TallyCalls() = 0;
    vl_EngineTest::AggregateComputations() = 0;
    node.BeginChangeBatch();
    node.SetNumber(0, x, 11);
    node.SetNumber(1, x, 12);
    node.SetNumber(3, x, 14);
    // Within the batch only the three direct changes of x are announced; nothing is said yet about
    // the dependent attribute.
    EXPECT_EQ(announcements.log, (std::vector<std::string>{"Ccvl(0,1)", "Ccvl(1,1)", "Ccvl(3,1)"}));
    node.EndChangeBatch();
    // One announcement for all cases, sent when the batch ends.
    EXPECT_EQ(announcements.log.back(), "Ccvl(0,4)");
    // Three single changes and one closing announcement. That one covers all four cases because
    // the mean reaches case 2 as well, though its x was not touched.
    EXPECT_EQ(announcements.log.size(), 4u);

    // The mean is 40 / 4 = 10, so the cases give 1, 2, -7 and 4.
    const double mean = (11 + 12 + 3 + 14) / 4.0;
    const std::vector<double> x2{11, 12, 3, 14};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(node.Number(i, d), x2[static_cast<size_t>(i)] - mean);
    }
    // Reading again computes nothing.
    for (int32_t i = 0; i < 4; ++i)
        node.Number(i, d);
    // One tally call per case and one mean in all, in spite of three changes and two rounds of
    // reading.
    EXPECT_EQ(vl_CollectionTest::TallyCalls(), 4);
    EXPECT_EQ(vl_EngineTest::AggregateComputations(), 1);
}

TEST(VlAttrFormulaRegistry, ChainOfFormulaAttributesRecomputesEachOncePerCase)
{
    CNode node(3);
    const vl_CAttributeReference x = node.Add("x", {1, 2, 3});
    std::vector<vl_CAttributeReference> chain;
    std::string previous = "x";
    for (int32_t k = 1; k <= 10; ++k) {
        chain.push_back(node.Add("a" + std::to_string(k)));
        // Each link adds 1 to the one before, so a10 is x + 10, and case 2 starts at 3 + 10 = 13.
        node.SetFormula(chain.back(), "tally(" + previous + ")+1");
        previous = "a" + std::to_string(k);
    }
    EXPECT_DOUBLE_EQ(node.Number(2, chain.back()), 13);

    vl_CollectionTest::TallyCalls() = 0;
    // Changed outside a batch, so the new value has to pass through all ten links without a batch
    // end to prompt it.
    node.SetNumber(2, x, 100);
    for (int32_t i = 0; i < 3; ++i)
        for (const vl_CAttributeReference& a : chain)
            node.Number(i, a);
    EXPECT_DOUBLE_EQ(node.Number(2, chain.back()), 110);
    EXPECT_DOUBLE_EQ(node.Number(0, chain.front()), 2);
    // Three cases times ten attributes. A higher count would mean that reading a later link
    // computes the earlier ones again.
    EXPECT_EQ(vl_CollectionTest::TallyCalls(), 3 * 10);
}

TEST(VlAttrFormulaRegistry, RenamingAnAttributeRenamesItInEveryFormula)
{
    CNode node(2);
    const vl_CAttributeReference x = node.Add("x", {3, 4});
    const vl_CAttributeReference y = node.Add("y");
    const vl_CAttributeReference z = node.Add("z");
    node.SetFormula(y, "2*x");
    node.SetFormula(z, "x+y");
    // Case 1 has x = 4 and y = 8, so z is 12.
    EXPECT_DOUBLE_EQ(node.Number(1, z), 12);

    node.RenameAttribute(x, "height");
    // The scratch attribute gets the same formula typed with the new name. Comparing the two texts
    // avoids fixing here how the node spaces or orders a formula.
    const vl_CAttributeReference scratch = node.Add("scratch");
    node.SetFormula(scratch, "2*height");
    EXPECT_EQ(node.FormulaText(y), node.FormulaText(scratch));
    node.SetFormula(scratch, "height+y");
    EXPECT_EQ(node.FormulaText(z), node.FormulaText(scratch));
    // Tests the binding and not just the text: y becomes 2 * 10 = 20 and z 10 + 20 = 30.
    node.SetNumber(1, x, 10);
    EXPECT_DOUBLE_EQ(node.Number(1, y), 20);
    EXPECT_DOUBLE_EQ(node.Number(1, z), 30);

    // The renamed formula reads back from its text and still binds.
    node.RenameAttribute(y, "double height");
    // A name with a space has to appear in quotes, or the text could not be read back as one name.
    EXPECT_NE(node.FormulaText(z).find("\"double height\""), std::string::npos);
    EXPECT_DOUBLE_EQ(node.Number(1, z), 30);
}

TEST(VlAttrFormulaRegistry, CircularReferencesGiveTheCircularReferenceError)
{
    struct SRow {
        const char* name;
        const char* a;
        const char* b;
    };
    // A formula that reads itself, and two that read each other.
    const SRow rows[] = {{"self", "a+1", "1"}, {"pair", "b+1", "a*2"}};
    // Each row gets a new node, so no formula or error is carried over.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CNode node(2);
        const vl_CAttributeReference a = node.Add("a");
        const vl_CAttributeReference b = node.Add("b");
        // In the pair, b has no formula yet at this point; the circle closes only with the next
        // call.
        node.SetFormula(a, row.a);
        node.SetFormula(b, row.b);
        EXPECT_EQ(node.ErrorText(0, a), "#Circular reference#");
        EXPECT_EQ(node.ErrorText(1, a), "#Circular reference#");
        // In the self row b is the constant 1 and lies in no circle, so only the pair checks it.
        if (std::string(row.name) == "pair") {
            EXPECT_EQ(node.ErrorText(0, b), "#Circular reference#");
        }
    }
}

TEST(VlAttrFormulaRegistry, AnnouncesCaseValuesOnceAndOnlyWhenNeeded)
{
    CNode node(3);
    const vl_CAttributeReference x = node.Add("x", {1, 2, 3});
    const vl_CAttributeReference y = node.Add("y");
    node.SetFormula(y, "x*2");
    vl_CAttrFormulaRegistry& registry = *node.GetFormulaRegistry();
    EXPECT_TRUE(registry.IsRecorded(*y.GetAttribute()));
    // Computes every value first. Without this they might be stale already, and the checks below
    // would prove nothing.
    for (int32_t i = 0; i < 3; ++i)
        node.Number(i, y);
    CAnnouncements announcements(&node);

    // All values at once: the values go stale, and nothing more is announced.
    node.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, 3);
    // The change already covers all cases, so the registry adds no second announcement for the
    // formula's values.
    EXPECT_EQ(announcements.log, std::vector<std::string>{"Ccvl(0,3)"});
    // Looks at the stored state directly, since reading the number would compute it and clear the
    // staleness.
    EXPECT_TRUE(Column(y).IsStale(0));
    EXPECT_TRUE(Column(y).IsStale(2));

    // Inserted cases outside a batch: pending until the next batch ends.
    announcements.log.clear();
    node.InsertCases(1, 1, 0);
    EXPECT_TRUE(announcements.log.empty());
    EXPECT_TRUE(registry.AreCaseValuesPending());
    // An empty batch is enough to send what is pending. The announcement covers four cases, the
    // three old ones and the new one.
    node.BeginChangeBatch();
    node.EndChangeBatch();
    EXPECT_EQ(announcements.log, std::vector<std::string>{"Ccvl(0,4)"});
    EXPECT_FALSE(registry.AreCaseValuesPending());

    // Removed cases, likewise.
    announcements.log.clear();
    // Takes the inserted case out again, so case 2 has x = 3 once more. Its y reads as 6 while the
    // announcement is still pending: reading does not wait for the batch.
    node.RemoveCases(1, 1);
    EXPECT_TRUE(registry.AreCaseValuesPending());
    EXPECT_DOUBLE_EQ(node.Number(2, y), 6);
}

TEST(VlAttrFormulaRegistry, ThingValueChangesInOneBatchAnnounceOnce)
{
    CNode node(2);
    qel_MNotifier holder;
    // A second registry on the same node, which also hears the holder; the node keeps its own.
    // Both are present to show that they do not answer each other's announcements.
    vl_CAttrFormulaRegistry registry(nullptr, node, &holder);
    CAnnouncements announcements(&node);
    // Batches are open on both notifiers, so the two changes below are gathered and not passed on
    // one by one.
    holder.BeginChangeBatch();
    node.BeginChangeBatch();
    for (int k = 0; k < 2; ++k) {
        vl_CThingNotification change(kNotifyThingValues);
        holder.Broadcast(change);
    }
    EXPECT_TRUE(registry.AreThingValuesPending());
    node.EndChangeBatch();
    holder.EndChangeBatch();
    // The node's own registry sees the 'Tvch' too, and its 'Ccvl' for all cases is not
    // re-announced by either registry.
    int32_t things = 0;
    // Counts only the entries for thing values; the comparison adds 1 or 0. Case value entries may
    // also be in the log and are left out.
    for (const std::string& entry : announcements.log)
        things += entry == "Tvch(0,1)";
    EXPECT_EQ(things, 1);
    EXPECT_FALSE(registry.AreThingValuesPending());
}

TEST(VlAttrFormulaRegistry, AttributesLeaveWhenTheirFormulaGoes)
{
    CNode node(2);
    const vl_CAttributeReference x = node.Add("x", {1, 2});
    const vl_CAttributeReference y = node.Add("y");
    node.SetFormula(y, "x+mean(x)");
    vl_CAttrFormulaRegistry& registry = *node.GetFormulaRegistry();
    EXPECT_TRUE(registry.UsesAggregates(*y.GetAttribute()));
    // 2 + 1.5 = 3.5. This reading also computes the value that must survive the removal of the
    // formula.
    EXPECT_DOUBLE_EQ(node.Number(1, y), 3.5);

    // Removing the formula keeps the last computed values as plain values.
    y.GetAttribute()->SetFormula(nullptr);
    EXPECT_FALSE(registry.IsRecorded(*y.GetAttribute()));
    // x has no formula and was never recorded, so the count falls to 0.
    EXPECT_EQ(registry.GetRecordCount(), 0);
    EXPECT_FALSE(y.GetAttribute()->HasFormula());
    EXPECT_DOUBLE_EQ(node.Number(1, y), 3.5);

    node.SetFormula(y, "x");
    EXPECT_EQ(registry.GetRecordCount(), 1);
    // Removing the attribute itself must drop its record too, without its formula being cleared
    // first.
    node.RemoveAttribute(y);
    EXPECT_EQ(registry.GetRecordCount(), 0);
}

} // namespace
