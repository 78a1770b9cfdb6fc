// The names an import gives: the successor rule that makes a name unique, without regard
// to case, checked against a plain model through names added, walked and given up again.
#include "vl_CAttributeNameSet.h"

#include "qel_UTextUtilities.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The rule as it reads: walk the successors from the name until one is not in use.
std::string ModelUnique(const std::vector<std::string>& used, std::string name)
{
    const auto inUse = [&](const std::string& candidate) {
        for (const std::string& u : used)
            if (qel_UTextUtilities::StringEqualNoCase(u, candidate))
                return true;
        return false;
    };
    while (inUse(name))
        name = vl_CAttributeNameSet::NextName(name);
    return name;
}

} // namespace

TEST(VlAttributeNameSet, MakesTheNamesThePlainWalkMakes)
{
    // Names drawn from a few runs that meet ("x", "x_2", "X_3", "Attr9", "Attr10"), taken,
    // and now and then one given up again, which the set must then offer again.
    const std::vector<std::string> pool = {"x", "X", "x_2", "X_3", "x_09", "Attr9", "attr10", "Attr", "y1", "Y"};
    std::mt19937 random(54);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        vl_CAttributeNameSet set;
        std::vector<std::string> used;
        for (int step = 0; step < 120; ++step) {
            if (!used.empty() && std::uniform_int_distribution<int>(0, 5)(random) == 0) {
                const size_t k = std::uniform_int_distribution<size_t>(0, used.size() - 1)(random);
                set.Remove(used[k]);
                used.erase(used.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            const std::string& name = pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)];
            const std::string made = set.MakeUnique(name);
            ASSERT_EQ(made, ModelUnique(used, name)) << "step " << step << " for " << name;
            set.Add(made);
            used.push_back(made);
        }
    }
}

TEST(VlAttributeNameSet, TellsNamesApartWithoutRegardToCase)
{
    vl_CAttributeNameSet set;
    set.Add("Height");
    EXPECT_TRUE(set.Contains("HEIGHT"));
    EXPECT_EQ(set.MakeUnique("height"), "height_2");
    set.Add("Height");
    set.Remove("height");
    EXPECT_TRUE(set.Contains("Height")) << "one of two uses given up";
    set.Remove("HEIGHT");
    EXPECT_FALSE(set.Contains("Height"));
    EXPECT_EQ(set.MakeUnique("Height"), "Height");
}
