/*
 * Exercises qel_CIndexSet through its public calls and its two iterators. The helpers turn a set
 * into plain vectors of runs or members and build one from a list of indices, so that a test can
 * compare whole contents at once. The fixed cases pin down the exact runs and the values answered
 * at the ends. The random test then applies each operation both to a set and to a std::set, and
 * compares the two before taking the next step.
 */
#include "qel_CIndexSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using SRun = qel_CIndexSet::SRun;
using CRuns = std::vector<SRun>;
using CIndices = std::vector<int32_t>;

// The real runs of a set, through its run iterator.
CRuns RunsOf(const qel_CIndexSet& set)
{
    CRuns runs;
    qel_CIndexSet::CRunIterator it(set);
    // Validity is asked before the run is stored, so the {INT_MAX, 0} that First gives for an
    // empty set never reaches the result.
    for (SRun run = it.First(); it.IsValid(); run = it.Next())
        runs.push_back(run);
    return runs;
}

// The members, first to last, through the index iterator.
CIndices IndicesOf(const qel_CIndexSet& set)
{
    CIndices indices;
    qel_CIndexSet::CIterator it(set);
    for (int32_t i = it.First(); it.IsValid(); i = it.Next())
        indices.push_back(i);
    return indices;
}

// Adds one index at a time, and Add merges neighbours: {5, 6, 7} becomes the single run (5, 3). A
// case that needs touching runs therefore has to make them itself with RemoveAndClose.
qel_CIndexSet SetOf(const CIndices& indices)
{
    qel_CIndexSet set;
    for (const int32_t i : indices)
        set.Add(i);
    return set;
}

} // namespace

// GoogleTest prints a run through this when a comparison fails. It finds the operator by
// argument-dependent lookup, which does not look into the unnamed namespace above, so the
// definition stays outside it.
std::ostream& operator<<(std::ostream& out, const SRun& run)
{
    return out << "(" << run.start << ", " << run.count << ")";
}

TEST(QelIndexSet, NewSetIsEmpty)
{
    qel_CIndexSet set;
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.GetFirst(), INT_MAX);
    EXPECT_EQ(set.GetLast(), INT_MAX);
    EXPECT_EQ(set.GetNextAfter(0), INT_MAX);
    qel_CIndexSet::CIterator it(set);
    EXPECT_FALSE(it.IsValid());
    // Next is called here with no First before it, and on an empty set it still answers the end
    // value.
    EXPECT_EQ(it.Next(), INT_MAX);
    EXPECT_EQ(it.First(), INT_MAX);
    EXPECT_FALSE(it.IsValid());
    EXPECT_EQ(it.Last(), INT_MAX);
    qel_CIndexSet::CRunIterator runs(set);
    EXPECT_EQ(runs.First(), (SRun{INT_MAX, 0}));
    EXPECT_FALSE(runs.IsValid());
    // The two ends have different markers: {INT_MAX, 0} going forwards and {INT_MIN, 1} going
    // backwards. The second has a count of 1, so callers must ask IsValid and not test the count.
    EXPECT_EQ(runs.Last(), (SRun{INT_MIN, 1}));
    EXPECT_FALSE(runs.IsValid());
    // The backward marker run would cover INT_MIN, yet that index must not be reported as a
    // member.
    EXPECT_FALSE(set.Contains(INT_MIN));
}

// Membership changes and shifts on small sets, with the runs they must leave: merging on
// Add, splitting on Remove, touching runs after RemoveAndClose, shifts at, inside and
// before runs, blocks spanning several runs, and shifts near the largest index.
TEST(QelIndexSet, OperationsLeaveTheseRuns)
{
    struct SRow {
        const char* name;
        CIndices initial;
        std::function<void(qel_CIndexSet&)> operation;
        // The exact division into runs, so {0, 1}, {1, 2} and {0, 3} are different results
        // although they hold the same indices.
        CRuns runs;
    };
    const int32_t top = qel_CIndexSet::kLargestIndex;
    // In "close across runs", RemoveAndClose(2, 6) drops 2 to 7 and moves 10 down to 4. In "close
    // inside a run", 3 and 4 move down to 1 and 2, and the run (1, 2) stays separate from (0, 1)
    // though they touch. In "close from a negative first", the block is -2 to 1; 2 would land on
    // -2 and is dropped, while 5 lands on 1.
    const SRow rows[] = {
        {"add 5, 7, 6 merges", {}, [](qel_CIndexSet& s) { s.Add(5); s.Add(7); s.Add(6); }, {{5, 3}}},
        {"remove inside splits", {5, 6, 7}, [](qel_CIndexSet& s) { s.Remove(6); }, {{5, 1}, {7, 1}}},
        {"remove every member", {5, 7}, [](qel_CIndexSet& s) { s.Remove(5); s.Remove(7); }, {}},
        {"remove at run ends", {5, 6, 7}, [](qel_CIndexSet& s) { s.Remove(5); s.Remove(7); }, {{6, 1}}},
        {"remove a non-member", {5}, [](qel_CIndexSet& s) { s.Remove(4); s.Remove(6); }, {{5, 1}}},
        {"add before a run", {5}, [](qel_CIndexSet& s) { s.Add(4); }, {{4, 2}}},
        {"toggle", {5, 6}, [](qel_CIndexSet& s) { s.Toggle(6); s.Toggle(8); }, {{5, 1}, {8, 1}}},
        {"set to range then close", {}, [](qel_CIndexSet& s) { s.SetToRange(4); s.RemoveAndClose(1, 2); },
         {{0, 1}, {1, 1}}},
        {"set to range 0", {3}, [](qel_CIndexSet& s) { s.SetToRange(0); }, {}},
        {"gap at a run's start", {5, 6, 7}, [](qel_CIndexSet& s) { s.InsertGap(5, 2); }, {{7, 3}}},
        {"gap inside a run", {3, 4, 5, 6}, [](qel_CIndexSet& s) { s.InsertGap(5, 2); }, {{3, 2}, {7, 2}}},
        {"gap after everything", {3}, [](qel_CIndexSet& s) { s.InsertGap(4, 9); }, {{3, 1}}},
        {"close before runs", {5, 6, 8}, [](qel_CIndexSet& s) { s.RemoveAndClose(3, 2); }, {{3, 2}, {6, 1}}},
        {"close across runs", {1, 2, 3, 6, 7, 10}, [](qel_CIndexSet& s) { s.RemoveAndClose(2, 6); },
         {{1, 1}, {4, 1}}},
        {"close inside a run", {0, 1, 2, 3, 4}, [](qel_CIndexSet& s) { s.RemoveAndClose(1, 2); },
         {{0, 1}, {1, 2}}},
        {"add range bridges and keeps touching runs", {},
         [](qel_CIndexSet& s) { s.SetToRange(2); s.RemoveAndClose(1, 0); s.Add(4); s.AddRange(1, 3); },
         {{0, 5}}},
        {"remove range splits", {}, [](qel_CIndexSet& s) { s.SetToRange(10); s.RemoveRange(3, 5); },
         {{0, 3}, {6, 4}}},
        {"empty ranges", {2}, [](qel_CIndexSet& s) { s.AddRange(5, 4); s.RemoveRange(3, 2); }, {{2, 1}}},
        {"indices outside the range", {2},
         [](qel_CIndexSet& s) { s.Add(-1); s.Add(INT_MAX); s.Add(INT_MAX - 1); s.Add(INT_MIN); s.Remove(INT_MIN); },
         {{2, 1}}},
        {"gap pushes past the top", {top - 3, top - 1, top},
         [](qel_CIndexSet& s) { s.InsertGap(0, 2); }, {{top - 1, 1}}},
        {"range to the top", {}, [](qel_CIndexSet& s) { s.AddRange(top - 1, INT_MAX); }, {{top - 1, 2}}},
        {"close from a negative first", {0, 1, 2, 5}, [](qel_CIndexSet& s) { s.RemoveAndClose(-2, 4); },
         {{1, 1}}},
        {"shift by nothing", {4}, [](qel_CIndexSet& s) { s.InsertGap(0, 0); s.RemoveAndClose(0, -3); }, {{4, 1}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CIndexSet set = SetOf(row.initial);
        row.operation(set);
        EXPECT_EQ(RunsOf(set), row.runs);
    }
}

TEST(QelIndexSet, QueriesAndIteration)
{
    const qel_CIndexSet set = SetOf({5, 6, 9});
    EXPECT_EQ(set.GetNextAfter(5), 6);
    EXPECT_EQ(set.GetNextAfter(6), 9);
    // 7 is not a member, so the answer is the end value even though 9 follows. GetNextAfter does
    // not search onwards from a gap.
    EXPECT_EQ(set.GetNextAfter(7), INT_MAX);
    EXPECT_EQ(set.GetNextAfter(9), INT_MAX);
    EXPECT_EQ(set.GetFirst(), 5);
    EXPECT_EQ(set.GetLast(), 9);
    EXPECT_EQ(set.GetCount(), 3);

    const qel_CIndexSet other = SetOf({2, 3, 7});
    qel_CIndexSet::CIterator it(other);
    CIndices backwards{it.Last()};
    for (int32_t i = it.Prev(); i != INT_MAX; i = it.Prev())
        backwards.push_back(i);
    EXPECT_EQ(backwards, (CIndices{7, 3, 2}));
    EXPECT_FALSE(it.IsValid());
    // From before the first run, Next starts again at the first index.
    EXPECT_EQ(it.Next(), 2);

    qel_CIndexSet::CRunIterator runs(other);
    EXPECT_EQ(runs.Last(), (SRun{7, 1}));
    EXPECT_EQ(runs.Prev(), (SRun{2, 2}));
    EXPECT_EQ(runs.Prev(), (SRun{INT_MIN, 1}));
    EXPECT_FALSE(runs.IsValid());
    // Going back again from the marker before the first run stays on the marker.
    EXPECT_EQ(runs.Prev(), (SRun{INT_MIN, 1}));

    // A case selection answers -1 where there is no index.
    qel_CIndexSet selection;
    selection.SetEndValue(-1);
    EXPECT_EQ(selection.GetFirst(), -1);
    EXPECT_EQ(selection.GetLast(), -1);
    selection.Add(4);
    EXPECT_EQ(selection.GetNextAfter(4), -1);
    EXPECT_EQ(selection.GetNextAfter(3), -1);
}

// Every operation on random sets over a small domain, checked after each step against a
// std::set model: membership, count, first, last, next-after, both directions of
// iteration, the run invariants, and that the range operations leave the same runs as
// one-by-one Add and Remove.
TEST(QelIndexSet, MatchesAPlainSetModel)
{
    // The seed is fixed, so a failing sequence comes up again on the next run with the same
    // standard library.
    std::mt19937 random(1116);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int trial = 0; trial < 200; ++trial) {
        qel_CIndexSet set;
        std::set<int32_t> model;
        // The set carries over from step to step, so touching runs left by one operation become
        // the input of later ones.
        for (int step = 0; step < 60; ++step) {
            // The bounds reach below zero, and a may exceed b, which makes the range empty. A
            // count of -1 or 0 must shift nothing.
            const int a = uniform(-2, 30);
            const int b = uniform(-2, 30);
            const int n = uniform(-1, 6);
            std::string what;
            switch (uniform(0, 9)) {
            case 0:
                what = "Add " + std::to_string(a);
                set.Add(a);
                // The set ignores negative indices, so the model has to leave them out itself.
                if (a >= 0)
                    model.insert(a);
                break;
            case 1:
                what = "Remove " + std::to_string(a);
                set.Remove(a);
                model.erase(a);
                break;
            case 2:
                what = "Toggle " + std::to_string(a);
                set.Toggle(a);
                // erase returns 0 when the index was absent, and only then is it inserted.
                if (a >= 0 && !model.erase(a))
                    model.insert(a);
                break;
            case 3: {
                what = "AddRange " + std::to_string(a) + " " + std::to_string(b);
                // Copied before the range call, so both ways start from the same runs.
                qel_CIndexSet oneByOne = set;
                for (int i = a; i <= b; ++i)
                    oneByOne.Add(i);
                set.AddRange(a, b);
                // The trace for this step is only set up after the switch, so the message carries
                // the operation itself.
                ASSERT_EQ(RunsOf(set), RunsOf(oneByOne)) << what;
                for (int i = std::max(a, 0); i <= b; ++i)
                    model.insert(i);
                break;
            }
            case 4: {
                what = "RemoveRange " + std::to_string(a) + " " + std::to_string(b);
                qel_CIndexSet oneByOne = set;
                for (int i = a; i <= b; ++i)
                    oneByOne.Remove(i);
                set.RemoveRange(a, b);
                ASSERT_EQ(RunsOf(set), RunsOf(oneByOne)) << what;
                for (int i = a; i <= b; ++i)
                    model.erase(i);
                break;
            }
            case 5: {
                what = "InsertGap " + std::to_string(a) + " " + std::to_string(n);
                set.InsertGap(a, n);
                // Built apart from the model, since members moved in place could collide with ones
                // not yet moved.
                std::set<int32_t> shifted;
                for (const int32_t i : model)
                    shifted.insert(n > 0 && i >= a ? i + n : i);
                model.swap(shifted);
                break;
            }
            // Two of the ten draws lead here, so the operation that can leave touching runs comes
            // up more often.
            case 6:
            case 7: {
                what = "RemoveAndClose " + std::to_string(a) + " " + std::to_string(n);
                set.RemoveAndClose(a, n);
                std::set<int32_t> closed;
                for (const int32_t i : model) {
                    // With a = 3 and n = 2, index 2 stays, 3 and 4 vanish, and 5 becomes 3. The
                    // test for i - n >= 0 matters when a is negative, where a shifted index could
                    // fall below zero.
                    if (n <= 0 || i < a)
                        closed.insert(i);
                    else if (i >= a + n && i - n >= 0)
                        closed.insert(i - n);
                }
                model.swap(closed);
                break;
            }
            case 8:
                what = "SetToRange " + std::to_string(n);
                set.SetToRange(n);
                model.clear();
                for (int i = 0; i < n; ++i)
                    model.insert(i);
                break;
            default:
                what = "copy";
                // Replaces the set by a copy of itself; the model is unchanged, so the checks
                // below show whether the copy kept everything.
                set = qel_CIndexSet(set);
                break;
            }
            SCOPED_TRACE(what);

            const CIndices expected(model.begin(), model.end());
            ASSERT_EQ(IndicesOf(set), expected);
            CIndices backwards;
            qel_CIndexSet::CIterator it(set);
            // Each index goes in at the front, so a correct backward walk ends up in ascending
            // order.
            for (int32_t i = it.Last(); it.IsValid(); i = it.Prev())
                backwards.insert(backwards.begin(), i);
            ASSERT_EQ(backwards, expected);
            ASSERT_EQ(set.GetCount(), static_cast<int32_t>(model.size()));
            ASSERT_EQ(set.IsEmpty(), model.empty());
            ASSERT_EQ(set.GetFirst(), model.empty() ? INT_MAX : *model.begin());
            ASSERT_EQ(set.GetLast(), model.empty() ? INT_MAX : *model.rbegin());
            // Probes go three past the last member, and start below zero, to cover non-members on
            // both sides.
            const int32_t limit = model.empty() ? 5 : *model.rbegin() + 3;
            for (int32_t i = -3; i <= limit; ++i) {
                ASSERT_EQ(set.Contains(i), model.count(i) == 1) << i;
                const auto next = model.upper_bound(i);
                // upper_bound alone would also answer for an index in a gap; the membership test
                // matches GetNextAfter, which gives the end value there.
                const int32_t expectedNext = (model.count(i) == 1 && next != model.end()) ? *next : INT_MAX;
                ASSERT_EQ(set.GetNextAfter(i), expectedNext) << i;
            }
            const CRuns runs = RunsOf(set);
            for (size_t k = 0; k < runs.size(); ++k) {
                ASSERT_GE(runs[k].count, 1);
                if (k > 0) {
                    // Equality is allowed because runs may touch, as (0, 1) and (1, 2) do.
                    // Overlapping or unordered runs fail.
                    ASSERT_GE(runs[k].start, runs[k - 1].start + runs[k - 1].count);
                }
            }
        }
    }
}
