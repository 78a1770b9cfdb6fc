#include "vl_CNameDependencyRegistry.h"

#include "vl_MAttributeOwner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A name owner that logs the calls it gets: "owner:name" for each invalidated name and
// "owner!" for each finished walk.
class CSpyOwner : public vl_MBindableOwner {
public:
    CSpyOwner(std::string label, std::vector<std::string>& log) : mLabel(std::move(label)), mLog(log) {}
    bool IsEmpty() const override { return false; }
    void InvalidateName(const vl_SDependencyKey& key) override { mLog.push_back(mLabel + ":" + key.mName); }
    void FinishInvalidation() override { mLog.push_back(mLabel + "!"); }

private:
    std::string mLabel;
    std::vector<std::string>& mLog;
};

class VlNameDependencyRegistry : public ::testing::Test {
protected:
    VlNameDependencyRegistry() : owner("T", log), other("U", log)
    {
        registry.RegisterOwner(&owner, owner);
        registry.RegisterOwner(&other, other);
    }
    vl_SDependencyKey Key(const std::string& name) const { return vl_SDependencyKey(&owner, name); }
    // Runs the walk from the name and answers what the owners were told.
    std::vector<std::string> Changed(const vl_SDependencyKey& key)
    {
        log.clear();
        registry.NotifyChanged(key);
        return log;
    }

    vl_CNameDependencyRegistry registry;
    std::vector<std::string> log;
    CSpyOwner owner;
    CSpyOwner other;
};

using vl_Log = std::vector<std::string>;

TEST_F(VlNameDependencyRegistry, KeysIgnoreLetterCaseAndRefuseSelfAndOwnerlessEdges)
{
    EXPECT_EQ(Key("Height"), Key("height"));
    registry.AddDependency(Key("a"), Key("A"));
    registry.AddDependency(vl_SDependencyKey(nullptr, "a"), Key("b"));
    registry.AddDependency(Key("a"), vl_SDependencyKey(nullptr, "b"));
    EXPECT_FALSE(registry.HasNode(Key("a")));
    EXPECT_FALSE(registry.HasNode(Key("b")));

    registry.AddDependency(Key("Height"), Key("bmi"));
    EXPECT_EQ(registry.GetDependents(Key("HEIGHT")), std::vector<vl_SDependencyKey>{Key("bmi")});
    EXPECT_EQ(registry.GetSources(Key("BMI")), std::vector<vl_SDependencyKey>{Key("height")});
}

// b = a + 1 and c = b * 2, names of one owner: a change of a reaches b and c, in order, and
// the owner finishes once. A new edge runs the walk from its dependent.
TEST_F(VlNameDependencyRegistry, WalkReachesEveryDependentOnceAndFinishesOncePerOwner)
{
    log.clear();
    registry.AddDependency(Key("a"), Key("b"));
    EXPECT_EQ(log, (vl_Log{"T:b", "T!"}));
    registry.AddDependency(Key("b"), Key("c"));
    EXPECT_EQ(Changed(Key("a")), (vl_Log{"T:a", "T:b", "T:c", "T!"}));
    EXPECT_EQ(Changed(Key("b")), (vl_Log{"T:b", "T:c", "T!"}));
    // A name nothing depends on and nothing uses has no node: nobody is told.
    EXPECT_TRUE(Changed(Key("z")).empty());

    // Across owners: each owner finishes once, after every name was invalidated.
    registry.AddDependency(Key("a"), vl_SDependencyKey(&other, "d"));
    const vl_Log walk = Changed(Key("a"));
    ASSERT_EQ(walk.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(walk.begin(), walk.begin() + 4),
              (vl_Log{"T:a", "T:b", "T:c", "U:d"}));
    EXPECT_EQ(std::count(walk.begin(), walk.end(), "T!"), 1);
    EXPECT_EQ(std::count(walk.begin(), walk.end(), "U!"), 1);
}

TEST_F(VlNameDependencyRegistry, CycleVisitsEachNameOnce)
{
    registry.AddDependency(Key("a"), Key("b"));
    registry.AddDependency(Key("b"), Key("a"));
    EXPECT_EQ(Changed(Key("a")), (vl_Log{"T:a", "T:b", "T!"}));
    EXPECT_EQ(Changed(Key("b")), (vl_Log{"T:b", "T:a", "T!"}));
}

TEST_F(VlNameDependencyRegistry, RenameMovesEveryEdgeToTheNewName)
{
    registry.AddDependency(Key("a"), Key("b"));
    registry.AddDependency(Key("b"), Key("c"));
    registry.RenameKey(Key("b"), Key("BB"));
    EXPECT_FALSE(registry.HasNode(Key("b")));
    EXPECT_EQ(registry.GetSources(Key("c")), std::vector<vl_SDependencyKey>{Key("bb")});
    EXPECT_EQ(registry.GetSources(Key("bb")), std::vector<vl_SDependencyKey>{Key("a")});
    EXPECT_EQ(registry.GetDependents(Key("a")), std::vector<vl_SDependencyKey>{Key("bb")});
    EXPECT_EQ(Changed(Key("a")), (vl_Log{"T:a", "T:bb", "T:c", "T!"}));
    // Renaming a name without node changes nothing.
    registry.RenameKey(Key("q"), Key("r"));
    EXPECT_FALSE(registry.HasNode(Key("r")));
}

TEST_F(VlNameDependencyRegistry, RemovingTheOnlyEdgeRemovesBothNodes)
{
    registry.AddDependency(Key("a"), Key("b"));
    log.clear();
    registry.RemoveDependency(Key("a"), Key("b"));
    EXPECT_FALSE(registry.HasNode(Key("a")));
    EXPECT_FALSE(registry.HasNode(Key("b")));
    // The walk from the dependent found no node any more.
    EXPECT_TRUE(log.empty());
}

// A suspended owner is walked through, so that the names behind it are reached, but it is
// not called; an unregistered owner likewise.
TEST_F(VlNameDependencyRegistry, SuspendedAndUnregisteredOwnersAreWalkedThrough)
{
    const vl_SDependencyKey d(&other, "d");
    registry.AddDependency(Key("a"), d);
    registry.AddDependency(d, Key("e"));
    EXPECT_FALSE(registry.SetPropagationBlocked(&other, true));
    EXPECT_TRUE(registry.IsSuspended(&other));
    EXPECT_EQ(Changed(Key("a")), (vl_Log{"T:a", "T:e", "T!"}));
    EXPECT_TRUE(registry.SetPropagationBlocked(&other, false));
    EXPECT_EQ(Changed(Key("a")), (vl_Log{"T:a", "U:d", "T:e", "T!", "U!"}));

    registry.UnregisterOwner(&other);
    EXPECT_EQ(Changed(Key("a")), (vl_Log{"T:a", "T:e", "T!"}));
}

} // namespace
