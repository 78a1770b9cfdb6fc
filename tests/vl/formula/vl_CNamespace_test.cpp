// The namespace's identifier table, names table and aggregate cache.
#include "vl_CNamespace.h"

#include "vl_EngineConstants.h"
#include "vl_EngineTestSupport.h"
#include "vl_FormulaTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vl_EngineTest;
using vl_FormulaTest::Real;

// A namespace gives each name or constant in a formula an index, and evaluation later goes through
// that index alone. The tests look names up, evaluate the entries, then change the shared table
// behind the namespace and check what rebinding, cloning or resetting does to them. Aggregate
// values sit in slots with indices of their own. Indices hold until ResetCompilation, which
// empties both tables.
class VlNamespaceTest : public ::testing::Test {
protected:
    // Evaluates the entry for case 0 and answers the shown text, so values and error values
    // compare alike: x holds 5 and 6, which gives "5".
    std::string At(vl_CNamespace& space, int32_t index)
    {
        vl_SStackElement value;
        space.EvaluateAt(value, index, 0);
        return Shown(value.mValue);
    }

    // Declared before the namespace, which is built from it; the tests keep this pointer to edit
    // columns and globals afterwards.
    std::shared_ptr<CTestNamespace::STable> table = MakeTable({{"x", {5, 6}}});
    CTestNamespace ns{table};
};

TEST_F(VlNamespaceTest, OneEntryPerName)
{
    const int32_t x = ns.FindIdentifier("x");
    EXPECT_EQ(ns.FindIdentifier("x"), x);
    EXPECT_EQ(ns.FindIdentifier("X"), x) << "names match ignoring case";
    EXPECT_EQ(ns.GetIdentifierText("X", false), "x");
    // Unit names are case-sensitive: m is the metre, M is nothing.
    const int32_t m = ns.FindIdentifier("m");
    // A name that matches nothing still gets an entry, which evaluates to the error value and can
    // be bound later.
    const int32_t bigM = ns.FindIdentifier("M");
    EXPECT_NE(m, bigM);
    EXPECT_EQ(At(ns, m), "1 m");
    EXPECT_EQ(At(ns, bigM), "#Name not recognized#");
    EXPECT_TRUE(ns.HasUnboundIdentifiers());
    // A column's value depends on the case, a unit's does not.
    EXPECT_TRUE(ns.NeedsCaseAt(x));
    EXPECT_FALSE(ns.NeedsCaseAt(m));
}

TEST_F(VlNamespaceTest, TextConstantsDropQuotesAndNeverShare)
{
    // The constant is typed as "a"b" with three quotes, and the inner one is dropped too.
    const int32_t a = ns.FindConstant("\"a\"b\"");
    const int32_t b = ns.FindConstant("\"a\"b\"");
    EXPECT_NE(a, b);
    EXPECT_EQ(At(ns, a), "ab");
}

TEST_F(VlNamespaceTest, IndicesOutsideTheTable)
{
    ns.FindIdentifier("x");
    // With one entry, 0 is the only valid index; 1 is the first past the end.
    for (const int32_t index : {-1, 1, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(At(ns, index), "#Name not recognized#");
        EXPECT_FALSE(ns.NeedsCaseAt(index));
        EXPECT_EQ(ns.GetIdentifierAt(index), nullptr);
    }
}

TEST_F(VlNamespaceTest, ClonesKeepNamesButNoIdentifiers)
{
    ns.AddName("x");
    ns.AddName("x");
    ns.AddName("y");
    ns.FindIdentifier("x");
    // The caller owns the clone.
    std::unique_ptr<vl_CNamespace> clone(ns.Clone());
    EXPECT_EQ(clone->GetIdentifierCount(), 0);
    EXPECT_EQ(At(*clone, 0), "#Name not recognized#");
    EXPECT_EQ(clone->GetNameCount(), 2);
    EXPECT_TRUE(clone->IsListedName("y"));
    EXPECT_FALSE(clone->IsListedName("Y")) << "the names table compares bytes";
    // The clone numbers its entries from 0 again and still reaches the same columns.
    EXPECT_EQ(clone->FindIdentifier("x"), 0);
    EXPECT_EQ(At(*clone, 0), "5");
}

TEST_F(VlNamespaceTest, RebindingReplacesEntriesInPlace)
{
    const int32_t w = ns.FindIdentifier("w");
    const int32_t x = ns.FindIdentifier("x");
    // An unbound name alone is no change: the answer is true only when some entry's binding
    // differs from before.
    EXPECT_FALSE(ns.RebindIdentifiers());
    table->globals["w"] = Real(3);
    EXPECT_TRUE(ns.RebindIdentifiers());
    EXPECT_FALSE(ns.RebindIdentifiers());
    EXPECT_EQ(At(ns, w), "3");
    table->globals.erase("w");
    table->columns.erase("x");
    // Entries that lose their binding stay in place, so indices already handed out keep their
    // meaning.
    EXPECT_TRUE(ns.RebindIdentifiers());
    EXPECT_EQ(At(ns, w), "#Name not recognized#");
    EXPECT_EQ(At(ns, x), "#Name not recognized#");
    EXPECT_EQ(ns.GetIdentifierCount(), 2);
}

TEST_F(VlNamespaceTest, AggregateCacheKeepsPerCaseValuesInOrder)
{
    const int32_t perCase = ns.AddAggregateCache(7, false);
    const int32_t perCollection = ns.AddAggregateCache(8, true);
    vl_SStackElement value;
    EXPECT_FALSE(ns.GetAggregateCache(perCase, 0, value)) << "invalid until set";
    for (const int32_t c : {5, 1, 3, 1}) {
        vl_SStackElement v;
        // The added count tells the two values for case 1 apart: the first is 10 + 1 = 11, as case
        // 5 is already stored, the second 10 + 3 = 13.
        v.mValue.SetReal(c * 10 + (c == 1 ? ns.GetAggregateCacheCount(perCase) : 0));
        ns.SetAggregateCache(perCase, c, v);
    }
    EXPECT_EQ(ns.GetAggregateCacheCount(perCase), 3);
    ASSERT_TRUE(ns.GetAggregateCache(perCase, 1, value));
    EXPECT_EQ(value.mValue.GetReal(), 13) << "the later value for case 1 replaced the first";
    ASSERT_TRUE(ns.GetAggregateCache(perCase, 5, value));
    EXPECT_EQ(value.mValue.GetReal(), 50);
    // Case 2 lies between stored cases 1 and 3, and a neighbour's value is not given instead.
    EXPECT_FALSE(ns.GetAggregateCache(perCase, 2, value));

    vl_SStackElement mean;
    mean.mValue.SetReal(2.5);
    ns.SetAggregateCache(perCollection, 0, mean);
    // A slot made with true keeps one value for all cases, so what was set for case 0 answers case
    // 99, and it does not count as a per-case value.
    ASSERT_TRUE(ns.GetAggregateCache(perCollection, 99, value));
    EXPECT_EQ(value.mValue.GetReal(), 2.5);
    EXPECT_EQ(ns.GetAggregateCacheCount(perCollection), 0);

    // Invalidating drops the values and keeps the slots; ResetCompilation below drops the slots as
    // well.
    ns.InvalidateAggregateCache();
    EXPECT_FALSE(ns.GetAggregateCache(perCollection, 0, value));
    EXPECT_EQ(ns.GetAggregateCacheCount(perCase), 0);
    EXPECT_EQ(ns.GetAggregateSlotCount(), 2);
    ns.ResetCompilation();
    EXPECT_EQ(ns.GetAggregateSlotCount(), 0);
    EXPECT_FALSE(ns.GetAggregateCache(-1, 0, value));
}

TEST_F(VlNamespaceTest, RecordsDependenciesOnlyWhileTracking)
{
    CRecordingGraph graph;
    ns.FindIdentifier("x");
    EXPECT_TRUE(graph.events.empty()) << "no owner key yet";
    // Drops the entry for x made without an owner, so that the next lookup makes a new one and
    // records it.
    ns.ResetCompilation();
    int owner = 0;
    ns.SetOwnerReference(&owner, "Total");
    EXPECT_EQ(ns.GetOwnerKey().mName, "total");
    ns.FindIdentifier("x");
    ns.FindConstant("\"t\"");
    ns.FindIdentifier("m");
    ns.SetTrackDependencies(false);
    ns.FindIdentifier("X2");
    table->globals["g"] = Real(1);
    ns.FindIdentifier("g");
    ns.SetTrackDependencies(true);
    ns.ResetCompilation();
    // The constant and the unit record nothing, and neither does a lookup while tracking is off.
    // The reset reports a removal for each bound name still in the table, so g gives "-g" without
    // an earlier "+g", while the unbound X2 gives nothing.
    EXPECT_EQ(graph.events, (std::vector<std::string>{"+x", "-x", "-g"}));
}

} // namespace
