/*
 * Pins down the text functions through tables of rows, each holding a label, a function, its
 * arguments and the one result expected. Loops, computed arguments and size checks use Call
 * instead, and IndexOfCategory is called directly because it reads a category pointer stored
 * beside the value. Two error results recur: kNaN4 answers an argument of the wrong type, kNaN7 a
 * number outside the accepted range or a result that would grow too large. Positions start at 1
 * and count characters, so several rows use multi-byte text. No state passes from one test to the
 * next.
 */
#include "vl_UTextFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_NamedFunctionTestSupport.h"

#include "qel_COrderedStringSet.h"

#include <gtest/gtest.h>

#include <string>

using namespace vl_NamedFunctionTest;
namespace fn = vl_UTextFunctions;

// Display texts of numbers, units and booleans; missing and error values read as nothing;
// the result is a text even when it reads as a number.
TEST(VlTextFunctions, Concat)
{
    // The second row expects the text 12, not the number: LeftString or RepeatString turn a result
    // that reads as a number into one, but Concat does not. With nothing to join, be it no
    // argument or only empty values, the result is Empty(). An error among the arguments is
    // dropped and the texts on both sides of it still join.
    RunRows({
        {"display texts joined", fn::Concat, {Text("Ann"), Text(" is "), Integer(12)}, Text("Ann is 12")},
        {"numbers give a text", fn::Concat, {Integer(1), Integer(2)}, Text("12")},
        {"unit behind a blank", fn::Concat, {Real(2.5, Units().m)}, Text("2.5 m")},
        {"booleans as words", fn::Concat, {Boolean(true), Text("/"), Boolean(false)}, Text("true/false")},
        {"no argument", fn::Concat, {}, Empty()},
        {"empty values", fn::Concat, {Empty(), Empty()}, Empty()},
        {"errors skipped", fn::Concat, {Text("a"), Error(kNaN7), Text("b")}, Text("ab")},
        {"multi-byte characters", fn::Concat, {Text("Zoë"), Text("→")}, Text("Zoë→")},
    });
}

// The function takes the first number it meets anywhere in the text. In "10-years-old" the hyphen
// after the digits ends the number, while in "x=-3.5" the one before them is its sign. A text
// without digits gives Empty(), not 0 and not an error, so callers can tell it from a real zero.
TEST(VlTextFunctions, StringToNumber)
{
    const uint16_t m = Units().m;
    // Values that are numbers already must come back as they are, unit included: 7 m stays 7 m.
    // Missing and error values also pass through, so kNaN9 is not replaced by an error of this
    // function's own.
    RunRows({
        {"digits first", fn::StringToNumber, {Text("10-years-old")}, Real(10)},
        {"true", fn::StringToNumber, {Boolean(true)}, Real(1)},
        {"false", fn::StringToNumber, {Boolean(false)}, Real(0)},
        {"number unchanged with its unit", fn::StringToNumber, {Integer(7, m)}, Integer(7, m)},
        {"no digits", fn::StringToNumber, {Text("seven")}, Empty()},
        {"equals sign before a negative", fn::StringToNumber, {Text("x=-3.5")}, Real(-3.5)},
        {"full stop first", fn::StringToNumber, {Text("about .25 of it")}, Real(0.25)},
        {"empty unchanged", fn::StringToNumber, {Empty()}, Empty()},
        {"error unchanged", fn::StringToNumber, {Error(kNaN9)}, Error(kNaN9)},
    });
}

// Searches ignore case, also beyond ASCII; an empty part is found everywhere.
TEST(VlTextFunctions, IncludesBeginsWithEndsWith)
{
    // The three functions differ on an empty part: Includes answers true, BeginsWith and EndsWith
    // answer false. The "abab" row guards against comparing only the first match with the end:
    // "ab" is found at 1 first, yet the text does end with the second one at 3.
    RunRows({
        {"includes", fn::Includes, {Text("Statistics"), Text("is")}, Boolean(true)},
        {"includes in capitals", fn::Includes, {Text("Statistics"), Text("IS")}, Boolean(true)},
        {"includes an empty part", fn::Includes, {Text("Statistics"), Text("")}, Boolean(true)},
        {"empty text, non-empty part", fn::Includes, {Empty(), Text("a")}, Boolean(false)},
        {"includes ignores case of accents", fn::Includes, {Text("ÉCOLE"), Text("éc")}, Boolean(true)},
        {"includes a number's text", fn::Includes, {Text("route 66"), Integer(66)}, Boolean(true)},
        {"beginsWith", fn::BeginsWith, {Text("mathematics"), Text("math")}, Boolean(true)},
        {"beginsWith an empty start", fn::BeginsWith, {Text("math"), Empty()}, Boolean(false)},
        {"beginsWith a longer start", fn::BeginsWith, {Text("ma"), Text("math")}, Boolean(false)},
        {"endsWith", fn::EndsWith, {Text("statistics"), Text("fun")}, Boolean(false)},
        {"endsWith in capitals", fn::EndsWith, {Text("statistics"), Text("ICS")}, Boolean(true)},
        {"endsWith a repeated part", fn::EndsWith, {Text("abab"), Text("ab")}, Boolean(true)},
        {"endsWith an empty end", fn::EndsWith, {Text("abab"), Text("")}, Boolean(false)},
        {"endsWith a longer end", fn::EndsWith, {Text("b"), Text("ab")}, Boolean(false)},
    });
}

// Lengths count characters, not bytes.
TEST(VlTextFunctions, StringLength)
{
    // "naïve→" has 6 characters in 9 bytes, so counting bytes would fail. A number is measured by
    // its display text: "2.5 m" is three characters, a blank and the unit, hence 5. Missing and
    // error values have length 0; the error is not passed on.
    RunRows({
        {"ascii", fn::StringLength, {Text("Hello")}, Real(5)},
        {"multi-byte", fn::StringLength, {Text("naïve→")}, Real(6)},
        {"number with unit", fn::StringLength, {Real(2.5, Units().m)}, Real(5)},
        {"missing", fn::StringLength, {Empty()}, Real(0)},
        {"error", fn::StringLength, {Error(kNaN4)}, Real(0)},
    });
}

// numToChar takes a one-byte code (0 to 255, Latin-1 above 127); charToNum answers code
// points. Typed results drop surrounding white space.
TEST(VlTextFunctions, NumToCharAndCharToNum)
{
    // Code 49 is the character "1", which typing turns into the number 1, and code 32 is a blank,
    // which trimming turns into Empty(). The type is checked before the range, so the text "65" is
    // kNaN4 although it reads as a valid code. 255.5 is refused rather than cut down to 255. The
    // two functions treat errors differently: NumToChar returns the error, CharToNum reads it as
    // nothing and answers Empty().
    RunRows({
        {"A", fn::NumToChar, {Integer(65)}, Text("A")},
        {"digit reads as a number", fn::NumToChar, {Integer(49)}, Integer(1)},
        {"blank is trimmed away", fn::NumToChar, {Real(32)}, Empty()},
        {"latin-1", fn::NumToChar, {Real(233)}, Text("é")},
        {"largest code", fn::NumToChar, {Real(255)}, Text("ÿ")},
        {"beyond a byte", fn::NumToChar, {Real(256)}, Error(kNaN7)},
        {"largest code point", fn::NumToChar, {Real(0x10FFFF)}, Error(kNaN7)},
        {"fraction", fn::NumToChar, {Real(65.5)}, Error(kNaN7)},
        {"just below a byte", fn::NumToChar, {Real(255.5)}, Error(kNaN7)},
        {"negative", fn::NumToChar, {Real(-1)}, Error(kNaN7)},
        {"surrogate", fn::NumToChar, {Real(0xD800)}, Error(kNaN7)},
        {"beyond Unicode", fn::NumToChar, {Real(0x110000)}, Error(kNaN7)},
        {"text", fn::NumToChar, {Text("65")}, Error(kNaN4)},
        {"empty unchanged", fn::NumToChar, {Empty()}, Empty()},
        {"error unchanged", fn::NumToChar, {Error(kNaN9)}, Error(kNaN9)},
        {"first character", fn::CharToNum, {Text("Hello")}, Integer(72)},
        {"multi-byte first character", fn::CharToNum, {Text("€uro")}, Integer(0x20AC)},
        {"empty text", fn::CharToNum, {Text("")}, Empty()},
        {"digit of a number", fn::CharToNum, {Integer(5)}, Integer(53)},
        {"stray byte", fn::CharToNum, {Text("\x80")}, Integer(0xFFFD)},
        {"error reads as nothing", fn::CharToNum, {Error(kNaN7)}, Empty()},
    });
}

// Every whole number from -1 to 257 against the model: 0 to 255 give a value, not the
// domain error, and a code that stays a text reads back through charToNum as itself.
TEST(VlTextFunctions, NumToCharTakesExactlyTheByteCodes)
{
    // Starting at -1 and ending at 257 puts refused codes on both sides of the accepted range, so
    // a limit that is off by one shows up at either end.
    for (int32_t n = -1; n <= 257; ++n) {
        SCOPED_TRACE(n);
        const vl_SStackElement result = Call(fn::NumToChar, {Integer(n)});
        // The error is a NaN, which compares unequal even to itself, so its bits are compared.
        // IsReal comes first because the results here may also be texts, integers or empty.
        const bool isDomainError = result.mValue.IsReal() && Bits(result.mValue.GetReal()) == Bits(kNaN7);
        EXPECT_EQ(isDomainError, n < 0 || n > 255);
        // Codes whose character is typed into something else cannot make the round trip and are
        // passed over: 49 gives the number 1, and CharToNum of that would be 49 only by way of its
        // display text.
        if (result.mValue.IsString())
            ExpectCell(Call(fn::CharToNum, {result.mValue}).mValue, Integer(n));
    }
}

// The answer is a position in the whole text even when the search starts later: "b" in "abcabc"
// from 3 is at 5, not 3. Zero means not found, and it is also the answer for a start past the end
// and for an empty part, which Includes would accept. A start of 0 is an error, since positions
// begin at 1.
TEST(VlTextFunctions, FindString)
{
    // In "€€x" the x is the seventh byte but the third character, so the byte offset of a match
    // has to be converted before it is returned.
    RunRows({
        {"found", fn::FindString, {Text("Hello there"), Text("the")}, Real(7)},
        {"found in capitals", fn::FindString, {Text("Hello there"), Text("THE")}, Real(7)},
        {"from a start", fn::FindString, {Text("abcabc"), Text("b"), Integer(3)}, Real(5)},
        {"at the start", fn::FindString, {Text("abcabc"), Text("b"), Integer(2)}, Real(2)},
        {"start past the end", fn::FindString, {Text("abc"), Text("a"), Integer(4)}, Real(0)},
        {"start of zero", fn::FindString, {Text("abc"), Text("a"), Integer(0)}, Error(kNaN7)},
        {"start as text", fn::FindString, {Text("abc"), Text("a"), Text("1")}, Error(kNaN4)},
        {"empty part", fn::FindString, {Text("abc"), Text("")}, Real(0)},
        {"not found", fn::FindString, {Text("abc"), Text("x")}, Real(0)},
        {"characters, not bytes", fn::FindString, {Text("€€x"), Text("x")}, Real(3)},
    });
}

// Counts in characters; the count's type and domain; typed results.
TEST(VlTextFunctions, LeftStringAndRightString)
{
    // A count larger than the text takes all of it, but 1e10 does not fit in 32 bits and must be
    // refused before any narrowing. A NaN count has a numeric type and so fails on its range with
    // kNaN7, whereas an empty count fails on its type with kNaN4. Zero is a valid count and gives
    // Empty().
    RunRows({
        {"right", fn::RightString, {Text("airport"), Integer(4)}, Text("port")},
        {"left", fn::LeftString, {Text("airport"), Integer(3)}, Text("air")},
        {"left beyond the length", fn::LeftString, {Text("air"), Integer(10)}, Text("air")},
        {"right beyond the length", fn::RightString, {Text("air"), Real(10)}, Text("air")},
        {"count of zero", fn::LeftString, {Text("air"), Integer(0)}, Empty()},
        {"negative count", fn::LeftString, {Text("air"), Integer(-1)}, Error(kNaN7)},
        {"fractional count", fn::RightString, {Text("air"), Real(1.5)}, Error(kNaN7)},
        {"count beyond 32 bits", fn::RightString, {Text("air"), Real(1e10)}, Error(kNaN7)},
        {"NaN count", fn::RightString, {Text("air"), Real(kMissingReal)}, Error(kNaN7)},
        {"text count", fn::LeftString, {Text("air"), Text("2")}, Error(kNaN4)},
        {"empty count", fn::LeftString, {Text("air"), Empty()}, Error(kNaN4)},
        {"typed number", fn::LeftString, {Text("12ab"), Integer(2)}, Integer(12)},
        {"multi-byte characters", fn::RightString, {Text("naïve"), Integer(3)}, Text("ïve")},
    });
}

// Typing follows the mapping: "true" becomes "TRUE", which still reads as the boolean, so typing
// must ignore case. "ß" stays as it is in capitals, because the mapping goes character by
// character and does not widen it to two letters.
TEST(VlTextFunctions, TypedCaseMapping)
{
    RunRows({
        {"upper case of true is the boolean", fn::UpperCase, {Text("true")}, Boolean(true)},
        {"lower case drops the blanks", fn::LowerCase, {Text("  Hi  ")}, Text("hi")},
        {"upper case beyond ASCII", fn::UpperCase, {Text("größe")}, Text("GRÖßE")},
        {"lower case of a number", fn::LowerCase, {Real(2.5)}, Real(2.5)},
        {"lower case of nothing", fn::LowerCase, {Empty()}, Empty()},
    });
}

// Start 3 with count 5 covers characters 3 to 7 of "mathematics", t-h-e-m-a. Without a count the
// rest of the text is taken. A start beyond the end is valid and gives Empty(), while a start of 0
// is kNaN7.
TEST(VlTextFunctions, MidString)
{
    RunRows({
        {"middle", fn::MidString, {Text("mathematics"), Integer(3), Integer(5)}, Text("thema")},
        {"fewer at the end", fn::MidString, {Text("mathematics"), Integer(8), Integer(10)}, Text("tics")},
        {"without a count", fn::MidString, {Text("mathematics"), Integer(5)}, Text("ematics")},
        {"start beyond the end", fn::MidString, {Text("math"), Integer(5), Integer(2)}, Empty()},
        {"start at the last character", fn::MidString, {Text("math"), Integer(4)}, Text("h")},
        {"start of zero", fn::MidString, {Text("math"), Integer(0)}, Error(kNaN7)},
        {"negative count", fn::MidString, {Text("math"), Integer(1), Integer(-2)}, Error(kNaN7)},
        {"boolean start", fn::MidString, {Text("math"), Boolean(true)}, Error(kNaN4)},
        {"multi-byte characters", fn::MidString, {Text("a→b→c"), Integer(2), Integer(3)}, Text("→b→")},
    });
}

// Start 2 with count 3 removes "tat" from "statistics" and puts "ad" in its place. A start of
// length plus one is still a place to insert, so 5 appends to "stat", while 7 leaves the text
// alone. A count that runs past the end is cut to what is there.
TEST(VlTextFunctions, ReplaceChars)
{
    RunRows({
        {"replaced", fn::ReplaceChars, {Text("statistics"), Integer(2), Integer(3), Text("ad")}, Text("sadistics")},
        {"just past the end appends", fn::ReplaceChars, {Text("stat"), Integer(5), Integer(2), Text("s")}, Text("stats")},
        {"further out unchanged", fn::ReplaceChars, {Text("stat"), Integer(7), Integer(2), Text("s")}, Text("stat")},
        {"count beyond the end", fn::ReplaceChars, {Text("stat"), Integer(3), Integer(9), Text("ar")}, Text("star")},
        {"count of zero inserts", fn::ReplaceChars, {Text("sat"), Integer(2), Integer(0), Text("e")}, Text("seat")},
        {"start of zero", fn::ReplaceChars, {Text("stat"), Integer(0), Integer(1), Text("x")}, Error(kNaN7)},
        {"text count", fn::ReplaceChars, {Text("stat"), Integer(1), Text("x"), Text("x")}, Error(kNaN4)},
        {"typed", fn::ReplaceChars, {Text("1x3"), Integer(2), Integer(1), Text("2")}, Integer(123)},
        {"multi-byte characters", fn::ReplaceChars, {Text("a→c"), Integer(2), Integer(1), Text("b")}, Text("abc")},
    });
}

// Matching ignores case and never searches a replacement again.
TEST(VlTextFunctions, ReplaceString)
{
    // The three matches in "aAa" each become "aa", which gives six letters; searching the output
    // again would find new matches without end. An empty old text must count as no match, because
    // it would otherwise match at every position.
    RunRows({
        {"every occurrence", fn::ReplaceString, {Text("12:30:45"), Text(":"), Text(" and ")},
         Text("12 and 30 and 45")},
        {"replacement not searched again", fn::ReplaceString, {Text("aAa"), Text("a"), Text("aa")}, Text("aaaaaa")},
        {"case ignored", fn::ReplaceString, {Text("Cat cAT"), Text("cat"), Text("dog")}, Text("dog dog")},
        {"empty old changes nothing", fn::ReplaceString, {Text("abc"), Text(""), Text("x")}, Text("abc")},
        {"removal", fn::ReplaceString, {Text("a-b-c"), Text("-"), Empty()}, Text("abc")},
        {"typed", fn::ReplaceString, {Text("1,5"), Text(","), Text(".")}, Real(1.5)},
        {"multi-byte match", fn::ReplaceString, {Text("x→y→z"), Text("→"), Text(">")}, Text("x>y>z")},
        {"accented case ignored", fn::ReplaceString, {Text("ÉtÉ"), Text("é"), Text("e")}, Text("ete")},
    });
}

TEST(VlTextFunctions, RepeatString)
{
    // Repeating an empty text 2147483647 times is allowed, since the size is still 0 bytes and
    // passes the limit check. The work should depend on the size of the result and not on the
    // count alone.
    RunRows({
        {"four times", fn::RepeatString, {Text("*#"), Integer(4)}, Text("*#*#*#*#")},
        {"zero times", fn::RepeatString, {Text("*#"), Integer(0)}, Empty()},
        {"typed", fn::RepeatString, {Text("1"), Integer(3)}, Integer(111)},
        {"empty text many times", fn::RepeatString, {Empty(), Real(2147483647)}, Empty()},
        {"negative count", fn::RepeatString, {Text("*"), Integer(-1)}, Error(kNaN7)},
        {"text count", fn::RepeatString, {Text("*"), Text("3")}, Error(kNaN4)},
    });
}

// The builders that can multiply their input refuse results above the limit before
// building them, and build results of exactly the limit.
TEST(VlTextFunctions, RefusesResultsAboveTheSizeLimit)
{
    const size_t limit = fn::kMaxResultBytes;
    // Two bytes repeated limit / 2 times reach the limit exactly only while the limit is even; an
    // odd limit would make the size checks for RepeatString and Concat fail by one byte.
    const auto count = static_cast<int32_t>(limit / 2);
    const vl_SStackElement atLimit = Call(fn::RepeatString, {Text("ab"), Integer(count)});
    EXPECT_EQ(atLimit.mValue.GetString().size(), limit);
    ExpectCell(Call(fn::RepeatString, {Text("ab"), Integer(count + 1)}).mValue, Error(kNaN7));
    // 3 * 2147483647 is 6442450941 bytes, which does not fit in 32 bits, so the size has to be
    // computed in a wider type to be refused.
    ExpectCell(Call(fn::RepeatString, {Text("abc"), Real(2147483647)}).mValue, Error(kNaN7));

    // Two halves of plain x make exactly the limit and are built; the single byte added in the
    // second call is what tips it over.
    const std::string half(limit / 2, 'x');
    EXPECT_EQ(Call(fn::Concat, {Text(half), Text(half)}).mValue.GetString().size(), limit);
    ExpectCell(Call(fn::Concat, {Text(half), Text(half), Text("!")}).mValue, Error(kNaN7));

    // Each of a million matches grows by 16 characters: far beyond the limit.
    const std::string many(size_t{1} << 20, 'a');
    // 1048576 matches of 17 bytes would make 17825792 bytes, while the next call doubles the text
    // to 2097152. Both expectations hold only while the limit lies between these sizes, so
    // changing it may mean changing these numbers.
    ExpectCell(Call(fn::ReplaceString, {Text(many), Text("a"), Text(std::string(17, 'b'))}).mValue, Error(kNaN7));
    const vl_SStackElement grown = Call(fn::ReplaceString, {Text(many), Text("a"), Text("bc")});
    EXPECT_EQ(grown.mValue.GetString().size(), many.size() * 2);
}

// The category names come from the set the argument's category pointer names.
TEST(VlTextFunctions, IndexOfCategory)
{
    // The arguments hold only a pointer to this set, so it must outlive them. Answers are
    // positions in its order, starting at 1: M is 1 and F is 2.
    const qel_COrderedStringSet categories({"M", "F"});
    std::vector<vl_SStackElement> args(2);
    args[0].mValue = Text("M");
    args[0].mCategories = &categories;
    args[1].mValue = Text("f");
    // The same array serves both forms, and the count decides what is looked up: with 1 the first
    // argument's own value, with 2 the second argument's value in the first one's set. "f" finds
    // F, so case is ignored.
    ExpectCell(fn::IndexOfCategory(args.data(), 1).mValue, Real(1));
    ExpectCell(fn::IndexOfCategory(args.data(), 2).mValue, Real(2));
    args[1].mValue = Text("X");
    ExpectCell(fn::IndexOfCategory(args.data(), 2).mValue, Error(kNaN7));
    // Without a set the first argument is not categorical, which is a type error, unlike the
    // unknown name "X" above, which is kNaN7.
    args[0].mCategories = nullptr;
    ExpectCell(fn::IndexOfCategory(args.data(), 1).mValue, Error(kNaN4));
}
