#include "vl_UStatisticsCatalogue.h"

#include "vl_CCaseValueTable.h"
#include "vl_EngineConstants.h"
#include "vl_StatisticsTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace vl_StatsTest;
using vl_UStatisticsCatalogue::SEntry;

namespace {

const SEntry& Entry(const std::string& storedName)
{
    for (const SEntry& entry : vl_UStatisticsCatalogue::GetEntries())
        if (entry.storedName == storedName)
            return entry;
    throw std::runtime_error("no entry " + storedName);
}

int32_t FirstDraw(int32_t)
{
    return 0;
}

// A table of 4 cases whose value arguments are all the numbers 1, 2, 4, 8.
void AddArguments(vl_CCaseValueTable& table, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        table.AddColumn(Reals({1, 2, 4, 8}));
}

} // namespace

TEST(VlStatisticsCatalogue, StoredNamesBelongToTheDocumentFormat)
{
    // A stored "covariance" is the population covariance; the sample one is stored as
    // "plainCovariance". The randomising transformations carry two underscores.
    vl_CCaseValueTable table(3);
    table.AddColumn(Reals({0, 1, 2}));
    table.AddColumn(Reals({1, 3, 5}));
    ExpectCell(Entry("covariance").kernel(table, FirstDraw).mValue, Real(4.0 / 3));
    ExpectCell(Entry("plainCovariance").kernel(table, FirstDraw).mValue, Real(2));
    ExpectCell(Entry("sampleCovariance").kernel(table, FirstDraw).mValue, Real(2));
    EXPECT_EQ(Entry("covariance").nameNumber, 70);
    EXPECT_EQ(Entry("plainCovariance").nameNumber, 68);
    EXPECT_EQ(Entry("bootstrap__").nameNumber, 31);
    EXPECT_EQ(Entry("scramble__").nameNumber, 32);

    std::set<std::string> names;
    std::set<int16_t> numbers;
    for (const SEntry& entry : vl_UStatisticsCatalogue::GetEntries()) {
        names.insert(entry.storedName);
        numbers.insert(entry.nameNumber);
    }
    EXPECT_EQ(names.size(), 43u);
    EXPECT_EQ(numbers.size(), 43u);
}

TEST(VlStatisticsCatalogue, KernelsAgreeWithTheirBoundsAndKind)
{
    // Below the minimum a kernel reports the argument count; at the minimum it computes a
    // value; a per-case kernel fills every case in one run (prev up to the current case),
    // a per-collection one stores nothing. count and proportion alone accept no argument.
    for (const SEntry& entry : vl_UStatisticsCatalogue::GetEntries()) {
        SCOPED_TRACE(entry.storedName);
        if (entry.minArgs > 0) {
            vl_CCaseValueTable tooFew(4);
            AddArguments(tooFew, entry.minArgs - 1);
            ExpectCell(entry.kernel(tooFew, FirstDraw).mValue, Real(kNaN5));
        } else {
            EXPECT_EQ(entry.group, vl_UStatisticsCatalogue::kOneAttributeGroup);
        }
        EXPECT_GE(entry.maxArgs, entry.minArgs + 1);

        vl_CCaseValueTable table(4);
        AddArguments(table, entry.minArgs == 0 ? 1 : entry.minArgs);
        table.SetCurrentCase(1);
        const vl_SStackElement result = entry.kernel(table, FirstDraw);
        EXPECT_TRUE(result.mValue.IsNumeric());
        EXPECT_NE(Bits(result.mValue.GetReal()), Bits(kNaN5));
        const int32_t expectedStored = entry.perCollection ? 0 : (entry.storedName == std::string("prev") ? 2 : 4);
        EXPECT_EQ(table.CachedResultCount(), expectedStored);
    }
}
