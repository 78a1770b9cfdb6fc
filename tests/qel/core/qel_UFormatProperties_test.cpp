/*
 * Checks how number-format settings are read from, written to, copied between, reset in and
 * compared across property lists. The getters fall back to a default when a key is absent, so an
 * empty list already describes a complete format. Copying and resetting act on notation, digits,
 * parentheses and the automatic mark, while comparing looks at the first three alone. The copy and
 * reset tests start from one fully populated list and check which entries survive.
 */
#include "qel_UFormatProperties.h"

#include "qel_CProperty.h"
#include "qel_CPropertyList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace qel_UFormatProperties;

void SetParentheses(qel_CPropertyList& list, bool value)
{
    // The property type has to be the one the getter looks for, because an entry of another type
    // under a format key can read as absent.
    list.SetPropertyValue<qel_CBoolFalseProperty>(kNegativeInParenthesesKey, value);
}

// A list with every format key set away from its default, and one other key.
qel_CSimplePropertyList FullList()
{
    // Six entries result: four that a copy or reset handles, plus the formatter ID and a foreign
    // key that both must pass over. The tests below count on that six.
    qel_CSimplePropertyList list;
    list.SetPropertyValue<qel_CInt0Property>(kFormatterIDKey, 5);
    SetFormatBsFr(list, kNotationEngineering);
    SetFormatDigits(list, 3);
    SetParentheses(list, true);
    SetFormatAutomatic(list, true);
    list.SetPropertyValue<qel_CInt3Property>(qel_FourChar("Othr"), 9);
    return list;
}

} // namespace

// Absent keys read their defaults; writes add the property of the key's type; a key
// holding a property of another type reads as absent.
TEST(QelFormatProperties, TypedAccessReadsDefaultsAndAddsOnWrite)
{
    qel_CSimplePropertyList list;
    EXPECT_EQ(GetFormatterID(list), 0u);
    EXPECT_EQ(GetFormatBsFr(list), kNotationDynamic);
    EXPECT_EQ(GetFormatDigits(list), 6);
    EXPECT_FALSE(GetFormatNegativeInParentheses(list));
    EXPECT_FALSE(GetFormatAutomatic(list));
    // Reading must not insert the defaults it returns, so the list is still empty after five
    // reads.
    EXPECT_EQ(list.GetCount(), 0);

    SetFormatBsFr(list, kNotationFixed);
    SetFormatDigits(list, 2);
    SetFormatAutomatic(list, true);
    EXPECT_EQ(GetFormatBsFr(list), kNotationFixed);
    EXPECT_EQ(GetFormatDigits(list), 2);
    EXPECT_TRUE(GetFormatAutomatic(list));
    // Keys do not come back in the order of writing: notation was set first, yet digits leads.
    EXPECT_EQ(list.GetKeys(), (std::vector<qel_FourCC>{kDigitsKey, kNotationKey, kAutomaticKey}));
    EXPECT_EQ(list.FindProperty(kNotationKey)->GetArchiveID(), qel_FourChar("Int0"));
    EXPECT_EQ(list.FindProperty(kDigitsKey)->GetArchiveID(), qel_FourChar("Int6"));
    EXPECT_EQ(list.FindProperty(kAutomaticKey)->GetArchiveID(), qel_FourChar("BolF"));

    // The property holds a signed integer, so the four-character code is cast on the way in and
    // must come back from the getter as the same unsigned code.
    list.SetPropertyValue<qel_CInt0Property>(kFormatterIDKey, static_cast<int32_t>(qel_FourChar("dttm")));
    EXPECT_EQ(GetFormatterID(list), qel_FourChar("dttm"));

    // The bool takes the place of the stored 2 under the same key. The getter then gives the
    // default 6, neither the old 2 nor true converted to 1.
    list.SetPropertyValue<qel_CBoolTrueProperty>(kDigitsKey, true);
    EXPECT_EQ(GetFormatDigits(list), 6);
}

TEST(QelFormatProperties, CopyFormatPropertiesCopiesTheFourDisplayKeys)
{
    const qel_CSimplePropertyList source = FullList();
    qel_CSimplePropertyList target;
    // The 9 is there to be overwritten: the source's 3 must win over an entry the target already
    // has.
    SetFormatDigits(target, 9);
    CopyFormatProperties(source, target);
    EXPECT_EQ(target.GetKeys(), (std::vector<qel_FourCC>{kDigitsKey, kNegativeInParenthesesKey, kNotationKey,
                                                         kAutomaticKey}));
    EXPECT_EQ(GetFormatDigits(target), 3);
    EXPECT_EQ(GetFormatBsFr(target), kNotationEngineering);
    EXPECT_TRUE(GetFormatNegativeInParentheses(target));
    EXPECT_TRUE(GetFormatAutomatic(target));
    // Clones: changing the copy leaves the source alone.
    SetFormatDigits(target, 1);
    EXPECT_EQ(GetFormatDigits(source), 3);

    // Keys the source lacks keep the target's entries.
    qel_CSimplePropertyList partial;
    SetFormatBsFr(partial, kNotationFixed);
    qel_CSimplePropertyList kept = FullList();
    CopyFormatProperties(partial, kept);
    EXPECT_EQ(GetFormatBsFr(kept), kNotationFixed);
    EXPECT_EQ(GetFormatDigits(kept), 3);
    EXPECT_TRUE(GetFormatNegativeInParentheses(kept));
    EXPECT_TRUE(GetFormatAutomatic(kept));

    // Source and target are the same object here. A copy that removed the target's entries before
    // reading the source would lose them, so all six must remain.
    CopyFormatProperties(kept, kept);
    EXPECT_EQ(kept.GetCount(), 6);
}

// Only an automatic format is reset, and only the four display keys go.
TEST(QelFormatProperties, ResetAutomaticFormatRemovesOnlyAnAutomaticFormat)
{
    qel_CSimplePropertyList automatic = FullList();
    ResetAutomaticFormat(automatic);
    EXPECT_EQ(automatic.GetKeys(), (std::vector<qel_FourCC>{qel_FourChar("Othr"), kFormatterIDKey}));

    qel_CSimplePropertyList chosen = FullList();
    // The key stays in the list with the value false, so the reset has to go by the value and not
    // by the key's presence. All six entries are kept.
    SetFormatAutomatic(chosen, false);
    ResetAutomaticFormat(chosen);
    EXPECT_EQ(chosen.GetCount(), 6);
    EXPECT_EQ(GetFormatBsFr(chosen), kNotationEngineering);

    // Without the automatic key the mark reads as its default, false, so this format also counts
    // as chosen and stays.
    qel_CSimplePropertyList unmarked;
    SetFormatBsFr(unmarked, kNotationFixed);
    ResetAutomaticFormat(unmarked);
    EXPECT_EQ(unmarked.GetCount(), 1);
    EXPECT_EQ(GetFormatBsFr(unmarked), kNotationFixed);
}

// Each display key decides on its own, defaults count as set, 'aufm' and 'frID' do not.
TEST(QelFormatProperties, FormatPropertiesEqualComparesDisplayKeysWithDefaults)
{
    const qel_CSimplePropertyList empty;
    qel_CSimplePropertyList defaults;
    SetFormatBsFr(defaults, kNotationDynamic);
    SetFormatDigits(defaults, 6);
    SetParentheses(defaults, false);
    // Both directions are tried, since a missing key must be filled in with its default on either
    // side.
    EXPECT_TRUE(FormatPropertiesEqual(empty, defaults));
    EXPECT_TRUE(FormatPropertiesEqual(defaults, empty));

    qel_CSimplePropertyList bookkeeping;
    SetFormatAutomatic(bookkeeping, true);
    bookkeeping.SetPropertyValue<qel_CInt0Property>(kFormatterIDKey, 3);
    EXPECT_TRUE(FormatPropertiesEqual(empty, bookkeeping));

    // Each list departs from the defaults in one key only: scientific against dynamic, 5 against
    // 6, true against false. A comparison that skipped one of them would call that list equal.
    qel_CSimplePropertyList notation;
    SetFormatBsFr(notation, kNotationScientific);
    qel_CSimplePropertyList digits;
    SetFormatDigits(digits, 5);
    qel_CSimplePropertyList parentheses;
    SetParentheses(parentheses, true);
    for (const qel_CSimplePropertyList* list : {&notation, &digits, &parentheses}) {
        EXPECT_FALSE(FormatPropertiesEqual(empty, *list));
        EXPECT_FALSE(FormatPropertiesEqual(*list, defaults));
        // Comparing with a copy shows that the inequalities above come from the values and not
        // from the lists being separate objects.
        EXPECT_TRUE(FormatPropertiesEqual(*list, qel_CSimplePropertyList(*list)));
    }
}

// The null list reads defaults and keeps nothing.
TEST(QelFormatProperties, NullListStaysAtTheDefaults)
{
    qel_CNullPropertyList null;
    SetFormatDigits(null, 2);
    SetFormatAutomatic(null, true);
    EXPECT_EQ(GetFormatDigits(null), 6);
    EXPECT_FALSE(GetFormatAutomatic(null));
    // Copying into the null list goes through without an error, though nothing is stored.
    CopyFormatProperties(FullList(), null);
    EXPECT_EQ(null.GetCount(), 0);
}
