#include "qel_CFormatRegistry.h"

#include "qel_CProperty.h"
#include "qel_CPropertyList.h"
#include "qel_PinnedLocale.h"
#include "qel_UClassRegistry.h"
#include "qel_UFormatProperties.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qel_UFormatProperties;

constexpr uint32_t kTestFormatID = qel_FourChar("test");
constexpr int32_t kDateTimeUnit = 3;
constexpr int32_t kOtherUnit = 4;

// A formatter that shows which formatter wrote the text, and that records which
// equivalence questions it was asked and answers as told.
class CTaggedFormat : public qel_CNumericFormat {
public:
    CTaggedFormat(std::string tag, bool equivalent, std::vector<std::string>* asked = nullptr)
        : mTag(std::move(tag)), mEquivalent(equivalent), mAsked(asked)
    {
    }
    void Format(const qel_CPropertyList& /*list*/, double value, std::string& out) const override
    {
        out = mTag + ":" + std::to_string(static_cast<int>(value));
    }
    bool AreEquivalent(const qel_CPropertyList& /*first*/, const qel_CPropertyList& /*second*/) const override
    {
        if (mAsked)
            mAsked->push_back(mTag);
        return mEquivalent;
    }

private:
    std::string mTag;
    bool mEquivalent;
    std::vector<std::string>* mAsked;
};

// A registry as start-up leaves it, with stand-ins for the date-time format and a test
// format.
class QelFormatRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry.RegisterFormatter(kGeneralFormatID, std::make_unique<qel_CGeneralFormat>());
        registry.RegisterFormatter(kDateTimeFormatID, std::make_unique<CTaggedFormat>("date", true));
        registry.RegisterFormatter(kTestFormatID, std::make_unique<CTaggedFormat>("test", true));
        registry.RegisterUnitFormatter(kDateTimeUnit, kDateTimeFormatID);
    }

    std::string WithProperties(const qel_CPropertyList& list, double value) const
    {
        std::string out;
        registry.FormatNumberWithProperties(list, value, out);
        return out;
    }
    std::string ForUnit(int32_t unit, const qel_CPropertyList& list, double value) const
    {
        std::string out;
        registry.FormatNumberForUnit(unit, list, value, out);
        return out;
    }

    qel_CPinnedLocale pinned{U'.', U','};
    qel_CFormatRegistry registry;
};

} // namespace

TEST_F(QelFormatRegistry, RegisterReplacesAndHandsBackTheOldFormatter)
{
    EXPECT_EQ(registry.FindFormatter(qel_FourChar("none")), nullptr);
    const qel_CNumericFormat* old = registry.FindFormatter(kTestFormatID);
    ASSERT_NE(old, nullptr);

    auto replacement = std::make_unique<CTaggedFormat>("new", true);
    const qel_CNumericFormat* added = replacement.get();
    std::unique_ptr<qel_CNumericFormat> replaced = registry.RegisterFormatter(kTestFormatID, std::move(replacement));
    EXPECT_EQ(replaced.get(), old);
    EXPECT_EQ(registry.FindFormatter(kTestFormatID), added);

    EXPECT_EQ(registry.RegisterFormatter(qel_FourChar("more"), std::make_unique<CTaggedFormat>("m", true)), nullptr);
    EXPECT_EQ(registry.RegisterFormatter(kTestFormatID, nullptr), nullptr);
    EXPECT_EQ(registry.FindFormatter(kTestFormatID), added);
}

// The list's 'frID' picks the formatter: absent (the general format), a registered id, and
// an id nothing is registered under (a damaged document), which still shows the number.
TEST_F(QelFormatRegistry, FormatNumberWithPropertiesUsesTheListsFormatter)
{
    qel_CSimplePropertyList list;
    SetFormatDigits(list, 3);
    EXPECT_EQ(WithProperties(list, 1234.5678), "1.23e+03");

    list.SetPropertyValue<qel_CInt0Property>(kFormatterIDKey, static_cast<int32_t>(kTestFormatID));
    EXPECT_EQ(WithProperties(list, 1234.5678), "test:1234");

    list.SetPropertyValue<qel_CInt0Property>(kFormatterIDKey, static_cast<int32_t>(qel_FourChar("gone")));
    EXPECT_EQ(WithProperties(list, 1234.5678), "1.23e+03");
}

// A registry without even the general format (before start-up) still formats.
TEST(QelFormatRegistryEmpty, FormatsWithTheGeneralFormat)
{
    qel_CPinnedLocale pinned(U',', U'.');
    const qel_CFormatRegistry registry;
    const qel_CSimplePropertyList list;
    std::string out;
    registry.FormatNumberWithProperties(list, 2.5, out);
    EXPECT_EQ(out, "2,5");
    registry.FormatNumberForUnit(kDateTimeUnit, list, -0.0, out);
    EXPECT_EQ(out, "0");
    EXPECT_TRUE(registry.AllFormattersConsiderEqual(list, list));
}

// A unit's mapping wins over 'frID'; units without one (and no unit) use 'frID'; a later
// mapping of the unit replaces the earlier one.
TEST_F(QelFormatRegistry, FormatNumberForUnitUsesTheUnitsFormatter)
{
    qel_CSimplePropertyList list;
    EXPECT_EQ(ForUnit(kDateTimeUnit, list, 2453802.5), "date:2453802");
    list.SetPropertyValue<qel_CInt0Property>(kFormatterIDKey, static_cast<int32_t>(kTestFormatID));
    EXPECT_EQ(ForUnit(kDateTimeUnit, list, 2453802.5), "date:2453802");
    EXPECT_EQ(ForUnit(kOtherUnit, list, 2.5), "test:2");
    EXPECT_EQ(ForUnit(0, list, 2.5), "test:2");

    registry.RegisterUnitFormatter(kOtherUnit, kDateTimeFormatID);
    registry.RegisterUnitFormatter(kDateTimeUnit, kGeneralFormatID);
    EXPECT_EQ(ForUnit(kOtherUnit, list, 2.5), "date:2");
    EXPECT_EQ(ForUnit(kDateTimeUnit, list, 2.5), "2.5");
}

// Every formatter is asked, in ascending id order, until one says no.
TEST(QelFormatRegistryEquality, AllFormattersAskedInIdOrderUntilOneDiffers)
{
    std::vector<std::string> asked;
    qel_CFormatRegistry registry;
    registry.RegisterFormatter(30, std::make_unique<CTaggedFormat>("thirty", true, &asked));
    registry.RegisterFormatter(10, std::make_unique<CTaggedFormat>("ten", true, &asked));
    registry.RegisterFormatter(20, std::make_unique<CTaggedFormat>("twenty", true, &asked));
    const qel_CSimplePropertyList list;
    EXPECT_TRUE(registry.AllFormattersConsiderEqual(list, list));
    EXPECT_EQ(asked, (std::vector<std::string>{"ten", "twenty", "thirty"}));

    asked.clear();
    registry.RegisterFormatter(20, std::make_unique<CTaggedFormat>("twenty", false, &asked));
    EXPECT_FALSE(registry.AllFormattersConsiderEqual(list, list));
    EXPECT_EQ(asked, (std::vector<std::string>{"ten", "twenty"}));
}

// With the general format registered, lists that differ in a display key differ; lists that
// differ only in 'frID' or 'aufm' do not.
TEST_F(QelFormatRegistry, AllFormattersConsiderEqualAsksTheGeneralFormat)
{
    qel_CSimplePropertyList first;
    qel_CSimplePropertyList second;
    SetFormatAutomatic(second, true);
    second.SetPropertyValue<qel_CInt0Property>(kFormatterIDKey, static_cast<int32_t>(kTestFormatID));
    EXPECT_TRUE(registry.AllFormattersConsiderEqual(first, second));
    SetFormatDigits(second, 4);
    EXPECT_FALSE(registry.AllFormattersConsiderEqual(first, second));
}

// Start-up registration enters the general format under 0, once: a second run keeps the
// formatter already handed out.
TEST(QelFormatRegistryStartUp, CoreRegistrationEntersTheGeneralFormat)
{
    qel_RegisterCoreClasses();
    const qel_CNumericFormat* general = GetFormatRegistry().FindFormatter(kGeneralFormatID);
    ASSERT_NE(general, nullptr);
    EXPECT_NE(dynamic_cast<const qel_CGeneralFormat*>(general), nullptr);
    qel_RegisterCoreClasses();
    EXPECT_EQ(GetFormatRegistry().FindFormatter(kGeneralFormatID), general);
    EXPECT_EQ(&GetFormatRegistry(), &GetFormatRegistry());
}
