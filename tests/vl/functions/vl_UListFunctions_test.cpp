/*
 * Runs the list functions over tables whose rows hold a label, a function, its argument cells and
 * the expected cell, and hands each table to RunRows. A list is a plain text cut at delimiter
 * characters, so the rows vary the delimiters as much as the items. Expected cells carry a type: a
 * picked item may come back as a number, while a sorted list stays a text. The decimal separator
 * is outside state that moves the default delimiter, and a scope object changes it for part of one
 * test.
 */
#include "vl_UListFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_NamedFunctionTestSupport.h"

#include "qel_CBasicLocaleService.h"
#include "qel_MLocaleService.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

using namespace vl_NamedFunctionTest;
namespace fn = vl_UListFunctions;

namespace {

// Pins the user's punctuation to a decimal comma for the life of the scope.
class StDecimalComma {
private:
    // Must stay declared before mInstalled, which keeps its address. Members are destroyed in
    // reverse order, so the installation ends while the service still exists.
    qel_CBasicLocaleService mLocale{U',', U'.'};
    qel_StInstalled<qel_MLocaleService> mInstalled{&mLocale};
};

} // namespace

// The default delimiter is the list separator: ',' with a decimal point, ';' with a
// decimal comma.
TEST(VlListFunctions, DefaultDelimiterFollowsTheDecimalSeparator)
{
    RunRows({
        {"first", fn::FirstItem, {Text("a,b,c")}, Text("a")},
        {"last", fn::LastItem, {Text("a,b,c")}, Text("c")},
        {"count", fn::ItemCount, {Text("a,b,c")}, Real(3)},
    });
    // Needs a name: an unnamed temporary would be destroyed at the end of its own statement, and
    // the table below would run with the decimal point again.
    const StDecimalComma comma;
    // The first row tells the delimiters apart: cutting "a,b;c" at ',' would give "a". The count
    // is 2 for a cut at either character alone, and 3 if both were delimiters.
    RunRows({
        {"first with a decimal comma", fn::FirstItem, {Text("a,b;c")}, Text("a,b")},
        {"count with a decimal comma", fn::ItemCount, {Text("a,b;c")}, Real(2)},
    });
}

// Fields count empty ones; several delimiters; empty delimiters make characters items;
// missing values read as empty texts.
TEST(VlListFunctions, FirstNthLastItem)
{
    // Each delimiter character cuts on its own. "January 1, 2006" with ", " gives "January", "1",
    // an empty field between the comma and the space, and "2006", so the year is field 4. An n
    // past the end gives an empty cell, but 0 and 1.5 give kNaN7, and the text "1" gives kNaN4
    // because it is not converted.
    RunRows({
        {"first of a name", fn::FirstItem, {Text("Jane Doe"), Text(" ")}, Text("Jane")},
        {"last of a name", fn::LastItem, {Text("Jane Doe"), Text(" ")}, Text("Doe")},
        {"fourth field is typed", fn::NthItem, {Text("January 1, 2006"), Integer(4), Text(", ")}, Integer(2006)},
        {"third field is empty", fn::NthItem, {Text("January 1, 2006"), Integer(3), Text(", ")}, Empty()},
        {"first character", fn::FirstItem, {Text("HTHHT"), Text("")}, Text("H")},
        {"last character", fn::LastItem, {Text("HTHHT"), Text("")}, Text("T")},
        {"fourth character", fn::NthItem, {Text("HTHHT"), Integer(4), Text("")}, Text("H")},
        {"character past the end", fn::NthItem, {Text("HT"), Integer(3), Text("")}, Empty()},
        {"first character of nothing", fn::FirstItem, {Empty(), Text("")}, Empty()},
        {"multi-byte characters", fn::NthItem, {Text("↑↓→"), Integer(2), Text("")}, Text("↓")},
        {"multi-byte delimiter", fn::LastItem, {Text("a→b→c"), Text("→")}, Text("c")},
        {"field past the end", fn::NthItem, {Text("a,b"), Integer(3)}, Empty()},
        {"n of zero", fn::NthItem, {Text("a,b"), Integer(0)}, Error(kNaN7)},
        {"fractional n", fn::NthItem, {Text("a,b"), Real(1.5)}, Error(kNaN7)},
        {"error n passes", fn::NthItem, {Text("a,b"), Error(kNaN9)}, Error(kNaN9)},
        {"text n", fn::NthItem, {Text("a,b"), Text("1")}, Error(kNaN4)},
        {"empty field counted", fn::NthItem, {Text("a,,b"), Integer(2)}, Empty()},
        {"empty field before the last", fn::NthItem, {Text("a,,b"), Integer(3)}, Text("b")},
        {"list ending in a delimiter", fn::LastItem, {Text("a,b,")}, Empty()},
        {"error delimiters make characters items", fn::FirstItem, {Text("xy"), Error(kNaN7)}, Text("x")},
    });
}

// ItemCount skips empty items that NthItem counts: "a,,b" has two items here, yet its "b" is field
// 3. The count therefore can't be used as the index of the last field.
TEST(VlListFunctions, ItemCountAndMatchCount)
{
    // MatchCount compares whole items, so "HT" never equals a one-character item and gives 0 on
    // "HTHT". With delimiters, "T" matches both "T" and "t" in "T;h;t"; with empty delimiters case
    // matters, and "HThht" holds one "H".
    RunRows({
        {"empty items not counted", fn::ItemCount, {Text("a,,b")}, Real(2)},
        {"characters", fn::ItemCount, {Text("HTHHT"), Text("")}, Real(5)},
        {"multi-byte characters", fn::ItemCount, {Text("é→"), Text("")}, Real(2)},
        {"empty list", fn::ItemCount, {Empty()}, Real(0)},
        {"match a number's text", fn::MatchCount, {Text("2,6,3,4,3"), Integer(3)}, Real(2)},
        {"match with delimiters", fn::MatchCount, {Text("T;H;T;T;H"), Text("H"), Text(";")}, Real(2)},
        {"match ignores case", fn::MatchCount, {Text("T;h;t"), Text("T"), Text(";")}, Real(2)},
        {"character match counts case", fn::MatchCount, {Text("HThht"), Text("H"), Text("")}, Real(1)},
        {"character match", fn::MatchCount, {Text("HTHHT"), Text("H"), Text("")}, Real(3)},
        {"multi-byte character match", fn::MatchCount, {Text("→a→"), Text("→"), Text("")}, Real(2)},
        {"longer match with empty delimiters", fn::MatchCount, {Text("HTHT"), Text("HT"), Text("")}, Real(0)},
    });
}

// Items are typed and added with "+": numbers, units converted, blanks empty, texts an error.
TEST(VlListFunctions, ItemSum)
{
    const SUnits& u = Units();
    // The sum takes the first item's unit: 1 km and 500 m give 1.5 km. An empty list sums to 0,
    // but a blank item between numbers makes the whole result empty, and a word makes it kNaN4
    // even when a number follows.
    RunRows({
        {"numbers", fn::ItemSum, {Text("1,2,3")}, Real(6)},
        {"characters", fn::ItemSum, {Text("1234"), Text("")}, Real(10)},
        {"word among numbers", fn::ItemSum, {Text("1,two,3")}, Error(kNaN4)},
        {"empty list", fn::ItemSum, {Empty()}, Real(0)},
        {"blank item", fn::ItemSum, {Text("1, ,2")}, Empty()},
        {"units converted", fn::ItemSum, {Text("1 km;500 m"), Text(";")}, Real(1.5, u.km)},
        {"fractions", fn::ItemSum, {Text("0.5 0.25"), Text(" ")}, Real(0.75)},
    });
}

// Numbers first in numeric order, then texts ignoring case, equal ones in list order; the
// delimiters stay in place; the result is always a text.
TEST(VlListFunctions, SortItems)
{
    // Items move between the places of non-empty items while delimiters and empty items keep
    // theirs: "b,,a," becomes "a,,b,". In "{T;H;12;2;t;h}" the numbers lead as 2, 12; H then
    // precedes h, and T precedes t, because they stood in that order in the list.
    RunRows({
        {"numbers", fn::SortItems, {Text("2,16,3,4,3")}, Text("2,3,3,4,16")},
        {"mixed with brace delimiters", fn::SortItems, {Text("{T;H;12;2;t;h}"), Text("{;}")}, Text("{2;12;H;h;T;t}")},
        {"characters", fn::SortItems, {Text("HTHHT"), Text("")}, Text("HHHTT")},
        {"multi-byte characters", fn::SortItems, {Text("→b←a"), Text("")}, Text("ab←→")},
        {"items of different lengths", fn::SortItems, {Text("ccc, a,bb"), Text(", ")}, Text("a, bb,ccc")},
        {"empty items stay", fn::SortItems, {Text("b,,a,")}, Text("a,,b,")},
        {"a single number stays a text", fn::SortItems, {Text("7")}, Text("7")},
        {"empty list", fn::SortItems, {Empty()}, Empty()},
    });
}
