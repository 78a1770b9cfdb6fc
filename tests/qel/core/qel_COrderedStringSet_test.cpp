/*
 * Checks a list of strings that keeps insertion order, treats texts equal ignoring case as one
 * when adding, and answers look-ups by position. Cases run under a pinned locale, because
 * comparison and case mapping go through the user's locale service. Many of them look a string up,
 * change the set, then look it up again, so that an answer left over from before the change shows.
 * The streaming cases write a set to bytes, compare them with hand-built ones and read them back,
 * then feed in counts and lengths the layer cannot hold.
 */
#include "qel_COrderedStringSet.h"

#include "qel_CBasicLocaleService.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<qel_CString>;

Strings Texts(std::initializer_list<const char*> texts)
{
    Strings strings;
    for (const char* text : texts)
        strings.emplace_back(text);
    return strings;
}

// A collation that ignores the accents of e when ignoring case, as a user's collation at
// primary strength does, with a case mapping that drops them too.
class CAccentBlindService : public qel_CBasicLocaleService {
public:
    // Folds both texts only when case is ignored; a case-sensitive comparison still tells "é" from
    // "e".
    int32_t Compare(std::string_view a, std::string_view b, bool ignoreCase) const override
    {
        if (!ignoreCase)
            return qel_CBasicLocaleService::Compare(a, b, false);
        return qel_CBasicLocaleService::Compare(Plain(std::string(a)), Plain(std::string(b)), true);
    }
    // Has to agree with Compare: texts equal ignoring case must also map to the same lower-case
    // text, or a look-up by mapped text would miss what a comparison finds. Here "RESUMÉ" and
    // "Résumé" both become "resume".
    void ToLower(std::string& text) const override
    {
        qel_CBasicLocaleService::ToLower(text);
        text = Plain(text);
    }

private:
    // Works on its own copy. Each accented letter is two UTF-8 bytes replaced by one, so "Résumé"
    // shrinks from 8 bytes to 6. The search can restart from the front and still end, since the
    // replacement never contains what is searched for.
    static std::string Plain(std::string text)
    {
        for (const char* accented : {"\xC3\xA9", "\xC3\x89", "\xC3\xA8"}) {
            for (size_t at = text.find(accented); at != std::string::npos; at = text.find(accented))
                text.replace(at, 2, "e");
        }
        return text;
    }
};

class QelOrderedStringSet : public ::testing::Test {
protected:
    // Lives as long as one test, since the framework builds a new fixture for each; a locale
    // pinned inside a test body is destroyed before this one.
    qel_CPinnedLocale mLocale;
};

TEST_F(QelOrderedStringSet, AddsOnlyStringsNotHeldIgnoringCase)
{
    qel_COrderedStringSet set;
    set.AddString(qel_CString("red"));
    set.AddString(qel_CString("Green"));
    set.AddString(qel_CString("Red"));
    set.AddString(qel_CString("GREEN"));
    set.AddString(qel_CString("\xC3\x84pfel")); // Äpfel
    set.AddString(qel_CString("\xC3\xA4PFEL"));
    set.AddString(qel_CString(""));
    set.AddString(qel_CString(""));
    // Eight additions leave four strings. The first spelling stays, so "Red" neither replaces
    // "red" nor moves it, and the empty string counts as a string like the others.
    EXPECT_EQ(set.GetStrings(), Texts({"red", "Green", "\xC3\x84pfel", ""}));
    EXPECT_EQ(set.GetCount(), 4);
    EXPECT_EQ(set.IndexOf(qel_CString("RED")), 0);
    EXPECT_EQ(set.IndexOf(qel_CString("green")), 1);
    EXPECT_EQ(set.IndexOf(qel_CString("\xC3\xA4pfel")), 2);
    EXPECT_EQ(set.IndexOf(qel_CString("")), 3);
    EXPECT_EQ(set.IndexOf(qel_CString("blue")), -1);
    // A prefix of a held string is no match.
    EXPECT_EQ(set.IndexOf(qel_CString("re")), -1);
    // The empty string is found only where it was added; a set with nothing in it answers -1.
    EXPECT_EQ(qel_COrderedStringSet().IndexOf(qel_CString("")), -1);
}

TEST_F(QelOrderedStringSet, EveryChangeRenewsTheIndex)
{
    // Each step looks a string up before and after a change, so an index kept across the
    // change answers the old position.
    qel_COrderedStringSet set(Texts({"a", "b", "c"}));
    ASSERT_EQ(set.IndexOf(qel_CString("C")), 2);

    set.RemoveString(qel_CString("A"));
    EXPECT_EQ(set.GetStrings(), Texts({"b", "c"}));
    EXPECT_EQ(set.IndexOf(qel_CString("c")), 1);
    EXPECT_EQ(set.IndexOf(qel_CString("a")), -1);

    set.SwapStrings(0, 1);
    EXPECT_EQ(set.IndexOf(qel_CString("c")), 0);
    EXPECT_EQ(set.IndexOf(qel_CString("b")), 1);

    set.AddString(qel_CString("d"));
    EXPECT_EQ(set.IndexOf(qel_CString("d")), 2);

    // Overwrites an element without changing the count, so a check on the number of strings alone
    // would not notice that "c" has gone.
    set.GetStringsForChange()[0] = qel_CString("z");
    EXPECT_EQ(set.IndexOf(qel_CString("c")), -1);
    EXPECT_EQ(set.IndexOf(qel_CString("Z")), 0);

    set.AssignStrings(qel_COrderedStringSet(Texts({"d", "z"})));
    EXPECT_EQ(set.GetStrings(), Texts({"d", "z"}));
    EXPECT_EQ(set.IndexOf(qel_CString("z")), 1);

    // Strings appended through a reference kept across a look-up are found too.
    std::vector<qel_CString>& strings = set.GetStringsForChange();
    // This look-up falls between taking the reference and appending through it, so the set gets no
    // further call that could announce the change.
    EXPECT_EQ(set.IndexOf(qel_CString("z")), 1);
    strings.push_back(qel_CString("q"));
    EXPECT_EQ(set.IndexOf(qel_CString("q")), 2);

    set.Clear();
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.IndexOf(qel_CString("d")), -1);

    // Removing a string the set does not hold changes nothing; nor does assigning itself.
    set.AddString(qel_CString("x"));
    set.RemoveString(qel_CString("y"));
    set.AssignStrings(set);
    EXPECT_EQ(set.GetStrings(), Texts({"x"}));
    EXPECT_EQ(set.IndexOf(qel_CString("X")), 0);
}

// Strings passed to the constructor are not filtered as AddString filters them. Look-up and
// removal then differ: "red" is found at 3, the last of 0, 2 and 3, while RemoveString takes the
// one at 0, which moves the last match to 2.
TEST_F(QelOrderedStringSet, DuplicatesTakenAsTheyAreFindTheLastOne)
{
    const qel_COrderedStringSet set(Texts({"Red", "blue", "red", "RED", "blue"}));
    EXPECT_EQ(set.GetCount(), 5);
    EXPECT_EQ(set.IndexOf(qel_CString("red")), 3);
    EXPECT_EQ(set.IndexOf(qel_CString("Blue")), 4);
    // Removing takes the first one.
    qel_COrderedStringSet copy = set;
    copy.RemoveString(qel_CString("rEd"));
    EXPECT_EQ(copy.GetStrings(), Texts({"blue", "red", "RED", "blue"}));
    EXPECT_EQ(copy.IndexOf(qel_CString("red")), 2);
}

TEST_F(QelOrderedStringSet, ComparesAndMapsCaseThroughTheUserLocale)
{
    const qel_CPinnedLocale accentBlind(std::make_unique<CAccentBlindService>());
    qel_COrderedStringSet set;
    set.AddString(qel_CString("R\xC3\xA9sum\xC3\xA9")); // Résumé
    set.AddString(qel_CString("resume"));
    set.AddString(qel_CString("RESUM\xC3\x89"));
    EXPECT_EQ(set.GetStrings(), Texts({"R\xC3\xA9sum\xC3\xA9"}));
    EXPECT_EQ(set.IndexOf(qel_CString("RESUME")), 0);
    // Removal matches through the same folding: "è" differs from the stored "é", yet the string
    // goes.
    set.RemoveString(qel_CString("r\xC3\xA8sume"));
    EXPECT_EQ(set.GetCount(), 0);
}

TEST_F(QelOrderedStringSet, RejectsPositionsOutsideTheSet)
{
    qel_COrderedStringSet set(Texts({"a", "b"}));
    EXPECT_EQ(set.GetStringAt(1), "b");
    // The two nearest positions outside a set of two: just before the first and just past the
    // last.
    for (const int32_t bad : {-1, 2}) {
        SCOPED_TRACE(bad);
        const std::string message = "qel_COrderedStringSet: position " + std::to_string(bad) + " outside 2 strings";
        QEL_EXPECT_THROW_MSG(set.SwapStrings(0, bad), std::out_of_range, message);
        QEL_EXPECT_THROW_MSG(set.GetStringAt(bad), std::out_of_range, message);
    }
    // The failed swaps, whose first position was valid, left the order untouched.
    EXPECT_EQ(set.GetStrings(), Texts({"a", "b"}));
}

TEST_F(QelOrderedStringSet, StreamsTheCountThenEachString)
{
    // Empty, plain with an empty string, a Windows-1252 accent, text outside that set
    // (tagged UTF-8), and a string past the one-byte length.
    struct SRow {
        const char* name;
        Strings strings;
        std::string body;
    };
    // 127 is the first length that no longer fits the single length byte: the row expects 7F
    // followed by the length in four bytes.
    const std::string longText(127, 'y');
    const SRow rows[] = {
        {"empty", {}, "00 00 00 00"},
        {"plain", Texts({"red", ""}), "00 00 00 02  03 'red'  00"},
        {"accent", Texts({"Gr\xC3\xBCn"}), "00 00 00 01  04 'Gr' FC 'n'"},
        {"tagged", Texts({"\xE2\x82\xAC\xCE\xBC", "b"}), "00 00 00 02  85 01 E2 82 AC CE BC  01 'b'"},
        {"long", Texts({longText.c_str()}), "00 00 00 01  7F 00 00 00 7F '" + longText + "'"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CStrmOrdStringSet set(row.strings);
        const qel_Bytes body = qel_HexBytes(row.body);
        qel_Bytes expected = qel_HexBytes("00 00 00 01 'SOSS'");
        // The layer's size follows the tag as two bytes, high byte first, and counts the body
        // only. The "plain" row has 4 count bytes, 4 for "red" and 1 for the empty string, giving
        // 00 09.
        expected.push_back(static_cast<unsigned char>(body.size() >> 8));
        expected.push_back(static_cast<unsigned char>(body.size()));
        expected.insert(expected.end(), body.begin(), body.end());
        EXPECT_EQ(set.GetLayerSize(), static_cast<int32_t>(body.size()));
        EXPECT_EQ(qel_WrittenBytes(set), expected);
        // Machine order is checked only by reading back what was written, as its bytes depend on
        // the processor; the fixed bytes above cover big-endian.
        for (const bool swap : {true, false}) {
            const qel_Bytes bytes = qel_WrittenBytes(set, swap);
            for (const EReadVariant variant : kAllReadVariants) {
                SCOPED_TRACE(std::string(qel_ReadVariantName(variant)) + (swap ? ", big-endian" : ", machine order"));
                qel_CStrmOrdStringSet read(Texts({"old", "older"}));
                // Looking up before the read makes sure that an index of the old strings exists,
                // so the check after it would catch one that outlived them.
                ASSERT_EQ(read.IndexOf(qel_CString("older")), 1);
                EXPECT_EQ(qel_ReadObject(read, bytes, variant, swap), static_cast<int32_t>(bytes.size()));
                EXPECT_EQ(read.GetStrings(), row.strings);
                EXPECT_EQ(read.IndexOf(qel_CString("older")), -1);
            }
        }
    }
}

TEST_F(QelOrderedStringSet, ReadingKeepsDuplicatesThatDifferInCase)
{
    // The body is 4 count bytes plus three strings of 4 bytes each, 16 in all, hence 00 10.
    const qel_Bytes bytes = qel_HexBytes("00 00 00 01 'SOSS' 00 10  00 00 00 03  03 'red'  03 'Red'  03 'RED'");
    qel_CStrmOrdStringSet set;
    qel_ReadObject(set, bytes);
    EXPECT_EQ(set.GetStrings(), Texts({"red", "Red", "RED"}));
    EXPECT_EQ(set.IndexOf(qel_CString("red")), 2);
    EXPECT_EQ(qel_WrittenBytes(set), bytes);
}

TEST_F(QelOrderedStringSet, RejectsCountsAndStringsPastTheLayer)
{
    qel_CStrmOrdStringSet set(Texts({"kept"}));
    try {
        // Each string takes at least its length byte, so a count of 3 needs 3 bytes, but a layer
        // of 6 leaves 2 after the count. The header is 10 bytes and the count 4, which puts the
        // error at byte 14.
        qel_ReadObject(set, qel_HexBytes("00 00 00 01 'SOSS' 00 06  00 00 00 03  01 'a'"));
        FAIL() << "three strings in two bytes were accepted";
    } catch (const qel_XFormatError& error) {
        EXPECT_STREQ(error.what(),
                     "qel_CStrmOrdStringSet: strings: 3 bytes claimed at byte 14, but only 2 bytes remain");
    }
    // The earlier "kept" is gone although the read failed: a failed read does not restore the
    // former strings.
    EXPECT_EQ(set.GetCount(), 0);
    QEL_EXPECT_THROW_MSG(qel_ReadObject(set, qel_HexBytes("00 00 00 01 'SOSS' 00 04  FF FF FF FF")), qel_XFormatError,
                         "qel_CStrmOrdStringSet: strings: negative count -1 at byte 14");
    // Two strings promised; the layer ends inside the second, keeping the first.
    QEL_EXPECT_THROW_MSG(qel_ReadObject(set, qel_HexBytes("00 00 00 01 'SOSS' 00 09  00 00 00 02  01 'a'  05 'bc'")),
                         qel_XFormatError,
                         "qel_CString: string length: 5 bytes claimed at byte 17, but only 2 bytes remain");
    EXPECT_EQ(set.GetStrings(), Texts({"a"}));
}

} // namespace
