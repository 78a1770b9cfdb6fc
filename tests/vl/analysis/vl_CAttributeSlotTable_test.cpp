/*
 * Tests the table that keeps, for each role, a list of slots with an attribute reference, a unit,
 * statistics and a valid flag. The tests fill a role by name through Ref, apply one operation and
 * read the names back through Names, so an expected result is a plain list of strings. The flag is
 * checked along with the order, because storing or inserting a reference has to make its slot
 * stale.
 */
#include "vl_CAttributeSlotTable.h"

#include "vl_AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Bound references to attributes of one source, by name.
class CAttributes {
public:
    // Adds the attribute the first time a name is used and returns the stored reference
    // afterwards, so that two uses of one name compare equal, as FindSlot needs.
    vl_CAttributeReference operator()(const std::string& name)
    {
        auto it = mRefs.find(name);
        if (it == mRefs.end())
            it = mRefs.emplace(name, mSource.AddNumbers(name, {})).first;
        return it->second;
    }

private:
    vl_CAnalysisSource mSource;
    std::map<std::string, vl_CAttributeReference> mRefs;
};

vl_CAttributeReference Ref(const std::string& name)
{
    // One static set serves all tests, so the source behind the references stays alive as long as
    // the tests run.
    static CAttributes attributes;
    return attributes(name);
}

// The names of one role, "" for an empty slot.
std::vector<std::string> Names(const vl_CAttributeSlotTable& table, int32_t role)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < table.GetSlotCount(role); ++i)
        names.push_back(table.GetSlot(role, i).reference.GetName());
    return names;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(VlAttributeSlotTable, QueriesAreSafeOutsideTheTable)
{
    vl_CAttributeSlotTable table;
    // A slot that does not exist counts as valid, since there is nothing to compute for it; a slot
    // that was just created counts as stale.
    EXPECT_TRUE(table.IsStatsValid(5, 5));
    EXPECT_FALSE(table.HasSlot(-1, 0));
    EXPECT_EQ(table.FindSlot(0, Ref("a")), -1);

    // Creating a slot in role 1 also creates role 0, but without slots: two roles, and still no
    // slot (0, 0).
    table.EnsureSlot(1, 0);
    EXPECT_EQ(table.GetRoleCount(), 2);
    EXPECT_EQ(table.GetSlotCount(7), 0);
    EXPECT_EQ(table.GetSlotCount(0), 0);
    EXPECT_FALSE(table.HasSlot(0, 0));
    EXPECT_FALSE(table.HasSlot(1, -1));
    EXPECT_TRUE(table.HasSlot(1, 0));
    // A new slot is empty and stale.
    EXPECT_TRUE(table.GetSlot(1, 0).reference.IsNull());
    EXPECT_FALSE(table.IsStatsValid(1, 0));
    EXPECT_EQ(table.GetSlot(1, 0).stats.mCount, 0);
}

TEST(VlAttributeSlotTable, PutReferenceAppendsAtMostAndRemovesWithNull)
{
    vl_CAttributeSlotTable table;
    // Position 9 in an empty role is cut down to the end of the list, so the reference lands at 0
    // and no gap of empty slots appears.
    table.PutReference(0, 9, Ref("r"));
    EXPECT_EQ(Names(table, 0), (Strings{"r"}));
    table.PutReference(0, 1, Ref("s"));
    table.PutReference(0, 2, Ref("t"));
    table.SetStatsValid(0, 1, true);
    // Storing over a slot marks it stale and keeps its other fields.
    table.SetUnit(0, 1, 7);
    table.PutReference(0, 1, Ref("u"));
    EXPECT_FALSE(table.IsStatsValid(0, 1));
    EXPECT_EQ(table.GetUnit(0, 1), 7);
    EXPECT_EQ(Names(table, 0), (Strings{"r", "u", "t"}));

    // A null reference removes the slot, and the later ones move down by one: {r, u, t} becomes
    // {u, t}.
    table.PutReference(0, 0, vl_CAttributeReference());
    EXPECT_EQ(Names(table, 0), (Strings{"u", "t"}));
    // A null reference for a position that does not exist creates nothing.
    table.PutReference(3, 0, vl_CAttributeReference());
    EXPECT_EQ(table.GetRoleCount(), 1);
    EXPECT_EQ(table.FindSlot(0, Ref("t")), 1);
}

// InsertReference over a role that starts as the given names ("" an empty slot).
TEST(VlAttributeSlotTable, InsertReferenceMovesAndCloses)
{
    struct SRow {
        const char* name;
        Strings before;
        std::string inserted;
        int32_t position;
        Strings after;
    };
    // A position refers to the list before the move: in {r, a, b}, inserting r at 2 means before
    // b, and once the old r is taken out the result is {a, r, b}. Empty slots left over are
    // closed, so {a, "", ""} with -1 ends as {a, r}.
    const SRow rows[] = {
        {"moves an equal reference to the front", {"a", "b", "r"}, "r", 0, {"r", "a", "b"}},
        {"moves an equal reference back", {"r", "a", "b"}, "r", 2, {"a", "r", "b"}},
        {"same position keeps it", {"a", "r"}, "r", 1, {"a", "r"}},
        {"inserts before another reference", {"a", "b"}, "r", 1, {"a", "r", "b"}},
        {"appends at the count", {"a", "b"}, "r", 2, {"a", "b", "r"}},
        {"fills an empty slot in place", {"a", "", "b"}, "r", 1, {"a", "r", "b"}},
        {"-1 fills the first empty slot", {"a", "", ""}, "r", -1, {"a", "r"}},
        {"-1 keeps an existing one", {"r", "a", ""}, "r", -1, {"r", "a"}},
        {"beyond the count appends", {"a"}, "r", 5, {"a", "r"}},
        {"into a new role", {}, "r", 0, {"r"}},
        {"-1 into a new role", {}, "r", -1, {"r"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAttributeSlotTable table;
        for (size_t i = 0; i < row.before.size(); ++i) {
            // An empty name leaves the slot as EnsureSlot made it, which is how a row gets a gap
            // in the middle.
            table.EnsureSlot(1, static_cast<int32_t>(i));
            if (!row.before[i].empty())
                table.PutReference(1, static_cast<int32_t>(i), Ref(row.before[i]));
            // Every slot starts valid, so a stale one afterwards is the work of InsertReference.
            table.SetStatsValid(1, static_cast<int32_t>(i), true);
        }
        table.InsertReference(1, Ref(row.inserted), row.position);
        EXPECT_EQ(Names(table, 1), row.after);
        // The slot goes stale even where the order does not change, as in "same position keeps
        // it".
        EXPECT_FALSE(table.IsStatsValid(1, table.FindSlot(1, Ref(row.inserted))));
    }
}

TEST(VlAttributeSlotTable, InsertingNullChangesNothing)
{
    vl_CAttributeSlotTable table;
    // Not even the role is created, so the table still has no roles.
    table.InsertReference(2, vl_CAttributeReference(), 0);
    EXPECT_EQ(table.GetRoleCount(), 0);
    table.PutReference(0, 0, Ref("a"));
    table.InsertReference(0, vl_CAttributeReference(), -1);
    EXPECT_EQ(Names(table, 0), (Strings{"a"}));
}

TEST(VlAttributeSlotTable, CopiesAreDeepAndKeepStatistics)
{
    vl_CAttributeSlotTable table;
    table.PutReference(0, 0, Ref("a"));
    vl_SUnivariateStats stats;
    stats.InitCountSum(3, 6.0);
    table.SetStats(0, 0, stats);
    // The flag is set after PutReference, which would have made the slot stale again.
    table.SetStatsValid(0, 0, true);
    table.SetAllIntegers(0, 0, true);

    vl_CAttributeSlotTable copy = table;
    // Both directions are checked: changing the original leaves the copy with a and its
    // statistics, and clearing the copy leaves the original with b.
    table.PutReference(0, 0, Ref("b"));
    EXPECT_EQ(Names(copy, 0), (Strings{"a"}));
    EXPECT_TRUE(copy.IsStatsValid(0, 0));
    EXPECT_TRUE(copy.GetAllIntegers(0, 0));
    vl_SUnivariateStats out;
    copy.GetStats(0, 0, out);
    EXPECT_EQ(out.mCount, 3);
    EXPECT_EQ(out.mSum, 6.0);
    copy.Clear();
    EXPECT_EQ(copy.GetRoleCount(), 0);
    EXPECT_EQ(Names(table, 0), (Strings{"b"}));
}
