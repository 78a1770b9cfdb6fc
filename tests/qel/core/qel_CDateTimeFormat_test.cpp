/*
 * Checks how a day number becomes display text under the date, time and order codes held in a
 * property list. The Set helpers put the codes into the list as typed properties, one key each;
 * the formatter reads them back and uses a default where a key is absent. The fixture installs the
 * display texts and registers the core classes before each test, so formatting, streaming and
 * registry lookups run as they do after start-up. The last test also goes through a registry,
 * where a unit number picks the formatter.
 */
#include "qel_CDateTimeFormat.h"

#include "qel_CFormatRegistry.h"
#include "qel_CPropertyList.h"
#include "qel_DateTimeTestResources.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UClassRegistry.h"
#include "qel_UDateTime.h"
#include "qel_UFormatProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace qel_UDateTime;

// The whole part is the day and the fraction is the share of it gone since midnight: 0.563275463 *
// 24 is about 13.5186 hours, which is 13:31:07.
constexpr double kAfternoon = 2453802.563275463; // 2006-03-07 13:31:07
constexpr double kMidnight = 2453802;

// The core classes registered, as at start-up, and the display texts installed.
class QelDateTimeFormat : public qel_CDateTimeResourcesTest {
protected:
    void SetUp() override
    {
        qel_CDateTimeResourcesTest::SetUp();
        qel_RegisterCoreClasses();
    }

    // Takes the text by value and hands it back, so the formatter starts from known content. If it
    // leaves its output alone, the caller gets "old", which no formatted date can equal.
    std::string Format(const qel_CPropertyList& list, double value, std::string text = "old") const
    {
        format.Format(list, value, text);
        return text;
    }

    qel_CDateTimeFormat format;
};

TEST_F(QelDateTimeFormat, ShowsDatesWithTheCodesOfTheList)
{
    const qel_CSimplePropertyList empty;
    EXPECT_EQ(Format(empty, kAfternoon), "01:31 PM on 03/07/2006");
    // Without a fraction the time and its joining word drop out, although the 12-hour default
    // still applies.
    EXPECT_EQ(Format(empty, kMidnight), "03/07/2006");

    qel_CSimplePropertyList timeOnly;
    SetDateFormatCode(timeOnly, kDateNone);
    SetTimeFormatCode(timeOnly, kTime24Hour);
    EXPECT_EQ(Format(timeOnly, kAfternoon), "13:31");

    qel_CSimplePropertyList long24;
    SetDateFormatCode(long24, kDateLong);
    SetTimeFormatCode(long24, kTime24Hour);
    SetOrderFormatCode(long24, kOrderDateAtTime);
    EXPECT_EQ(Format(long24, kAfternoon), "March 07, 2006 at 13:31");

    // A key holding a property of another type reads as its default.
    qel_CSimplePropertyList wrongType;
    // The number stored is the one for the long date, so a reader that took the integer without
    // checking the property's type would give "March 07, 2006".
    wrongType.SetPropertyValue<qel_CInt0Property>(kDateFormatKey, static_cast<int32_t>(kDateLong));
    EXPECT_EQ(Format(wrongType, kMidnight), "03/07/2006");
}

TEST_F(QelDateTimeFormat, LeavesTheTextOfAValueThatIsNoDate)
{
    const qel_CSimplePropertyList empty;
    // No day at all, and a day outside the supported range.
    for (const double value : {std::nan(""), 0.5, -3.0, 1.5}) {
        // NaN needs its own case because ordered comparisons with it are false, so a plain "below
        // the minimum" test would let it through.
        SCOPED_TRACE(value);
        EXPECT_EQ(Format(empty, value), "old");
    }
}

TEST_F(QelDateTimeFormat, ReadsAndWritesTheThreeCodes)
{
    qel_CSimplePropertyList list;
    EXPECT_EQ(GetDateFormatCode(list), kDateShort);
    EXPECT_EQ(GetTimeFormatCode(list), kTime12Hour);
    EXPECT_EQ(GetOrderFormatCode(list), kOrderTimeOnDate);
    // Reading a default must not store it: the list is still empty after three reads.
    EXPECT_EQ(list.GetCount(), 0);

    SetDateFormatCode(list, kDateVeryShort);
    SetTimeFormatCode(list, kTimeNone);
    SetOrderFormatCode(list, kOrderDateCommaTime);
    SetDateFormatCode(list, kDateLong); // replaces, adds no second property
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(GetDateFormatCode(list), kDateLong);
    EXPECT_EQ(GetTimeFormatCode(list), kTimeNone);
    EXPECT_EQ(GetOrderFormatCode(list), kOrderDateCommaTime);
    // The casts show that each helper stores its own property class. A plain integer under the
    // same key would be ignored by the formatter.
    EXPECT_NE(dynamic_cast<const qel_CDateFormatProperty*>(list.FindProperty(kDateFormatKey)), nullptr);
    EXPECT_NE(dynamic_cast<const qel_CTimeFormatProperty*>(list.FindProperty(kTimeFormatKey)), nullptr);
    EXPECT_NE(dynamic_cast<const qel_COrderFormatProperty*>(list.FindProperty(kOrderFormatKey)), nullptr);
}

TEST_F(QelDateTimeFormat, ComparesOnlyItsOwnCodes)
{
    qel_CSimplePropertyList first;
    qel_CSimplePropertyList second;
    // Other keys do not count for this formatter, but do for the general format.
    qel_UFormatProperties::SetFormatDigits(second, 3);
    EXPECT_TRUE(format.AreEquivalent(first, second));
    qel_CFormatRegistry registry;
    registry.RegisterFormatter(kGeneralFormatID, std::make_unique<qel_CGeneralFormat>());
    registry.RegisterFormatter(kDateTimeFormatID, std::make_unique<qel_CDateTimeFormat>());
    // The date formatter has just called these lists equal; the digits matter to the general one,
    // and a single dissent is enough for the registry to say no.
    EXPECT_FALSE(registry.AllFormattersConsiderEqual(first, second));

    // An explicit default equals an absent key; each code on its own makes a difference.
    SetTimeFormatCode(first, kTime12Hour);
    EXPECT_TRUE(format.AreEquivalent(first, second));
    for (const qel_FourCC key : {kDateFormatKey, kTimeFormatKey, kOrderFormatKey}) {
        SCOPED_TRACE(qel_FourCharText(key));
        qel_CSimplePropertyList changed;
        if (key == kDateFormatKey)
            SetDateFormatCode(changed, kDateLong);
        if (key == kTimeFormatKey)
            SetTimeFormatCode(changed, kTime24Hour);
        if (key == kOrderFormatKey)
            SetOrderFormatCode(changed, kOrderDateAtTime);
        // Asked both ways round because the keys differ: first holds only a time code, while
        // changed may hold only a date or order code. A comparison that walked one list's keys
        // alone could miss a key found only in the other.
        EXPECT_FALSE(format.AreEquivalent(first, changed));
        EXPECT_FALSE(format.AreEquivalent(changed, first));
    }
}

TEST_F(QelDateTimeFormat, StreamsTheCodeAsAFourByteLayer)
{
    qel_CSimplePropertyList list;
    // The layer length 0x20 covers 4 bytes of entry count, 4 of key, 4 of type id, 4 of chain
    // length, 6 for the empty 'Prop' layer and 10 for 'date', 32 together. With the 16 bytes
    // before them the list takes 48.
    SetDateFormatCode(list, kDateLong);
    // The list's one entry: the key, then the property's class chain 'Prop' and 'date' with
    // its layer, the four bytes of the code.
    EXPECT_EQ(qel_WrittenBytes(list), qel_HexBytes("00 00 00 02  'PrLs' 00 00  'SPrL' 00 20"
                                                   "00 00 00 01  'DtFr'  'date'"
                                                   "00 00 00 02  'Prop' 00 00  'date' 00 04  'LnDt'"));
    const qel_Bytes bytes = qel_WrittenBytes(list);
    qel_CSimplePropertyList read;
    EXPECT_EQ(qel_ReadObject(read, bytes), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(GetDateFormatCode(read), kDateLong);
}

TEST_F(QelDateTimeFormat, StartUpRegistersTheTypesAndTheFormatter)
{
    for (const qel_FourCC id : {qel_FourChar("date"), qel_FourChar("time"), qel_FourChar("conn")}) {
        SCOPED_TRACE(qel_FourCharText(id));
        EXPECT_TRUE(qel_CPropertyArchiver::Instance().IsRegistered(id));
    }
    const auto& nodes = qel_UClassRegistry::GetRegisteredClassNodes();
    for (const auto* node : {&qel_CDateFormatProperty::ClassNode(), &qel_CTimeFormatProperty::ClassNode(),
                             &qel_COrderFormatProperty::ClassNode()})
        EXPECT_NE(std::find(nodes.begin(), nodes.end(), node), nodes.end());
    EXPECT_EQ(qel_CPropertyArchiver::Instance().CreateObject(qel_FourChar("conn"))->GetArchiveID(),
              qel_FourChar("conn"));

    const qel_CNumericFormat* dates = GetFormatRegistry().FindFormatter(kDateTimeFormatID);
    // A null result must stop the test here, or the later comparison with a second lookup could
    // pass on two nulls.
    ASSERT_NE(dynamic_cast<const qel_CDateTimeFormat*>(dates), nullptr);
    // The fixture registers again for each test in the same process, so a repeat has to keep the
    // formatter already there. The unchanged address shows that it was not replaced.
    qel_RegisterCoreClasses();
    EXPECT_EQ(GetFormatRegistry().FindFormatter(kDateTimeFormatID), dates);

    // A value of a unit mapped to 'dttm' shows as a date whatever the list's formatter id.
    qel_CFormatRegistry registry;
    registry.RegisterFormatter(kGeneralFormatID, std::make_unique<qel_CGeneralFormat>());
    registry.RegisterFormatter(kDateTimeFormatID, std::make_unique<qel_CDateTimeFormat>());
    registry.RegisterUnitFormatter(7, kDateTimeFormatID);
    const qel_CSimplePropertyList empty;
    std::string text;
    registry.FormatNumberForUnit(7, empty, kAfternoon, text);
    EXPECT_EQ(text, "01:31 PM on 03/07/2006");
    // Unit 0 has no mapping in this registry, so the value falls to the general formatter and
    // shows as a plain number.
    registry.FormatNumberForUnit(0, empty, kMidnight, text);
    EXPECT_EQ(text, "2453802");
}

} // namespace
