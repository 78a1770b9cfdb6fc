// The function registry's lookups and the editor client's answers built on them.
#include "vl_CFunctionRegistry.h"

#include "ME_QuarloInterface.h"
#include "vl_CAggregateFunction.h"
#include "vl_EngineTestSupport.h"
#include "vl_FormulaTestSupport.h"
#include "vl_UBuiltinFunctions.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh registry filled with the builtins, adds entries of its own and asks for
// them by name. The index that Add or FindFunction returns is the handle for every further
// question. The second argument of FindFunction picks the kind of name: 0 compares the stored name
// exactly, 1 the display name ignoring case. The last test puts similar questions to the editor
// client, which answers from state shared by the whole process.
class CNamedInfo : public vl_CFunctionRegistrationInfo {
public:
    CNamedInfo(std::string_view name, std::string_view display) : mName(name), mDisplay(display) {}
    void GetName(qel_CString& name) const override { name = mName; }
    void GetDisplayName(qel_CString& name) const override { name = mDisplay; }
    void GetCategoryName(qel_CString& name) const override { name.clear(); }
    void GetGroupName(qel_CString& name) const override { name.clear(); }
    void GetHelpText(qel_CString& text) const override { text.clear(); }

private:
    qel_CString mName, mDisplay;
};

// The 1 and 2 come back as the minimum and maximum argument count, which shows that a created
// function really is this class.
class CTwoArgs : public vl_CFormulaFunction {
public:
    CTwoArgs() : vl_CFormulaFunction(false, false, 1, 2) {}
};

// Hands the registry ownership of both the description and the creator, and answers the new
// entry's index.
int32_t Add(vl_CFunctionRegistry& registry, std::string_view name, std::string_view display)
{
    return registry.Add(std::make_unique<CNamedInfo>(name, display),
                        std::make_unique<vl_CStdFunctionCreator<CTwoArgs>>());
}

class VlFunctionRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        vl_UBuiltinFunctions::RegisterAll(registry);
    }
    vl_CFunctionRegistry registry;
};

TEST_F(VlFunctionRegistryTest, OperatorsHaveNamesButNoCreators)
{
    // The count covers just what RegisterAll adds, so a new builtin changes this number.
    ASSERT_EQ(registry.GetEntryCount(), 20);
    const int32_t wedge = registry.FindFunction("wedge", 0);
    // "AND" matches the display name "and" of the entry stored as "wedge"; the stored-name lookup
    // below knows it as "wedge" alone.
    EXPECT_EQ(registry.FindFunction("AND", 1), wedge);
    EXPECT_EQ(registry.FindFunction("and", 0), -1);
    // An entry may have a name and no creator, so a caller must expect null from all three calls.
    EXPECT_EQ(registry.GetCreator(wedge), nullptr);
    EXPECT_EQ(registry.GetPrototype(wedge), nullptr);
    EXPECT_EQ(registry.CreateFunction(wedge), nullptr);
    qel_CString text;
    registry.GetRegistrationInfo(wedge)->GetCategoryName(text);
    EXPECT_EQ(text, "") << "and and or stay out of the function list";
    const int32_t sin = registry.FindFunction("sin", 0);
    registry.GetRegistrationInfo(sin)->GetCategoryName(text);
    EXPECT_EQ(text, "Trigonometric");
    registry.GetFunctionName(sin, 1, text);
    EXPECT_EQ(text, "sin");
    // The text still holds "sin" from the call before, so the empty result proves that an
    // unsupported kind clears it.
    registry.GetFunctionName(sin, 2, text);
    EXPECT_EQ(text, "");
    registry.GetRegistrationInfo(sin)->GetHelpText(text);
    EXPECT_EQ(text, "") << "a missing help resource is an empty text";
    EXPECT_EQ(registry.FindFunction("sin", 2), -1);
}

TEST_F(VlFunctionRegistryTest, StoredAndDisplayNamesLookUpDifferently)
{
    // The names cross on purpose: "covariance" is the display name of the first entry and the
    // stored name of the second, so the kind of lookup alone decides which one is found.
    const int32_t plain = Add(registry, "plainCovariance", "covariance");
    const int32_t population = Add(registry, "covariance", "popCovariance");
    EXPECT_EQ(registry.FindFunction("covariance", 0), population);
    EXPECT_EQ(registry.FindFunction("covariance", 1), plain);
    EXPECT_EQ(registry.FindFunction("COVARIANCE", 1), plain);
    EXPECT_EQ(registry.FindFunction("COVARIANCE", 0), -1);

    // After the index is built: a new name is found at once, a repeated one answers the
    // later entry exactly and the earlier by display name.
    const int32_t first = Add(registry, "includes", "includes");
    EXPECT_EQ(registry.FindFunction("includes", 0), first);
    const int32_t second = Add(registry, "includes", "includes");
    EXPECT_EQ(registry.FindFunction("includes", 0), second);
    EXPECT_EQ(registry.FindFunction("includes", 1), first);
}

TEST_F(VlFunctionRegistryTest, PrototypeIsSharedAndCreationIsFresh)
{
    const int32_t index = Add(registry, "two", "two");
    EXPECT_EQ(registry.GetPrototype(index), registry.GetPrototype(index));
    const auto a = registry.CreateFunction(index);
    const auto b = registry.CreateFunction(index);
    ASSERT_TRUE(a && b);
    // Both objects are alive here, so different addresses do mean two separate functions.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->GetMinArgCount(), 1);
    EXPECT_EQ(a->GetMaxArgCount(), 2);
}

TEST(VlQuarloInterface, AnswersTheEditorFromTheRegistry)
{
    vl_EngineTest::Functions();
    ME_QuarloInterface& client = ME_QuarloInterface::Get();
    // The registry itself finds "and" by display name; the client turns that hit into -1.
    EXPECT_EQ(client.FindFunction("and", 1), -1) << "operators never become calls";
    EXPECT_EQ(client.FindFunction("mean", 1), vl_EngineTest::Functions().mean);
    EXPECT_EQ(client.GetDisplayName("wedge"), "and");
    // A name the registry does not know comes back unchanged.
    EXPECT_EQ(client.GetDisplayName("nothing"), "nothing");
    EXPECT_EQ(client.GetKeywordText("switch", "else"), "else");
    EXPECT_EQ(client.GetKeywordText("if", "then"), "then");
    // The setting outlives the test, so the old value is put back below. The checks between are
    // EXPECTs, which carry on after a failure; an ASSERT would return before the restore.
    const bool previous = SetClassicPunctuation(true);
    EXPECT_EQ(client.GetDisplayName("wedge"), "wedge");
    EXPECT_EQ(client.GetSeparatorChar(U','), U',');
    SetClassicPunctuation(previous);
    EXPECT_EQ(client.FindOrAddName("x"), -1) << "no current namespace";
    EXPECT_EQ(client.GetStoredName("x", 0), "x");
}

} // namespace
