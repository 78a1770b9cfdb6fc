/*
 * Checks how a scope finds, names and tracks the global values added to it, and how scopes are
 * kept by owner id. The tests own the values; a scope is handed references and follows each value
 * through its notifications, so a rename or a value's death changes what later lookups return.
 * Most cases use the fixture's scope, while two go through the static registry by owner id and
 * destroy the scopes they create there. A listener turns the scope's broadcasts into records that
 * can be compared in order.
 */
#include "vl_CGlobalValueScope.h"

#include "qel_PinnedLocale.h"
#include "qel_UServices.h"
#include "vl_CGlobalNamespace.h"
#include "vl_COperand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What a scope broadcast: code, the value's name at the time and, for a rename, the name
// it bore before.
struct SHeard {
    uint32_t code;
    std::string name;
    std::string oldName;
    // Lets a whole vector of records be compared at once, so a missing, extra or reordered
    // broadcast fails the test.
    bool operator==(const SHeard&) const = default;
};

// Subscribes to the three codes in its constructor, so it must be made before the first change a
// test wants recorded.
class CScopeListener : public qel_MReceiver {
public:
    explicit CScopeListener(vl_CGlobalValueScope& scope)
    {
        ListenTo(&scope, kNotifyGlobalValueAdded);
        ListenTo(&scope, kNotifyGlobalValueRemoved);
        ListenTo(&scope, kNotifyGlobalValueRenamed);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        // The reference cast throws std::bad_cast if one of these codes arrives with another
        // notification type. The name is copied into a string because the value may be renamed
        // after the broadcast.
        auto& scoped = dynamic_cast<vl_CGlobalValueScope::CNotification&>(notification);
        heard.push_back({notification.GetCode(), std::string(scoped.GetValue()->GetName()), scoped.GetOldName()});
    }
    std::vector<SHeard> heard;
};

// The caller keeps ownership and must hold the result for as long as the scope should know the
// value; a discarded result dies at once.
std::unique_ptr<vl_COperand> Value(const char* name, double x = 1)
{
    return std::make_unique<vl_COperand>("", name, x);
}

// Values local to a test body are destroyed before the fixture's members, so they die while the
// scope still exists.
class VlGlobalValueScope : public ::testing::Test {
protected:
    qel_CPinnedLocale mLocale;
    vl_CGlobalValueScope mScope;
};

} // namespace

// Lookups over scopes with names that differ only in case, none, one, and a prefix.
TEST_F(VlGlobalValueScope, FindsExactNameBeforeAnyOtherCase)
{
    auto lower = Value("a");
    auto upper = Value("A");
    auto speed = Value("speed");
    auto speedy = Value("speedy");
    // The upper case twin goes in first, so a lookup of "a" that took the first match regardless
    // of case would return the wrong value.
    mScope.AddValue(*upper);
    mScope.AddValue(*lower);
    mScope.AddValue(*speed);
    mScope.AddValue(*speedy);
    struct SRow {
        const char* name;
        const char* lookup;
        const vl_COperand* expected;
    } rows[] = {
        {"lower case exact", "a", lower.get()},
        {"upper case exact", "A", upper.get()},
        {"other case", "SPEED", speed.get()},
        {"longer name", "Speedy", speedy.get()},
        {"prefix only", "spee", nullptr},
        {"empty", "", nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(mScope.FindValueByName(row.lookup), row.expected);
        EXPECT_EQ(mScope.HasName(row.lookup), row.expected != nullptr);
    }
    EXPECT_EQ(mScope.CountValues(), 4);

    // Without its exact twin, the other case still finds A.
    mScope.RemoveValue(*lower);
    EXPECT_EQ(mScope.FindValueByName("a"), upper.get());
    // A value does not block itself: the only match for "a" is upper, so the name is free for
    // upper but taken for speed.
    EXPECT_TRUE(mScope.IsNameFree(upper.get(), "a"));
    EXPECT_FALSE(mScope.IsNameFree(speed.get(), "a"));
    EXPECT_TRUE(mScope.IsNameFree(speed.get(), "b"));
}

// A formula of the document names a while A exists too: it binds to a, and to A once a
// is gone.
TEST_F(VlGlobalValueScope, FormulaNamespaceBindsToTheExactName)
{
    vl_CGlobalValueScope* scope = vl_CGlobalValueScope::CreateScope(9001);
    vl_CGlobalValueScopeLookup lookup;
    qel_StInstalled<vl_MGlobalValueScopeLookup> installed(&lookup);
    // Only the address of this int matters; it is the key that ties the formula's owner to scope
    // 9001.
    int formulaOwner = 0;
    lookup.BindKey(&formulaOwner, 9001);

    auto lower = Value("a", 1);
    auto upper = Value("A", 2);
    scope->AddValue(*upper);
    scope->AddValue(*lower);
    {
        vl_CGlobalNamespace names(&formulaOwner);
        ASSERT_EQ(names.GetScope(), scope);
        auto bound = names.ResolveGlobalValue("a");
        auto* global = dynamic_cast<vl_CGlobalNamespace::CGlobal*>(bound.get());
        ASSERT_NE(global, nullptr);
        EXPECT_EQ(global->GetValue(), lower.get());
        scope->RemoveValue(*lower);
        // The name is resolved afresh after the removal, which now falls back to the other case.
        bound = names.ResolveGlobalValue("a");
        global = dynamic_cast<vl_CGlobalNamespace::CGlobal*>(bound.get());
        ASSERT_NE(global, nullptr);
        EXPECT_EQ(global->GetValue(), upper.get());
    }
    EXPECT_EQ(lookup.FindScope(nullptr), vl_CGlobalValueScope::GetScopeFor(0));
    lookup.UnbindKey(&formulaOwner);
    EXPECT_EQ(lookup.FindScope(&formulaOwner), nullptr);
    vl_CGlobalValueScope::DestroyScope(9001);
}

// Unique names: a free name, a taken name without number, with numbers at each width
// boundary, a taken name in another case, and a run of taken numbers.
TEST_F(VlGlobalValueScope, MakeUniqueNameCountsTheSuffixUp)
{
    // Growing the vector moves only the pointers, so the references given to the scope stay valid.
    std::vector<std::unique_ptr<vl_COperand>> values;
    for (const char* name : {"speed", "speed9", "x09", "Mass", "mass2", "run", "run2", "run3"}) {
        values.push_back(Value(name));
        mScope.AddValue(*values.back());
    }
    // The suffix counts from the name asked for, not from the highest in use: "speed" becomes
    // "speed2" although "speed9" exists. "mass" meets "Mass" and then "mass2", giving "mass3";
    // "x09" loses its leading zero as it becomes "x10".
    struct SRow {
        const char* name;
        const char* expected;
    } rows[] = {
        {"free", "free"}, {"speed", "speed2"}, {"speed9", "speed10"}, {"x09", "x10"},
        {"mass", "mass3"}, {"run", "run4"},    {"", ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string name = row.name;
        mScope.MakeUniqueName(name);
        EXPECT_EQ(name, row.expected);
    }
}

TEST_F(VlGlobalValueScope, FollowsRenamesAndBroadcastsEachChange)
{
    CScopeListener listener(mScope);
    auto speed = Value("speed");
    mScope.AddValue(*speed);
    speed->SetName("velocity");
    EXPECT_EQ(mScope.FindValueByName("speed"), nullptr);
    EXPECT_EQ(mScope.FindValueByName("velocity"), speed.get());
    // Its own name again (a case change counts as a new name).
    speed->Notify(kNotifyNameChanged);
    speed->SetName("Velocity");
    EXPECT_EQ(mScope.FindValueByName("Velocity"), speed.get());
    mScope.RemoveValue(*speed);
    EXPECT_FALSE(mScope.ContainsValue(speed.get()));
    // Removed values are not heard any more.
    speed->SetName("gone");

    // The third record comes from the bare name notification: the name did not change, so the
    // scope still broadcasts a rename but with an empty old name. The rename to "gone" adds no
    // record.
    const std::vector<SHeard> expected = {
        {kNotifyGlobalValueAdded, "speed", ""},
        {kNotifyGlobalValueRenamed, "velocity", "speed"},
        {kNotifyGlobalValueRenamed, "velocity", ""},
        {kNotifyGlobalValueRenamed, "Velocity", "velocity"},
        {kNotifyGlobalValueRemoved, "Velocity", ""},
    };
    EXPECT_EQ(listener.heard, expected);
    EXPECT_EQ(mScope.CountValues(), 0);
}

// The value renamed last wins the name, and the earlier holder leaves the scope although its
// object lives on.
TEST_F(VlGlobalValueScope, RenamingOntoATakenNameDropsTheOtherValue)
{
    auto first = Value("a");
    auto second = Value("b");
    mScope.AddValue(*first);
    mScope.AddValue(*second);
    second->SetName("a");
    EXPECT_EQ(mScope.FindValueByName("a"), second.get());
    EXPECT_FALSE(mScope.ContainsValue(first.get()));
    // The dropped value's later changes do not reach the scope.
    first->SetName("c");
    EXPECT_EQ(mScope.FindValueByName("c"), nullptr);
    EXPECT_EQ(mScope.CountValues(), 1);
}

TEST_F(VlGlobalValueScope, ValueThatDiesLeavesSilently)
{
    CScopeListener listener(mScope);
    auto kept = Value("kept");
    auto dying = Value("dying");
    mScope.AddValue(*kept);
    mScope.AddValue(*dying);
    dying.reset();
    EXPECT_EQ(mScope.FindValueByName("dying"), nullptr);
    std::vector<std::string> names;
    mScope.ForEachValue([&](const std::string& name, vl_COperand& value) {
        EXPECT_EQ(&value, kept.get());
        names.push_back(name);
    });
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    // Both records are the additions; the death of a value broadcasts no removal.
    EXPECT_EQ(listener.heard.size(), 2u);
}

TEST_F(VlGlobalValueScope, RegistryAnswersScopesByOwnerId)
{
    EXPECT_FALSE(vl_CGlobalValueScope::HasScopeEntry(7001));
    // Asking for an unknown id returns null but leaves an entry behind, so HasScopeEntry being
    // true does not mean that a scope exists.
    EXPECT_EQ(vl_CGlobalValueScope::GetScopeFor(7001), nullptr);
    EXPECT_TRUE(vl_CGlobalValueScope::HasScopeEntry(7001));
    EXPECT_EQ(vl_CGlobalValueScope::GetScopeFor(7001), nullptr);

    vl_CGlobalValueScope* made = vl_CGlobalValueScope::CreateScope(7001);
    EXPECT_EQ(vl_CGlobalValueScope::GetScopeFor(7001), made);
    vl_CGlobalValueScope* replaced = vl_CGlobalValueScope::CreateScope(7001);
    EXPECT_EQ(vl_CGlobalValueScope::GetScopeFor(7001), replaced);
    vl_CGlobalValueScope::DestroyScope(7001);
    EXPECT_FALSE(vl_CGlobalValueScope::HasScopeEntry(7001));

    // The null scope of owner id 0 takes nothing.
    vl_CGlobalValueScope* null = vl_CGlobalValueScope::GetScopeFor(0);
    ASSERT_NE(null, nullptr);
    auto value = Value("x");
    null->AddValue(*value);
    EXPECT_EQ(null->CountValues(), 0);
    EXPECT_EQ(null->FindValueByName("x"), nullptr);
}
