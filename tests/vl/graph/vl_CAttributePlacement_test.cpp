/*
 * Exercises the assignment of attributes to the places of a graph: the two axes, a third place and
 * the plot area. Tests fill a placement through SetEntry, compare its bytes with hand-built ones,
 * and read those bytes back in each stream variant. Other tests follow entries as places are
 * swapped and as attributes are unbound, removed from the source and bound again by name. Every
 * test starts from a source with two extra attributes, to which the fixture's references are
 * bound.
 */
#include "vl_CAttributePlacement.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_ChainTestSupport.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An attribute reference as a whole object: one 'AtRf' layer holding the name.
std::string Reference(const std::string& name)
{
    // The layer length includes the length byte: "height" gives 0007 06 and "sex" gives 0004 03.
    // The two-digit length byte holds for names of up to 255 characters.
    char head[64];
    std::snprintf(head, sizeof head, "0000 0001 'AtRf' %04X %02X", static_cast<unsigned>(name.size() + 1),
                  static_cast<unsigned>(name.size()));
    std::string bytes = head;
    // Taking each character as unsigned char avoids sign extension: 0xE9 prints as E9, which fits
    // the buffer with its space and terminator.
    for (unsigned char c : name) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", c);
        bytes += hex;
    }
    return bytes + " ";
}

class VlAttributePlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so both registrations have to bear being repeated within
        // one process.
        vl_RegisterEngineClasses();
        vl_RegisterGraphClasses();
        source.AddAttribute(height, "height", 0);
        source.AddAttribute(sex, "sex", 0);
    }
    vl_CTestSource source{{1, 2, 3}};
    vl_CAttributeReference height;
    vl_CAttributeReference sex;
};

TEST_F(VlAttributePlacement, WritesPresentFlagsAndFurtherEntries)
{
    // One attribute on each axis; two stacked on the vertical axis; one in the plot area.
    struct SRow {
        const char* name;
        void (*fill)(vl_CAttributePlacement&, const vl_CAttributeReference&, const vl_CAttributeReference&);
        std::string bytes;
    };
    // Places 0 to 2 each start with a 32-bit present flag, followed, when it is 1, by the numeric
    // flag byte and the reference. Then come four counts, one per place, of further entries. Place
    // 3 has no present flag, so even its first entry is counted there.
    const SRow rows[] = {
        {"one on each axis",
         [](vl_CAttributePlacement& p, const vl_CAttributeReference& a, const vl_CAttributeReference& b) {
             p.SetEntry(0, a, true, false);
             p.SetEntry(1, b, false, false);
         },
         "00000001 01" + Reference("height") + "00000001 00" + Reference("sex") + "00000000"
         "00000000 00000000 00000000 00000000"},
        {"stacked on the vertical axis",
         [](vl_CAttributePlacement& p, const vl_CAttributeReference& a, const vl_CAttributeReference& b) {
             p.SetEntry(1, a, true, false);
             p.SetEntry(1, b, false, true);
         },
         "00000000 00000001 01" + Reference("height") + "00000000"
         "00000000 00000001 00" + Reference("sex") + "00000000 00000000"},
        {"plot area only",
         [](vl_CAttributePlacement& p, const vl_CAttributeReference& a, const vl_CAttributeReference&) {
             p.SetEntry(3, a, true, false);
         },
         "00000000 00000000 00000000 00000000 00000000 00000000 00000001 01" + Reference("height")},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAttributePlacement placement;
        row.fill(placement, height, sex);
        const qel_Bytes body = qel_HexBytes(row.bytes);
        char head[32];
        // In the first row, 22 bytes for height, 19 for sex, 4 for the absent third place and 16
        // for the counts make 61, so the header ends in 003D.
        std::snprintf(head, sizeof head, "0000 0001 'ATpl' %04X", static_cast<unsigned>(body.size()));
        qel_Bytes expected = qel_HexBytes(head);
        expected.insert(expected.end(), body.begin(), body.end());
        EXPECT_EQ(qel_WrittenBytes(placement), expected);

        for (EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(qel_ReadVariantName(variant));
            vl_CAttributePlacement read;
            // No row uses place 2, so an entry that survived the read would show as a set present
            // flag in the bytes written next.
            read.SetEntry(2, height, true, false);
            qel_ReadObject(read, expected, variant);
            EXPECT_EQ(qel_WrittenBytes(read), expected);
            for (int32_t place = 0; place < 4; ++place) {
                EXPECT_EQ(read.CountNamed(place), placement.CountNamed(place));
                EXPECT_EQ(read.IsFirstNumeric(place), placement.IsFirstNumeric(place));
            }
            vl_CAttributeReference first;
            // The first letter of the row name picks the place: 'p' is 3, 's' is 1, anything else
            // 0. A new row has to be named to match.
            read.GetFirst(row.name[0] == 'p' ? 3 : (row.name[0] == 's' ? 1 : 0), first);
            EXPECT_FALSE(first.IsBound()) << "references come back unbound";
            EXPECT_EQ(first.GetName(), "height");
        }
    }
}

TEST_F(VlAttributePlacement, SetEntryReplacesOrUpdates)
{
    vl_CAttributePlacement placement;
    placement.SetEntry(0, height, true, false);
    placement.SetEntry(0, sex, false, true);
    // height is already in the place, so the missing append does not clear it: sex stays, and
    // entry 0 turns from numeric to categorical.
    placement.SetEntry(0, height, false, false);
    EXPECT_EQ(placement.CountNamed(0), 2) << "an attribute already placed only gets its flag";
    EXPECT_TRUE(placement.IsEntryCategorical(0, 0));

    placement.SetEntry(0, source.x, true, false);
    EXPECT_EQ(placement.CountNamed(0), 1) << "without append the place holds the new attribute only";
    int32_t position = -1;
    EXPECT_TRUE(placement.FindEntry(0, source.x, &position));
    EXPECT_EQ(position, 0);

    vl_CAttributeReference byName;
    // Binding and then unbinding leaves a reference that still knows the attribute's name but no
    // longer points to it.
    byName.Bind(source.x.GetOwnerList(), source.x.GetAttribute());
    byName.Unbind();
    EXPECT_TRUE(placement.FindEntry(0, byName)) << "an unbound reference matches by name";

    placement.SetEntry(1, vl_CAttributeReference(), true, false);
    EXPECT_EQ(placement.CountEntries(1), 1);
    EXPECT_EQ(placement.CountNamed(1), 0) << "an unbound reference leaves a blank entry";
}

TEST_F(VlAttributePlacement, SwapPlacesGrowsAndSetsFlags)
{
    vl_CAttributePlacement empty;
    // The first flag belongs to entries leaving the first place, the second to entries leaving the
    // second place. With no entries to move, the call still creates both places.
    empty.SwapPlaces(0, true, 1, false);
    EXPECT_EQ(empty.GetPlaceCount(), 2);
    EXPECT_TRUE(empty.IsEmpty());

    vl_CAttributePlacement placement;
    placement.SetEntry(0, height, true, false);
    placement.SwapPlaces(0, true, 1, false);
    EXPECT_EQ(placement.CountNamed(0), 0);
    EXPECT_TRUE(placement.IsFirstNumeric(1));
    placement.SwapPlaces(1, false, 2, true);
    EXPECT_TRUE(placement.IsFirstCategorical(2)) << "entries that came from place 1 take its flag";
}

TEST_F(VlAttributePlacement, BindingsFollowTheNode)
{
    vl_CAttributePlacement placement;
    placement.SetEntry(0, height, true, false);
    placement.SetEntry(1, sex, false, false);
    placement.UnbindAll();
    // CheckBindings also binds: after UnbindAll it finds both attributes in the source, and the
    // first entry is bound again.
    EXPECT_TRUE(placement.CheckBindings(source));
    vl_CAttributeReference first;
    placement.GetFirst(0, first);
    EXPECT_TRUE(first.IsBound());

    source.RemoveAttribute(sex);
    placement.UnbindAll();
    // One attribute that cannot be found is enough for false. Its entry stays, unbound but with
    // its name, until PurgeUnbindable takes it out.
    EXPECT_FALSE(placement.CheckBindings(source));
    placement.GetFirst(1, first);
    EXPECT_FALSE(first.IsBound());
    EXPECT_EQ(first.GetName(), "sex");

    placement.PurgeUnbindable(source);
    EXPECT_EQ(placement.CountEntries(1), 0) << "an attribute that is gone is removed";
    EXPECT_EQ(placement.CountNamed(0), 1);
    placement.RebindByName(source);
    placement.GetFirst(0, first);
    EXPECT_TRUE(first.IsBound());
}

TEST_F(VlAttributePlacement, RejectsCountsBeyondTheBytes)
{
    vl_CAttributePlacement read;
    // The 20 bytes are three clear present flags, a zero count for place 0 and the count for place
    // 1, with nothing left behind it.
    QEL_EXPECT_THROW_MSG(qel_ReadObject(read, qel_HexBytes("0000 0001 'ATpl' 0014"
                                                           "00000000 00000000 00000000 00000000 7FFFFFFF")),
                         qel_XFormatError,
                         "vl_CAttributePlacement: entry count 2147483647 of place 1 is negative or exceeds the bytes left");
    QEL_EXPECT_THROW_MSG(qel_ReadObject(read, qel_HexBytes("0000 0001 'ATpl' 0010"
                                                           "00000000 00000000 00000000 FFFFFFFF")),
                         qel_XFormatError,
                         "vl_CAttributePlacement: entry count -1 of place 0 is negative or exceeds the bytes left");
}

TEST_F(VlAttributePlacement, ShortLayerKeepsWhatWasRead)
{
    // The layer ends after the vertical present flag: no counts follow.
    const qel_Bytes bytes = qel_HexBytes("0000 0001 'ATpl' 001A 00000001 01" + Reference("height") + "00000002");
    // The 26 bytes are 4 + 1 + 17 for the first place and 4 for the second flag. Running out at
    // this point is accepted, not an error.
    vl_CAttributePlacement read;
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.CountNamed(0), 1);
    EXPECT_TRUE(read.IsFirstNumeric(0));
    EXPECT_EQ(read.CountNamed(1), 0) << "a present flag other than 1 is ignored";
}

} // namespace
