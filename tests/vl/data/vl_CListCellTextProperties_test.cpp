/*
 * Checks how a property list steers a cell through vl_CListCellTextProperties, both for typed text
 * and for the text a cell shows. The tests fill a qel_CSimplePropertyList, wrap it, then either
 * ask the wrapper directly or hand it to a vl_CDataElement to parse or display. The wrapper refers
 * to the list instead of copying it, so a list changed after wrapping changes the answers, and the
 * list has to outlive the wrapper. The last test repeats the checks with a list that was written
 * to a stream and read back.
 */
#include "vl_CListCellTextProperties.h"

#include "vl_CDataElement.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_UAttributeProperties.h"

#include "qel_CDateTimeFormat.h"
#include "qel_CDequeSink.h"
#include "qel_CFormatRegistry.h"
#include "qel_CPropertyList.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UDateTime.h"
#include "qel_UFormatProperties.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vl_FormulaTest;
using namespace qel_UFormatProperties;

namespace {

// 2006-03-07, and the same day at 13:31:07.
constexpr double kMarch7 = 2453802;
// The whole number counts days and the fraction is the time since midnight: 13:31:07 is 48667
// seconds, and 48667 / 86400 = 0.563275463.
constexpr double kMarch7Afternoon = 2453802.563275463;

void SetFormatterID(qel_CPropertyList& list, uint32_t id)
{
    // The property holds a signed integer, hence the cast from the unsigned ID.
    list.SetPropertyValue<qel_CInt0Property>(kFormatterIDKey, static_cast<int32_t>(id));
}

std::string Shown(const vl_CDataElement& cell, const qel_CPropertyList& list)
{
    // Wraps the list afresh for each call, so the text reflects the list's settings at that
    // moment.
    qel_CString text;
    cell.GetTextWithProperties(vl_CListCellTextProperties(list), text);
    return text;
}

} // namespace

TEST(VlListCellTextProperties, ReadsTheUnitSettingsOfTheListAsItIsNow)
{
    const SUnits& u = Units();
    qel_CSimplePropertyList list;
    const vl_CListCellTextProperties settings(list);
    // Starts at a value that is neither 0 nor expected later, so the check for 0 proves that
    // GetPreferredUnit writes its argument even when it returns false.
    uint16_t unit = 99;
    EXPECT_FALSE(settings.GetNoUnits());
    EXPECT_FALSE(settings.GetPreferredUnit(unit));
    EXPECT_EQ(unit, 0);
    // Compares addresses: the format properties are the list itself, not an equal copy.
    EXPECT_EQ(&settings.GetFormatProperties(), &list);

    vl_UAttributeProperties::SetNoUnits(list, true);
    vl_UAttributeProperties::SetUnit(list, u.m);
    EXPECT_TRUE(settings.GetNoUnits());
    EXPECT_TRUE(settings.GetPreferredUnit(unit));
    EXPECT_EQ(unit, u.m);

    // A 'Unit' property without unit is a preferred unit of none.
    vl_UAttributeProperties::SetUnit(list, 0);
    // Set again because the unit must be seen to change to 0, this time with a return value of
    // true.
    unit = 99;
    EXPECT_TRUE(settings.GetPreferredUnit(unit));
    EXPECT_EQ(unit, 0);

    // A key holding a property of another type reads as its default.
    list.SetPropertyValue<qel_CInt0Property>(vl_UAttributeProperties::kNoUnitsKey, 1);
    // The integer 1 has replaced the true set above; it is not converted, so the answer falls back
    // to false.
    EXPECT_FALSE(settings.GetNoUnits());
}

TEST(VlListCellTextProperties, TypedTextFollowsTheListsUnitSettings)
{
    const SUnits& u = Units();
    qel_CSimplePropertyList list;
    vl_UAttributeProperties::SetUnit(list, u.cm);
    const vl_CListCellTextProperties settings(list);
    vl_CDataElement cell;
    cell.ParseTextWithProperties(settings, "3");
    EXPECT_EQ(cell.GetUnit(), u.cm);
    cell.ParseTextWithProperties(settings, "3 km");
    EXPECT_EQ(cell.GetUnit(), u.km);
    // Changes the list after the wrapper was made; the same wrapper must pick it up in the next
    // parse.
    vl_UAttributeProperties::SetNoUnits(list, true);
    // With units switched off, "3 km" is no longer a number with a unit and the cell keeps it as a
    // string.
    cell.ParseTextWithProperties(settings, "3 km");
    EXPECT_EQ(cell.GetString(), "3 km");
    cell.ParseTextWithProperties(settings, "4");
    EXPECT_EQ(cell.GetReal(), 4);
    EXPECT_EQ(cell.GetUnit(), u.cm) << "no units may be typed, but the preferred one still applies";
}

// How values show under the settings of a real list: the general format's notation,
// digits and parentheses, with and without a unit; preferred units that convert or do not
// apply; dates in each of the list's date, time and order codes, whatever 'frID' says;
// the raw number for a date-time value that is no date; a list whose 'frID' names the
// date-time format for numbers without a unit; error values.
TEST(VlListCellTextProperties, DisplayFollowsTheListsFormatAndUnit)
{
    const SUnits& u = Units();
    // One case: settings fills an empty list, then cell is shown under that list and compared with
    // expected.
    struct SRow {
        const char* name;
        std::function<void(qel_CPropertyList&)> settings;
        vl_CDataElement cell;
        const char* expected;
    };
    // Returns a function that sets fixed notation. The digits are captured by value because the
    // parameter is gone by the time a row's function runs.
    const auto fixed = [](int32_t digits) {
        return [digits](qel_CPropertyList& list) {
            SetFormatBsFr(list, kNotationFixed);
            SetFormatDigits(list, digits);
        };
    };
    const SRow rows[] = {
        {"no settings", [](qel_CPropertyList&) {}, Real(1234.5678), "1234.57"},
        {"fixed", fixed(2), Real(3), "3.00"},
        {"fixed with unit", fixed(2), Real(2.5, u.cm), "2.50 cm"},
        {"scientific",
         [](qel_CPropertyList& list) {
             // Here the digits count all significant ones, so 12345 with 3 gives 1.23e+04, whereas
             // in fixed notation they count decimals, as in 3.00.
             SetFormatBsFr(list, kNotationScientific);
             SetFormatDigits(list, 3);
         },
         Integer(12345), "1.23e+04"},
        {"engineering", [](qel_CPropertyList& list) { SetFormatBsFr(list, kNotationEngineering); },
         Real(12345.678), "12.3457e+03"},
        {"negative in parentheses",
         [](qel_CPropertyList& list) { list.SetPropertyValue<qel_CBoolFalseProperty>(kNegativeInParenthesesKey, true); },
         Real(-2.5, u.m), "(2.5) m"},
        {"preferred unit converts",
         [&](qel_CPropertyList& list) {
             // The value is converted before it is formatted: 250 cm becomes 2.5 m, then gets one
             // decimal.
             vl_UAttributeProperties::SetUnit(list, u.m);
             fixed(1)(list);
         },
         Real(250, u.cm), "2.5 m"},
        {"preferred unit not compatible", [&](qel_CPropertyList& list) { vl_UAttributeProperties::SetUnit(list, u.m); },
         Real(3, u.s), "3 s"},
        {"preferred unit on a plain number", [&](qel_CPropertyList& list) { vl_UAttributeProperties::SetUnit(list, u.m); },
         Real(3), "3"},
        {"date, default codes", fixed(2), Real(kMarch7Afternoon, u.date), "01:31 PM on 03/07/2006"},
        {"date at midnight", [](qel_CPropertyList&) {}, Real(kMarch7, u.date), "03/07/2006"},
        {"date, long at 24-hour",
         [](qel_CPropertyList& list) {
             // The order code puts the date first; without one, the default row above shows the
             // time first.
             SetDateFormatCode(list, qel_UDateTime::kDateLong);
             SetTimeFormatCode(list, qel_UDateTime::kTime24Hour);
             SetOrderFormatCode(list, qel_UDateTime::kOrderDateAtTime);
         },
         Real(kMarch7Afternoon, u.date), "March 07, 2006 at 13:31"},
        {"time alone",
         [](qel_CPropertyList& list) {
             SetDateFormatCode(list, qel_UDateTime::kDateNone);
             SetTimeFormatCode(list, qel_UDateTime::kTime24Hour);
         },
         Real(kMarch7Afternoon, u.date), "13:31"},
        {"date whatever frID says", [](qel_CPropertyList& list) { SetFormatterID(list, kGeneralFormatID); },
         Real(kMarch7, u.date), "03/07/2006"},
        {"no date: the raw number without the list's format", fixed(2), Real(5, u.date), "5"},
        {"date format for a plain number", [](qel_CPropertyList& list) { SetFormatterID(list, kDateTimeFormatID); },
         Real(kMarch7), "03/07/2006"},
        {"date format for a number that is no date: the general format",
         [&](qel_CPropertyList& list) {
             // 5 is no date, so the general format takes over and still honours the list's one
             // decimal. A value in the date unit differs: it shows as a bare 5 despite fixed(2).
             SetFormatterID(list, kDateTimeFormatID);
             fixed(1)(list);
         },
         Real(5, u.m), "5.0 m"},
        {"error value", fixed(2), Real(kNaN7, u.cm), "#Domain error#"},
        {"text", fixed(2), Text("hello"), "hello"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new list for each row keeps one row's settings out of the next.
        qel_CSimplePropertyList list;
        row.settings(list);
        EXPECT_EQ(Shown(row.cell, list), row.expected);
    }
}

// The settings of a list that went through a stream (the way an attribute's list comes
// back from a document) steer the cell as the original did.
TEST(VlListCellTextProperties, ListReadBackFromAStreamSteersTheCell)
{
    const SUnits& u = Units();
    qel_CSimplePropertyList written;
    vl_UAttributeProperties::SetUnit(written, u.m);
    vl_UAttributeProperties::SetNoUnits(written, true);
    SetFormatBsFr(written, kNotationFixed);
    SetFormatDigits(written, 3);
    SetDateFormatCode(written, qel_UDateTime::kDateLong);
    SetTimeFormatCode(written, qel_UDateTime::kTimeNone);

    qel_CDequeSink sink;
    qel_CWriteStream out(sink, false);
    written.WriteLayer(out);
    // Writing and reading share this sink, so it must go back to the start before the list is
    // read.
    sink.SetPosition(0);
    qel_CReadStream in(sink, false);
    qel_CSimplePropertyList read;
    read.ReadLayer(in);
    // Stops the test here if a key was lost or added, as the checks below rely on the settings
    // read back.
    ASSERT_EQ(read.GetKeys(), written.GetKeys());

    const vl_CListCellTextProperties settings(read);
    EXPECT_TRUE(settings.GetNoUnits());
    uint16_t unit = 0;
    EXPECT_TRUE(settings.GetPreferredUnit(unit));
    EXPECT_EQ(unit, u.m);
    // 125 cm shows as 1.250 m although no units is set: that setting governs typed text, not
    // display.
    EXPECT_EQ(Shown(Real(125, u.cm), read), "1.250 m");
    EXPECT_EQ(Shown(Real(kMarch7Afternoon, u.date), read), "March 07, 2006");
}
