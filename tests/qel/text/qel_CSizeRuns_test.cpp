/*
 * Compares a sequence of sizes stored as runs with a plain vector that gets the same random edits.
 * After each edit the sizes, the number of runs and the rest of the run from each index must
 * agree, with values compared by their bits. The vector model also settles what an edit does with
 * positions and counts outside the sequence. A second test checks that a million equal sizes stay
 * one run.
 */
#include "qel_CSizeRuns.h"

#include "qel_TableTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Under == a NaN would differ from itself and 0 would equal -0. By bits a NaN matches its own
// copy, and 0 and -0 stay apart.
uint64_t Bits(double value)
{
    return std::bit_cast<uint64_t>(value);
}

// The plain sequence the runs must equal, edited as a vector of one size per index is.
struct SPlain {
    std::vector<double> sizes;

    // Sets only the indices that exist: first -1 with count 5 sets 0 to 3. The end is summed in 64
    // bits so that it cannot overflow.
    void Assign(int32_t first, int32_t count, double value)
    {
        for (int64_t i = std::max(first, 0); i < int64_t{first} + count && i < static_cast<int64_t>(sizes.size());
             ++i)
            sizes[static_cast<size_t>(i)] = value;
    }
    // A position outside is moved to the nearer end; a count of 0 or less does nothing.
    void Insert(int32_t at, int32_t count, double value)
    {
        if (count > 0)
            sizes.insert(sizes.begin() + std::clamp<long>(at, 0, static_cast<long>(sizes.size())),
                         static_cast<size_t>(count), value);
    }
    // A start outside the sequence removes nothing, even if the stretch would reach into it. Only
    // the far end is cut short.
    void Remove(int32_t at, int32_t count)
    {
        if (count <= 0 || at < 0 || at >= static_cast<int32_t>(sizes.size()))
            return;
        sizes.erase(sizes.begin() + at, sizes.begin() + std::min<long>(long{at} + count, static_cast<long>(sizes.size())));
    }
    // Maximal stretches of equal bits.
    int32_t Runs() const
    {
        int32_t runs = 0;
        for (size_t i = 0; i < sizes.size(); ++i)
            runs += i == 0 || Bits(sizes[i]) != Bits(sizes[i - 1]) ? 1 : 0;
        return runs;
    }
    // For each index, how many entries from it on share its bits.
    std::vector<int32_t> RunsFrom() const
    {
        // Goes from the back, so that the count of the next index is ready: 20, 20, 17 gives 2, 1,
        // 1.
        std::vector<int32_t> from(sizes.size());
        for (size_t i = sizes.size(); i-- > 0;)
            from[i] = i + 1 < sizes.size() && Bits(sizes[i + 1]) == Bits(sizes[i]) ? from[i + 1] + 1 : 1;
        return from;
    }
};

void ExpectSame(const qel_CSizeRuns& runs, const SPlain& plain)
{
    ASSERT_EQ(runs.Size(), static_cast<int32_t>(plain.sizes.size()));
    // Neighbours of equal bits are one run: the memory follows the runs, not the indices.
    EXPECT_EQ(runs.RunCount(), plain.Runs());
    const std::vector<int32_t> from = plain.RunsFrom();
    for (size_t i = 0; i < plain.sizes.size(); ++i) {
        double value = 0;
        const int32_t n = runs.RunFrom(static_cast<int32_t>(i), value);
        ASSERT_EQ(Bits(value), Bits(plain.sizes[i])) << "index " << i;
        ASSERT_EQ(n, from[i]) << "index " << i;
        ASSERT_EQ(Bits(runs.At(static_cast<int32_t>(i))), Bits(plain.sizes[i])) << "index " << i;
    }
}

TEST(QelSizeRuns, EditsEqualThoseOfAPlainVector)
{
    // Few values, so that runs form, split and join; 0 and -0 and two NaNs differ in bits.
    const double values[] = {20, 20, 20, 17, 0, -0.0, std::nan("1"), std::nan("2"), 6.5, 1e300};
    // The fixed seed repeats the same edits on each run, so a failing round and step can be found
    // again.
    std::mt19937 random(5301);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        qel_CSizeRuns runs;
        SPlain plain;
        for (int step = 0; step < 200; ++step) {
            SCOPED_TRACE(step);
            const int32_t size = runs.Size();
            // Gives -1 to size + 1, so positions just outside both ends come up too. Counts go
            // from -1 to 10 before they are multiplied.
            const int32_t at = static_cast<int32_t>(random() % static_cast<unsigned>(size + 3)) - 1;
            const int32_t count = static_cast<int32_t>(random() % 12) - 1;
            const double value = values[random() % std::size(values)];
            switch (random() % 6) {
            case 0:
            case 1:
                runs.Insert(at, count * 4, value);
                plain.Insert(at, count * 4, value);
                break;
            case 2:
                runs.Remove(at, count);
                plain.Remove(at, count);
                break;
            case 3: {
                const int32_t to = static_cast<int32_t>(random() % static_cast<unsigned>(size + 3)) - 1;
                runs.Move(at, to, count);
                MoveSizeBlock(plain.sizes, at, to, count);
                break;
            }
            case 4:
                runs.Assign(at, 1, value);
                plain.Assign(at, 1, value);
                break;
            default:
                runs.Assign(at, count * 5, value);
                plain.Assign(at, count * 5, value);
                break;
            }
            ExpectSame(runs, plain);
            // The assertions in ExpectSame leave only that function, so the test has to stop
            // itself.
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(QelSizeRuns, AMillionEqualSizesAreOneRun)
{
    qel_CSizeRuns runs;
    runs.Insert(0, 1000000, 20);
    runs.Assign(500000, 1, 35);
    // One odd size splits the run into 500000, 1 and 499999 entries. Setting it back must join all
    // three.
    EXPECT_EQ(runs.RunCount(), 3);
    runs.Assign(500000, 1, 20);
    EXPECT_EQ(runs.RunCount(), 1);
    double value = 0;
    // The last index has only itself left of the run.
    EXPECT_EQ(runs.RunFrom(999999, value), 1);
    EXPECT_EQ(value, 20);
    EXPECT_THROW(runs.At(1000000), std::out_of_range);
    EXPECT_THROW(runs.At(-1), std::out_of_range);
}

} // namespace
