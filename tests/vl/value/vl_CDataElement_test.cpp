/*
 * Pins down how a value cell stores, copies, compares, streams, parses and shows its value, mostly
 * by tables of rows run through one loop. Two measures recur: the type word, which tells the kind
 * of value together with flags for a unit and for owned data, and the use counts of units and live
 * objects, which show whether ownership balances. Cells are made by the helpers of vl_FormulaTest,
 * written to bytes and read back. The unit registry is shared between tests, so counts are taken
 * first and compared as differences. Reals that may be NaN are compared by their bits, since a NaN
 * never equals itself.
 */
#include "vl_CDataElement.h"

#include "vl_CCellTextProperties.h"
#include "vl_CListCellTextProperties.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_CUnitRegistryIOHelper.h"
#include "vl_UAttributeProperties.h"

#include "qel_CPropertyList.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_PinnedLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

using namespace vl_FormulaTest;

namespace {

// Builds a byte vector from a readable list.
std::vector<uint8_t> B(std::initializer_list<int> bytes)
{
    // The list holds ints so that character literals, hex numbers and a handler index can be mixed
    // in one row; each is then cut to its low byte.
    std::vector<uint8_t> out;
    for (const int b : bytes)
        out.push_back(static_cast<uint8_t>(b));
    return out;
}

} // namespace

// --- Kinds, setters and the inline/heap boundary ---

TEST(VlDataElement, SetStringChoosesInlineHeapOrEmpty)
{
    // An inline text has the type word 7 plus its length in bytes, so 1 byte gives 8 and 8 bytes
    // give 15. From 9 bytes on the word is 0x2004: code 4 for a heap text, with the bit 0x2000
    // that marks data the cell owns.
    struct SRow {
        const char* name;
        std::string text;
        uint16_t typeWord;
    };
    // Empty, each end of the inline range, the first heap length, and UTF-8 bytes counted
    // as bytes (é is two).
    const SRow rows[] = {
        {"empty", "", 0},
        {"one", "a", 8},
        {"eight", "abcdefgh", 15},
        {"nine", "abcdefghi", 0x2004},
        {"eight bytes of UTF-8", "caf\xC3\xA9\xC3\xA9\xC3", 15},
        {"nine bytes of UTF-8", "abcd\xC3\xA9\xC3\xA9x", 0x2004},
    };
    for (const SRow& row : rows) {
        // The row of eight UTF-8 bytes ends in half a character: 3 letters, two whole é of 2 bytes
        // and one lone lead byte make 8. The boundary therefore depends on the byte count and not
        // on characters.
        SCOPED_TRACE(row.name);
        vl_CDataElement cell;
        cell.SetString(row.text);
        EXPECT_EQ(cell.GetTypeWord(), row.typeWord);
        EXPECT_EQ(cell.GetString(), row.text);
        // An empty text leaves the cell empty; there is no text value of length 0, so IsString and
        // IsEmpty are opposites in these rows.
        EXPECT_EQ(cell.IsString(), !row.text.empty());
        EXPECT_EQ(cell.IsEmpty(), row.text.empty());
    }
}

TEST(VlDataElement, HeapTextIsReusedAndCopiedDeeply)
{
    // Both texts are longer than 8 bytes, so both cells use the heap. If the copy shared its
    // buffer with the original, setting the copy would change the original too.
    vl_CDataElement cell = Text("a text of twenty byt");
    vl_CDataElement copy = cell;
    copy.SetString("another long text here");
    EXPECT_EQ(cell.GetString(), "a text of twenty byt");
    EXPECT_EQ(copy.GetString(), "another long text here");
    // A short text after a long one goes inline; a long text after it goes to the heap.
    copy.SetString("short");
    // Going from heap to inline must change the kind as well as the characters: 7 + 5 is the word
    // for the five bytes of "short".
    EXPECT_EQ(copy.GetTypeWord(), 7 + 5);
    // The new text is built from the cell's own text. The joined string is complete before
    // SetString runs, so replacing the old content cannot disturb it. It has 20 bytes, which moves
    // the cell back to the heap.
    copy.SetString(copy.GetString() + " and long again");
    EXPECT_EQ(copy.GetTypeWord(), 0x2004);
    EXPECT_EQ(copy.GetString(), "short and long again");
}

TEST(VlDataElement, GettersOfEachKind)
{
    // The expected real is kept as bits because the error value kNaN4 would fail a plain
    // comparison even with itself.
    struct SRow {
        const char* name;
        vl_CDataElement cell;
        bool isNumeric;
        uint64_t realBits;
        bool boolean;
    };
    // Every kind through GetReal and GetBoolean: only numbers have a value, others give the
    // incompatible-types error value.
    const SRow rows[] = {
        {"empty", vl_CDataElement(), false, Bits(kNaN4), false},
        {"true", Boolean(true), false, Bits(kNaN4), true},
        {"false", Boolean(false), false, Bits(kNaN4), false},
        {"integer", Integer(-7), true, Bits(-7.0), false},
        {"real", Real(2.5), true, Bits(2.5), false},
        {"inline text", Text("1"), false, Bits(kNaN4), false},
        {"heap text", Text("123456789"), false, Bits(kNaN4), false},
    };
    // Nothing is converted on the way out: the text "1" has no real value, and neither has a
    // boolean. In the other direction the integer -7 reads as false, although it is not zero.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.cell.IsNumeric(), row.isNumeric);
        EXPECT_EQ(Bits(row.cell.GetReal()), row.realBits);
        EXPECT_EQ(row.cell.GetBoolean(), row.boolean);
    }
}

TEST(VlDataElement, HiddenUnitStaysCountedAndShowsAgain)
{
    const SUnits& u = Units();
    // The count before the test is the baseline; other cells or tests may already hold uses of the
    // unit.
    const int32_t uses = UseCount(u.cm);
    {
        // The cell lives in an inner block so that its destructor has run before the last count is
        // checked.
        vl_CDataElement cell = Real(3, u.cm);
        EXPECT_EQ(UseCount(u.cm), uses + 1);
        // Changing the kind clears the has-unit bit but leaves the unit in its field, so GetUnit
        // answers 0 while the use is still held. The type word is a bare 1, the code for a
        // boolean.
        cell.SetBoolean(true);
        EXPECT_EQ(cell.GetUnit(), 0);
        EXPECT_FALSE(cell.HasUnit());
        EXPECT_EQ(cell.GetTypeWord(), 1);
        EXPECT_EQ(UseCount(u.cm), uses + 1) << "a hidden unit keeps its use";
        EXPECT_EQ(Hex(WriteBytes(cell)), "00 01 01") << "a hidden unit is not written";
        cell.SetReal(4);
        EXPECT_FALSE(cell.HasUnit()) << "SetReal keeps the has-unit bit as it was";
        // The field already holds cm, so setting it again brings the bit back without counting a
        // second use. The count stays at one above the baseline.
        cell.SetUnit(u.cm);
        EXPECT_EQ(cell.GetUnit(), u.cm);
        EXPECT_EQ(UseCount(u.cm), uses + 1);
        // Text and the empty value hide the unit in the same way as a boolean does; neither gives
        // the use back.
        cell.SetString("text");
        cell.Clear();
        EXPECT_EQ(UseCount(u.cm), uses + 1);
        // This setter does let go of the hidden unit. GetUnitField reads the field whether or not
        // the unit is shown, so its 0 proves that the unit is gone, which GetUnit could not tell
        // from a hidden one.
        cell.SetRealNoUnit(1);
        EXPECT_EQ(cell.GetUnitField(), 0);
        EXPECT_EQ(UseCount(u.cm), uses);
        // Takes a use once more, so that the destructor has something to give back for the check
        // after the block.
        cell.SetUnit(u.cm);
    }
    EXPECT_EQ(UseCount(u.cm), uses) << "destruction gives the unit up";
}

TEST(VlDataElement, CopiesCountUnitsOnlyWhenShown)
{
    // Two different units are used so that a release of one cannot hide a missing release of the
    // other. The shown unit is m, the hidden one km.
    const SUnits& u = Units();
    const int32_t m = UseCount(u.m);
    const int32_t km = UseCount(u.km);
    {
        vl_CDataElement a = Real(1, u.m);
        vl_CDataElement b = a;
        EXPECT_EQ(UseCount(u.m), m + 2);
        vl_CDataElement hidden = Real(1, u.km);
        // Hides km while its use stays counted, which sets up the copy and the assignment below.
        hidden.SetBoolean(false);
        vl_CDataElement c = hidden;
        EXPECT_EQ(c.GetUnitField(), 0) << "a hidden unit is not copied";
        EXPECT_EQ(UseCount(u.km), km + 1);
        b = hidden; // exchanges the references: m released, nothing taken
        EXPECT_EQ(UseCount(u.m), m + 1);
        // Assigning a takes a second use of m again. The self-assignment after it must neither
        // drop that use nor add one, so the count is back at two above the baseline.
        b = a;
        b = b;
        EXPECT_EQ(UseCount(u.m), m + 2);
        vl_CDataElement moved = std::move(b);
        EXPECT_EQ(UseCount(u.m), m + 2) << "a move carries the use";
        EXPECT_EQ(moved.GetUnit(), u.m);
        // After the swap c holds the metre value and a the boolean that c had. Each use travels
        // with its cell, so the total for m does not change.
        a.Swap(c);
        EXPECT_EQ(UseCount(u.m), m + 2) << "swap moves no counts";
        EXPECT_EQ(c.GetUnit(), u.m);
    }
    EXPECT_EQ(UseCount(u.m), m);
    EXPECT_EQ(UseCount(u.km), km);
}

TEST(VlDataElement, ExternalObjectsAreOwnedClonedAndReleased)
{
    // Test objects are counted while they live, so a leak or a double release shows as a
    // difference from this number.
    const int32_t live = LiveTestObjects();
    {
        vl_CDataElement cell;
        // The cell takes over the object passed in and frees it later; the test never releases it
        // itself.
        cell.SetExternalObject(vl_SExternalObjectRef(kTestObjectCode, MakeTestObject(42)));
        EXPECT_TRUE(cell.IsExternalObject());
        EXPECT_TRUE(cell.IsExternalObjectOfKind(kTestObjectCode));
        EXPECT_FALSE(cell.IsExternalObjectOfKind(qel_FourChar("IcnP")));
        EXPECT_FALSE(cell.IsString());
        EXPECT_FALSE(cell.IsNumeric());
        // The upper part 0x6000 includes the owns bit 0x2000, and the low part is the number of
        // the handler. That number depends on registration, so it is asked for instead of written
        // as a constant.
        EXPECT_EQ(cell.GetTypeWord(), 0x6000 | TestHandlerIndex());
        EXPECT_EQ(cell.GetExternalObject().mCode, kTestObjectCode);
        // Copying clones the object: the pointers differ while the value 42 is the same. That
        // makes two live objects, and equality by identity tells the cells apart in spite of their
        // equal values.
        vl_CDataElement copy = cell;
        EXPECT_NE(copy.GetExternalObject().mObject, cell.GetExternalObject().mObject);
        EXPECT_EQ(TestObjectValue(copy.GetExternalObject().mObject), 42);
        EXPECT_FALSE(copy.IsEqual(cell, false)) << "objects compare by identity";
        EXPECT_TRUE(cell.IsEqual(cell, false));
        EXPECT_EQ(LiveTestObjects(), live + 2);
        // Giving the copy another kind must release its clone at once, so one live object remains,
        // the one owned by cell.
        copy.SetInteger(1);
        EXPECT_EQ(LiveTestObjects(), live + 1);
    }
    EXPECT_EQ(LiveTestObjects(), live);
}

TEST(VlDataElement, ObjectOfAnUnregisteredKindIsNotTaken)
{
    // The object is a local variable on purpose. A cell that refuses a code leaves the ownership
    // with the caller, so nothing tries to free this address.
    int32_t object = 5;
    vl_CDataElement cell;
    cell.SetExternalObject(vl_SExternalObjectRef(qel_FourChar("Nope"), &object));
    EXPECT_TRUE(cell.IsEmpty());
}

// --- Equality ---

TEST(VlDataElement, IsEqualFollowsKindAndUnitRules)
{
    // The second argument of IsEqual allows conversion between units. With it 1 km equals 1000 m;
    // without it two different units never match in these rows, while the same unit on both sides
    // matches either way.
    const SUnits& u = Units();
    struct SRow {
        const char* name;
        vl_CDataElement a, b;
        bool withConversion, withoutConversion;
    };
    // Numbers across integer and real, units with and without conversion, texts by byte,
    // booleans, empties, NaN, and kinds that never match.
    const SRow rows[] = {
        {"integer 2 and real 2.0", Integer(2), Real(2.0), true, true},
        {"1 km and 1000 m", Real(1, u.km), Real(1000, u.m), true, false},
        {"1 km and 1 km", Real(1, u.km), Integer(1, u.km), true, true},
        {"unit and no unit", Real(1, u.m), Real(1), false, false},
        {"no unit and unit", Real(1), Real(1, u.m), false, false},
        {"incompatible units", Real(1, u.m), Real(1, u.s), false, false},
        {"A and a", Text("A"), Text("a"), false, false},
        {"equal heap and heap", Text("abcdefghij"), Text("abcdefghij"), true, true},
        {"two empties", vl_CDataElement(), vl_CDataElement(), true, true},
        {"NaN and itself", Real(kMissingReal), Real(kMissingReal), false, false},
        {"true and integer 1", Boolean(true), Integer(1), false, false},
        {"integer 1 and true", Integer(1), Boolean(true), false, false},
        {"true and true", Boolean(true), Boolean(true), true, true},
        {"true and false", Boolean(true), Boolean(false), false, false},
        {"text 1 and number 1", Text("1"), Integer(1), false, false},
        {"empty and empty text", vl_CDataElement(), Text(""), true, true},
    };
    // Rows with unlike sides appear in both orders, such as a unit against no unit and true
    // against integer 1, because an answer decided by the left cell alone could differ. Note that
    // the missing value does not equal itself, unlike two empty cells.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.a.IsEqual(row.b, true), row.withConversion);
        EXPECT_EQ(row.a.IsEqual(row.b, false), row.withoutConversion);
    }
}

// --- Streams ---

TEST(VlDataElement, GoldenBytesOfEachKind)
{
    const SUnits& u = Units();
    vl_CDataElement object;
    // Four different bytes make the byte order visible: the object is written as 01 02 03 04 in
    // one order and 04 03 02 01 in the other.
    object.SetExternalObject(vl_SExternalObjectRef(kTestObjectCode, MakeTestObject(0x01020304)));
    struct SRow {
        const char* name;
        vl_CDataElement cell;
        // A cell starts with its type word in 2 bytes. If the bit 0x1000 is set, the unit's name
        // follows with its length, and then the value. So 3 m is 10 03, then 01 6D for "m", then
        // the 8 bytes of the real. Byte order affects the type word and the numbers, but not
        // characters.
        const char* bigEndian;
        const char* littleEndian;
    };
    // One row per kind and per text form. Texts are stored in Windows-1252; a text that
    // needs more than the inline 8 bytes in that form, or that it cannot hold, is stored as
    // a heap text, tagged UTF-8 (0x80 | length, tag 1) when it does not fit the set.
    const SRow rows[] = {
        {"empty", vl_CDataElement(), "00 00", "00 00"},
        {"true", Boolean(true), "00 01 01", "01 00 01"},
        {"false", Boolean(false), "00 01 00", "01 00 00"},
        {"integer 12", Integer(12), "00 02 00 00 00 0C", "02 00 0C 00 00 00"},
        {"integer missing", Integer(kMissingInteger), "00 02 80 00 00 00", "02 00 00 00 00 80"},
        {"real 2.5", Real(2.5), "00 03 40 04 00 00 00 00 00 00", "03 00 00 00 00 00 00 00 04 40"},
        {"missing real", Real(kMissingReal), "00 03 7F F8 00 00 00 00 00 00", "03 00 00 00 00 00 00 00 F8 7F"},
        {"circular reference", Real(kNaN9), "00 03 7F F8 00 00 00 00 00 09", "03 00 09 00 00 00 00 00 F8 7F"},
        {"units incompatible", Real(kNaN10), "00 03 7F F8 00 00 00 00 00 0A", "03 00 0A 00 00 00 00 00 F8 7F"},
        {"inline abc", Text("abc"), "00 0A 61 62 63", "0A 00 61 62 63"},
        {"inline eight", Text("abcdefgh"), "00 0F 61 62 63 64 65 66 67 68", "0F 00 61 62 63 64 65 66 67 68"},
        {"inline caf\xC3\xA9 in 1252", Text("caf\xC3\xA9"), "00 0B 63 61 66 E9", "0B 00 63 61 66 E9"},
        {"inline euro sign", Text("\xE2\x82\xAC"), "00 08 80", "08 00 80"},
        {"inline CR as CR LF", Text("a\rb"), "00 0B 61 0D 0A 62", "0B 00 61 0D 0A 62"},
        {"inline Greek as tagged heap", Text("\xCE\xB1\xCE\xB2"), "20 04 84 01 CE B1 CE B2",
         "04 20 84 01 CE B1 CE B2"},
        {"inline whose CR LF passes 8", Text("abcdefg\r"), "20 04 09 61 62 63 64 65 66 67 0D 0A",
         "04 20 09 61 62 63 64 65 66 67 0D 0A"},
        {"heap nine", Text("abcdefghi"), "20 04 09 61 62 63 64 65 66 67 68 69",
         "04 20 09 61 62 63 64 65 66 67 68 69"},
        {"3 m by name", Real(3, u.m), "10 03 01 6D 40 08 00 00 00 00 00 00", "03 10 01 6D 00 00 00 00 00 00 08 40"},
        {"integer 5 km", Integer(5, u.km), "10 02 02 6B 6D 00 00 00 05", "02 10 02 6B 6D 05 00 00 00"},
        {"external object", object, "60 00 01 02 03 04", "00 60 04 03 02 01"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<uint8_t> big = WriteBytes(row.cell, true);
        // The row for the external object has 00 where the handler's number belongs. The first
        // five characters, "60 00", are replaced by the real pair of bytes before the comparison.
        std::string expected = row.bigEndian;
        if (row.cell.IsExternalObject())
            expected.replace(0, 5, Hex(B({0x60, TestHandlerIndex()})));
        EXPECT_EQ(Hex(big), expected);
        // The size is worked out without writing, so it must allow for the stored form: "abcdefg"
        // with a CR takes 8 bytes in memory but 9 in the stream, since the CR becomes CR LF.
        EXPECT_EQ(row.cell.GetStreamSize(), static_cast<int32_t>(big.size()));
        // The handler's number is patched into the big-endian text alone, so the little-endian
        // text of the object row is not compared.
        if (!row.cell.IsExternalObject()) {
            EXPECT_EQ(Hex(WriteBytes(row.cell, false)), row.littleEndian);
        }
        // Reading back must use up exactly the bytes written, or the next value in a longer stream
        // would start at the wrong place.
        for (const bool bigEndian : {true, false}) {
            size_t consumed = 0;
            const std::vector<uint8_t> bytes = WriteBytes(row.cell, bigEndian);
            const vl_CDataElement back = ReadBytes(bytes, bigEndian, &consumed);
            EXPECT_EQ(consumed, bytes.size());
            // The kind in memory returns even where the stored kind differs. The Greek text is
            // inline with its 4 bytes, is stored as a heap text, and becomes inline again on
            // reading.
            EXPECT_EQ(back.GetTypeWord(), row.cell.GetTypeWord());
            EXPECT_EQ(back.GetUnit(), row.cell.GetUnit());
            // Numbers are compared by bits so that the rows with error values can pass; IsEqual
            // would call such a cell different from its own copy.
            if (row.cell.IsNumeric()) {
                EXPECT_EQ(Bits(back.GetReal()), Bits(row.cell.GetReal())) << "the payload survives";
            } else if (!row.cell.IsExternalObject()) {
                EXPECT_TRUE(back.IsEqual(row.cell, false));
            } else {
                // The object read back is a new one, and IsEqual compares objects by identity, so
                // its value is checked instead.
                EXPECT_EQ(TestObjectValue(back.GetExternalObject().mObject), 0x01020304);
            }
        }
    }
}

TEST(VlDataElement, NaNPayloadsSurviveEveryCopy)
{
    // Every error code, and a payload with high bits, through copy, assignment, move, swap
    // and streams in both byte orders.
    std::vector<double> values;
    // These are the payloads of the error values. The bits are all that tells a circular reference
    // from a domain error, so losing them would change the message a user sees.
    for (uint64_t code = 0; code <= 10; ++code)
        values.push_back(MakeNaN(code));
    values.push_back(std::bit_cast<double>(uint64_t{0x7FF80000DEADBEEF}));
    for (const double x : values) {
        // The bits are traced instead of the number, because a printed NaN would not show which
        // payload failed.
        SCOPED_TRACE(Bits(x));
        // The value passes along a chain: original, copy, moved, swapped, stack element, and the
        // copy of that element. One check at the end covers the whole chain, while assigned
        // branches off and is checked by itself.
        const vl_CDataElement original = Real(x);
        vl_CDataElement copy(original);
        vl_CDataElement assigned;
        // The assignment must come before the next line, which moves the content out of copy.
        assigned = copy;
        vl_CDataElement moved(std::move(copy));
        vl_CDataElement swapped;
        swapped.Swap(moved);
        vl_SStackElement element = Element(swapped);
        const vl_SStackElement elementCopy = element;
        EXPECT_EQ(Bits(assigned.GetReal()), Bits(x));
        EXPECT_EQ(Bits(elementCopy.mValue.GetReal()), Bits(x));
        EXPECT_EQ(Bits(ReadBytes(WriteBytes(original, true), true).GetReal()), Bits(x));
        EXPECT_EQ(Bits(ReadBytes(WriteBytes(original, false), false).GetReal()), Bits(x));
    }
}

TEST(VlDataElement, ReadsUnknownAndDegenerateKindsAsEmpty)
{
    struct SRow {
        const char* name;
        std::vector<uint8_t> bytes;
        // The type word takes 2 bytes. The 0xAA after it is bait: a reader that took a payload for
        // an unknown kind would report 3. The empty heap text also reads its length byte, so 3 is
        // right there.
        size_t consumed;
    };
    // Reserved codes 5 and 6, the code 16 past the inline range, and an inline text of
    // length 0: each reads as the empty value, and no payload bytes are taken for them.
    const SRow rows[] = {
        {"type 5", B({0x00, 0x05, 0xAA}), 2},
        {"type 6", B({0x00, 0x06, 0xAA}), 2},
        {"type 16", B({0x00, 0x10, 0xAA}), 2},
        {"inline of length 0", B({0x00, 0x07, 0xAA}), 2},
        {"heap text of length 0", B({0x20, 0x04, 0x00}), 3},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        size_t consumed = 0;
        vl_CDataElement cell = ReadBytes(row.bytes, true, &consumed);
        EXPECT_TRUE(cell.IsEmpty());
        // The stored code is not kept: the cell's word becomes 0. Code 16 would stand for an
        // inline text of 9 bytes, one more than fits, and code 7 for one of none.
        EXPECT_EQ(cell.GetTypeWord(), 0);
        EXPECT_EQ(consumed, row.consumed);
    }
}

TEST(VlDataElement, ReadsTheOwnsBitOnlyForWhatTheCellOwns)
{
    struct SRow {
        const char* name;
        std::vector<uint8_t> bytes;
        uint16_t typeWord;
        const char* written;
    };
    // Found by fuzzing: a stored owns bit on a kind that owns nothing (the empty value, a
    // boolean, a number) made the cell copy or free its payload as a heap text. The bit is
    // dropped; the meaningless bit 0x8000 is kept as stored.
    const SRow rows[] = {
        {"empty", B({0x20, 0x00, 0x7F}), 0x0000, "00 00"},
        {"boolean", B({0x20, 0x01, 0x01}), 0x0001, "00 01 01"},
        {"integer", B({0x20, 0x02, 0x12, 0x34, 0x56, 0x78}), 0x0002, "00 02 12 34 56 78"},
        {"real", B({0x20, 0x03, 0x40, 0x04, 0, 0, 0, 0, 0, 0}), 0x0003, "00 03 40 04 00 00 00 00 00 00"},
        {"with bit 0x8000", B({0xA0, 0x02, 0, 0, 0, 7}), 0x8002, "80 02 00 00 00 07"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        size_t consumed = 0;
        const vl_CDataElement cell = ReadBytes(row.bytes, true, &consumed);
        // The row for the empty value carries one spare byte, 0x7F, which must stay unread. The
        // other rows are used up to their end. A type word of 0 picks out that one row.
        EXPECT_EQ(consumed, row.bytes.size() - (row.typeWord == 0 ? 1 : 0));
        EXPECT_EQ(cell.GetTypeWord(), row.typeWord);
        // Copying the cell and then assigning it over a heap text runs the code that clones and
        // frees owned data. A bit wrongly kept would make the number's bytes be used as a pointer.
        const vl_CDataElement copy = cell;
        vl_CDataElement assigned = Text("a heap text, to be replaced");
        assigned = copy;
        // Writing shows which bits stayed: 0xA002 loses 0x2000 and comes out as 80 02.
        EXPECT_EQ(Hex(WriteBytes(assigned)), row.written);
    }
}

TEST(VlDataElement, ReadKeepsTextInvariantsAndConvertsCharacters)
{
    // A short heap text from another writer becomes inline; bytes of the set convert to
    // UTF-8; CR LF reads as CR; a text lengthened by the conversion past 8 bytes moves to
    // the heap.
    vl_CDataElement shortHeap = ReadBytes(B({0x20, 0x04, 0x02, 'h', 'i'}));
    // The stored length is 2, which fits inline, so the word is 7 + 2 and not the heap code found
    // in the stream.
    EXPECT_EQ(shortHeap.GetTypeWord(), 7 + 2);
    // The stored text has 8 bytes, the most that fits inline. Each of the five accented characters
    // grows to 2 bytes in UTF-8, and with "abc" that makes 13, so the text has to live on the
    // heap.
    vl_CDataElement accented = ReadBytes(B({0x00, 0x0F, 0xE9, 0xE9, 0xE9, 0xE9, 0xE9, 'a', 'b', 'c'}));
    EXPECT_EQ(accented.GetString(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" "abc");
    EXPECT_EQ(accented.GetTypeWord(), 0x2004);
    // Here the stored length is 4, from 0x0B less 7, and it counts CR and LF as two bytes. After
    // reading, 3 bytes remain.
    vl_CDataElement lines = ReadBytes(B({0x00, 0x0B, 'a', 0x0D, 0x0A, 'b'}));
    EXPECT_EQ(lines.GetString(), "a\rb");
}

TEST(VlDataElement, ReadingPastTheEndThrows)
{
    // A short read of a fixed field is the sink's underflow (no text); a text longer than
    // the bytes left is refused with its length and offset.
    struct SRow {
        // The offsets in the messages point just behind the length. In 20 04 09 'a' the type word
        // is at bytes 0 and 1 and the length at byte 2, so the text starts at byte 3, where 9
        // bytes are claimed and 1 is left. An inline text has its length in the type word and
        // counts as a fixed field, hence the empty message.
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const SRow rows[] = {
        {B({0x00}), ""},
        {B({0x00, 0x03, 0x40, 0x04}), ""},
        {B({0x00, 0x0A, 'a', 'b'}), ""},
        {B({0x20, 0x04, 0x09, 'a'}), "qel_CString: string length: 9 bytes claimed at byte 3, but only 1 bytes remain"},
        {B({0x10, 0x03, 0x05, 'm'}), "qel_CString: string length: 5 bytes claimed at byte 3, but only 1 bytes remain"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(Hex(row.bytes));
        QEL_EXPECT_THROW_MSG(ReadBytes(row.bytes), qel_XIOError, row.message);
    }
}

TEST(VlDataElement, ExternalObjectOfUnknownHandlerIsAFormatError)
{
    // The low byte of the type word is the handler's number: 0x99 is the 153 of the message. The
    // test relies on no handler having that number.
    QEL_EXPECT_THROW_MSG(ReadBytes(B({0x60, 0x99, 0, 0, 0, 0})), qel_XFormatError,
                         "value cell: no handler number 153 for an external object");
}

TEST(VlDataElement, UnitNamesAndUnitTableNumbers)
{
    const SUnits& u = Units();
    // Without a unit table the unit travels by name; an unknown name leaves no unit, even on
    // a cell that held one before.
    vl_CDataElement back = ReadBytes(WriteBytes(Real(3, u.cm)));
    EXPECT_EQ(back.GetUnit(), u.cm);
    // The cell starts with km so that a unit left over from before the read would show.
    vl_CDataElement cell = Real(1, u.km);
    qel_CDequeSink sink;
    {
        // The bytes are written by hand because no registered unit has the name "xyz": 2 for the
        // type word, 1 for the length, 3 for the name and 8 for the real 3.0 make 14.
        qel_CWriteStream out(sink, true);
        out.WriteBytes(B({0x10, 0x03, 0x03, 'x', 'y', 'z', 0x40, 0x08, 0, 0, 0, 0, 0, 0}).data(), 14);
    }
    sink.SetPosition(0);
    qel_CReadStream in(sink, true);
    cell.Read(in);
    // The unknown name is passed over and the value behind it still read, so the cell ends as a
    // plain real: the word is 3, with the has-unit bit 0x1000 cleared.
    EXPECT_EQ(cell.GetUnit(), 0);
    EXPECT_FALSE(cell.HasUnit());
    EXPECT_EQ(cell.GetReal(), 3.0);
    EXPECT_EQ(cell.GetTypeWord(), 3);

    // A name that reads as a scaled unit is not taken by ReadUnit.
    vl_CDataElement kept = Real(2, u.s);
    qel_CDequeSink nameSink;
    qel_CWriteStream nameOut(nameSink, true);
    qel_CString("kmx").WriteToStream(nameOut);
    nameSink.SetPosition(0);
    qel_CReadStream nameIn(nameSink, true);
    // Typed text may use "kmx", where 2 kmx becomes 2000 m. A stored name has no place to apply
    // that factor of 1000, so the name is not taken, and ReadUnit by itself leaves the seconds
    // already in the cell.
    kept.ReadUnit(nameIn);
    EXPECT_EQ(kept.GetUnit(), u.s);

    // With a unit table the unit is its number there; an unmapped number reads as no unit.
    {
        // The table gives units numbers of their own for the stream, independent of their numbers
        // in the registry.
        vl_CUnitRegistryIOHelper table(vl_CUnitRegistry::Instance());
        table.AddMapping(u.m, 1);
        table.AddMapping(u.km, 2);
        // The table applies while this object lives. Its end with the block brings back units by
        // name, which the last check of the test depends on.
        vl_CUnitRegistry::StIOHelper installed(vl_CUnitRegistry::Instance(), &table);
        const std::vector<uint8_t> bytes = WriteBytes(Real(2.5, u.km));
        // After the type word 10 03 come the 2 bytes 00 02, the mapped number of km, and then the
        // real. That makes 2 + 2 + 8 = 12 bytes.
        EXPECT_EQ(Hex(bytes), "10 03 00 02 40 04 00 00 00 00 00 00");
        EXPECT_EQ(Real(2.5, u.km).GetUnitStreamSize(), 2);
        EXPECT_EQ(Real(2.5, u.km).GetStreamSize(), 12);
        EXPECT_EQ(ReadBytes(bytes).GetUnit(), u.km);
        // The number 7 has no mapping. The integer behind it is still read, and the has-unit bit
        // is dropped, which leaves the word 2.
        const vl_CDataElement unmapped = ReadBytes(B({0x10, 0x02, 0x00, 0x07, 0, 0, 0, 1}));
        EXPECT_EQ(unmapped.GetUnit(), 0);
        EXPECT_EQ(unmapped.GetTypeWord(), 2);
    }
    // By name again, km takes 3 bytes: one for the length and two letters.
    EXPECT_EQ(Real(2.5, u.km).GetUnitStreamSize(), 3);
}

// --- Text ---

namespace {

// The property list of an owner with its own 'NoUt' and 'Unit'; hasUnit false leaves the
// 'Unit' property out.
qel_CSimplePropertyList UnitSettings(bool noUnits, bool hasUnit, uint16_t unit)
{
    qel_CSimplePropertyList list;
    if (noUnits)
        vl_UAttributeProperties::SetNoUnits(list, true);
    // A unit of 0 is still written as a property here, which states that no unit is preferred.
    // That is a different list from one without the property.
    if (hasUnit)
        vl_UAttributeProperties::SetUnit(list, unit);
    return list;
}

} // namespace

TEST(VlDataElement, ParseTextTypesWhatIsTyped)
{
    const SUnits& u = Units();
    const vl_CCellTextProperties& none = vl_CCellTextProperties::GetEmpty();
    const qel_CSimplePropertyList noUnitsList = UnitSettings(true, false, 0);
    const qel_CSimplePropertyList metresList = UnitSettings(false, true, u.m);
    const qel_CSimplePropertyList unitlessList = UnitSettings(false, true, 0);
    const vl_CListCellTextProperties noUnits(noUnitsList), metres(metresList), unitless(unitlessList);
    struct SRow {
        const char* name;
        const vl_CCellTextProperties* properties;
        const char* text;
        uint16_t typeWord;
        double value;
        uint16_t unit;
        const char* stringValue;
        // Counts the digits typed after the decimal point, which the value alone cannot tell:
        // "12.0" is stored as the integer 12 but reports 1. With an exponent it is 0, as for
        // "1.5e1".
        int32_t decimals;
    };
    // Numbers (whole, decimal, exponent, beyond 32 bits), units typed, refused and
    // preferred, words, texts that only start like numbers, white space and no-break spaces.
    const SRow rows[] = {
        {"empty", &none, "", 0, 0, 0, "", 0},
        {"12", &none, "12", 2, 12, 0, "", 0},
        {"12.0", &none, "12.0", 2, 12, 0, "", 1},
        {"-0.25", &none, "-0.25", 3, -0.25, 0, "", 2},
        {"1e3", &none, "1e3", 2, 1000, 0, "", 0},
        {"1.5e1", &none, "1.5e1", 2, 15, 0, "", 0},
        {"beyond 32 bits", &none, "3000000000", 3, 3e9, 0, "", 0},
        {"blanks around", &none, "  7 ", 2, 7, 0, "", 0},
        {"2.5 cm", &none, "2.5 cm", 0x1003, 2.5, u.cm, "", 1},
        {"2.5 no-break cm", &none, "2.5\xC2\xA0" "cm", 0x1003, 2.5, u.cm, "", 1},
        {"scaled unit", &none, "2 kmx", 0x1002, 2000, u.m, "", 0},
        {"unknown word", &none, "12abc", 0x0007 + 5, 0, 0, "12abc", 0},
        {"number and word", &none, "12 apples", 0x2004, 0, 0, "12 apples", 0},
        {"unit refused", &noUnits, "3 m", 7 + 3, 0, 0, "3 m", 0},
        {"preferred unit", &metres, "3", 0x1002, 3, u.m, "", 0},
        {"typed unit wins", &metres, "3 km", 0x1002, 3, u.km, "", 0},
        {"preferred none", &unitless, "3", 2, 3, 0, "", 0},
        {"True", &none, "True", 1, 0, 0, "", 0},
        {"FALSE", &none, " FALSE ", 1, 0, 0, "", 0},
        {"yes", &none, " yes ", 7 + 3, 0, 0, "yes", 0},
        {"only blanks", &none, "   ", 0, 0, 0, "", 0},
        {"date", &none, "3/7/2006", 0x1003, 2453802, u.date, "", 0},
        {"date and time", &none, " 3/7/2006 12:00 PM", 0x1003, 2453802.5, u.date, "", 0},
        {"no such date", &none, "2/30/2006", 0x2004, 0, 0, "2/30/2006", 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Starting from 9 s shows that parsing replaces the old content entirely. Were the unit
        // kept, the row "12" would end in seconds instead of without a unit.
        vl_CDataElement cell = Real(9, u.s);
        // A start of -1 proves that the count is written for each row, even for words and empty
        // text, where 0 is expected.
        int32_t decimals = -1;
        cell.ParseTextWithProperties(*row.properties, row.text, &decimals);
        // The kind follows from the value and not from the spelling: 1e3 is an integer, while
        // 3000000000 passes the 32-bit range and becomes a real. Text that is not wholly
        // understood stays text, so "3 m" with units refused keeps its three characters.
        EXPECT_EQ(cell.GetTypeWord(), row.typeWord);
        EXPECT_EQ(cell.GetUnit(), row.unit);
        EXPECT_EQ(decimals, row.decimals);
        if (cell.IsNumeric()) {
            // Dates are counted in days, with the time of day as a fraction: noon on 3/7/2006 is
            // 2453802.5. The impossible 2/30/2006 is not moved to a day in March but stays text.
            EXPECT_EQ(cell.GetReal(), row.value);
        }
        if (cell.IsBoolean()) {
            // Two rows give booleans, and their names tell them apart: the one named True must be
            // true, the one named FALSE false.
            EXPECT_EQ(cell.GetBoolean(), std::string_view(row.name) == "True");
        }
        // Cells that hold no text give an empty string here, so the rows for numbers and booleans
        // expect "". Blanks around a word are dropped, as in " yes ".
        EXPECT_EQ(cell.GetString(), row.stringValue);
    }
}

TEST(VlDataElement, DisplayTextOfEachKind)
{
    const SUnits& u = Units();
    const vl_CCellTextProperties& none = vl_CCellTextProperties::GetEmpty();
    // The preferred unit changes the shown text without touching the cell: 250 cm is shown as 2.5
    // m. Seconds cannot become metres and keep their own unit, and a plain number gets none,
    // although typing the same "3" under these settings would give it metres.
    const qel_CSimplePropertyList metresList = UnitSettings(false, true, u.m);
    const vl_CListCellTextProperties metres(metresList);
    struct SRow {
        const char* name;
        const vl_CCellTextProperties* properties;
        vl_CDataElement cell;
        const char* valueText;
        const char* unitText;
    };
    // Each kind, error values (no unit text), preferred units that convert or do not apply.
    const SRow rows[] = {
        {"empty", &none, vl_CDataElement(), "", ""},
        {"true", &none, Boolean(true), "true", ""},
        {"false", &none, Boolean(false), "false", ""},
        {"text", &none, Text("hello"), "hello", ""},
        {"integer", &none, Integer(1234567), "1234567", ""},
        {"real", &none, Real(1234.5678), "1234.57", ""},
        {"small", &none, Real(0.00001), "1e-05", ""},
        {"large fraction", &none, Real(1234567.8), "1.23457e+06", ""},
        {"whole below 10^13", &none, Real(9999999999999.0), "9999999999999", ""},
        {"10^13", &none, Real(1e13), "1e+13", ""},
        {"negative zero", &none, Real(-0.0), "0", ""},
        {"missing", &none, Real(kMissingReal), "#Evaluation error#", ""},
        {"circular", &none, Real(kNaN9), "#Circular reference#", ""},
        {"code past the list", &none, Real(MakeNaN(200)), "#Evaluation error#", ""},
        {"with unit", &none, Real(2.5, u.cm), "2.5", "cm"},
        {"error with unit", &none, Real(kNaN7, u.cm), "#Domain error#", ""},
        {"converted to preferred", &metres, Real(250, u.cm), "2.5", "m"},
        {"preferred not compatible", &metres, Real(3, u.s), "3", "s"},
        {"preferred on a plain number", &metres, Real(3), "3", ""},
        {"date", &none, Real(2453802, u.date), "03/07/2006", ""},
        {"date and time", &none, Real(2453802.563275463, u.date), "01:31 PM on 03/07/2006", ""},
        {"no date: the raw number", &none, Real(5, u.date), "5", ""},
    };
    // Fractions are shown with six significant digits, as in 1234.57. Whole numbers keep all their
    // digits up to 9999999999999, and from 10^13 on they use an exponent.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Both strings start with an "x" so that a formatter that left one of them alone, instead
        // of clearing it, would fail.
        qel_CString value = "x", unit = "x";
        row.cell.FormatValueAndUnit(*row.properties, value, unit);
        EXPECT_EQ(value, row.valueText);
        EXPECT_EQ(unit, row.unitText);
        qel_CString whole;
        row.cell.GetTextWithProperties(*row.properties, whole);
        // The whole text is the value, a space and the unit. Without a unit text the space must be
        // missing too, as for error values and dates.
        EXPECT_EQ(whole, *row.unitText ? std::string(row.valueText) + " " + row.unitText : std::string(row.valueText));
    }
}

TEST(VlDataElement, DisplayUsesTheUsersDecimalPoint)
{
    // Makes the comma the decimal point for the rest of this test, for both showing and reading
    // numbers.
    qel_CPinnedLocale comma(U',', U'.');
    qel_CString text;
    Real(2.5).GetText(text);
    EXPECT_EQ(text, "2,5");
    vl_CDataElement cell;
    int32_t decimals = 0;
    // The comma is read as the decimal point, and the two digits behind it are counted.
    cell.ParseText("3,25", &decimals);
    EXPECT_EQ(cell.GetReal(), 3.25);
    EXPECT_EQ(decimals, 2);
    cell.ParseText("3.5", &decimals);
    EXPECT_EQ(cell.GetReal(), 3.5) << "the classic punctuation is read too";
}

TEST(VlDataElement, ErrorTextsAndWords)
{
    // The position in the list is the error code. Codes 1 and 2 share a text, and 0, 8 and 11 give
    // the general evaluation error. The loop below runs to 12, so its limit must change together
    // with this list.
    const char* expected[] = {"#Evaluation error#", "#Name not recognized#", "#Name not recognized#",
                              "#Format error#", "#Type(s) incompatible#", "#Argument count error#",
                              "#Missing value#", "#Domain error#", "#Evaluation error#",
                              "#Circular reference#", "#Units incompatible#", "#Evaluation error#"};
    for (uint64_t code = 0; code < 12; ++code) {
        SCOPED_TRACE(code);
        qel_CString text;
        vl_CDataElement::GetErrorText(MakeNaN(code), text);
        EXPECT_EQ(text, expected[code]);
    }
    qel_CString text;
    // One call serves both cases: a NaN gives the text for its code, and another number is written
    // with the given count of significant digits, here 6.
    vl_CDataElement::FormatRealOrError(kNaN1, 6, text);
    EXPECT_EQ(text, "#Name not recognized#");
    vl_CDataElement::FormatRealOrError(1234.5678, 6, text);
    EXPECT_EQ(text, "1234.57");
    // The words match without regard to case, so "TRUE" and "False" are both accepted.
    EXPECT_TRUE(vl_CDataElement::IsTrueWord("TRUE"));
    EXPECT_FALSE(vl_CDataElement::IsTrueWord("false"));
    EXPECT_TRUE(vl_CDataElement::IsFalseWord("False"));
    vl_CDataElement cell;
    // Item 9 of the list is the text for error code 9, the circular reference.
    cell.SetFromStringListItem(kErrorTextList, 9);
    EXPECT_EQ(cell.GetString(), "#Circular reference#");
    // The cell still holds the text from before. A number past the end of the list must empty it
    // and not leave the old text standing.
    cell.SetFromStringListItem(kErrorTextList, 99);
    EXPECT_TRUE(cell.IsEmpty());
}

TEST(VlDataElement, GetRealInUnitConvertsOnlyCellsWithUnits)
{
    const SUnits& u = Units();
    // 100 cm make a metre, so 250 becomes 2.5.
    EXPECT_EQ(Real(250, u.cm).GetRealInUnit(u.m), 2.5);
    EXPECT_EQ(Real(250).GetRealInUnit(u.m), 250) << "a cell without unit is never converted";
    // The two failures stay distinct: a unit that cannot be converted gives code 10, while a text,
    // which has no number to convert, gives code 4.
    EXPECT_EQ(Bits(Real(1, u.s).GetRealInUnit(u.m)), Bits(kNaN10));
    EXPECT_EQ(Bits(Text("x").GetRealInUnit(u.m)), Bits(kNaN4));
}
