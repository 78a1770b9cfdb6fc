// Tests of the formula text writer and reader.
#include "vl_MEFormulaText.h"
#include "vl_MENode.h"
#include "vl_MENumberText.h"
#include "vl_METestSupport.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks that formula trees survive being written as text and read back, and that malformed or
// oversized text is refused. Most tests feed a table of texts to ReadFormulaText or MustRead and
// compare fields or the output of WriteFormulaText. Two kinds of failure are kept apart: malformed
// text yields a null tree, while text beyond the depth or width limit throws qel_XFormatError. The
// helper here joins n empty prompts with commas, for nodes that need many children. Each test sets
// up its own environment first, since names, functions and the decimal separator come from it.
std::string Prompts(int32_t n)
{
    std::string text;
    for (int32_t i = 0; i < n; ++i)
        text += i ? ",prompt[]" : "prompt[]";
    return text;
}

// Texts in the writer's own form: each reads and writes back byte for byte. Covers every
// payload, the attribute block in full, accents, doubled quotes, both fonts of strings,
// registered and unknown functions, empty rows and the special numbers.
TEST(MEFormulaText, GoldenTextsRoundTrip)
{
    METestEnvironment env;
    struct Row {
        const char* name;
        std::string text;
    };
    // Rows must already be in the writer's form, for instance with the (**) block on strings;
    // shorter spellings that read the same belong in the next test. In the attribute block the
    // long values are enclosed by their letter, as in x65536x. A quote inside a text is doubled.
    const Row rows[] = {
        {"sum of names", "plus[string[(**)\"x\"],string[(**)\"y\"]]"},
        {"fraction of letters", "over[char[a],char[b]]"},
        {"power", "power[char[x],char[n]]"},
        {"typed number", "num[2.5,\"2.5\"]"},
        {"negative value", "minus[num[0.001,\"0.001\"]]"},
        {"infinity", "num[0,\"Infinity\"]"},
        {"not a number", "num[0,\"NaN\"]"},
        {"vector accent", "char[x,1,0,0,0,0]"},
        {"symbol with primes and bar", "char[infty,0,2,0,1,0]"},
        {"symbol", "char[alpha]"},
        {"digit character", "char[5]"},
        {"other character code", "char[43]"},
        {"small character code", "char[07]"},
        {"quoted text with quotes", "string[(**)q\"say \"\"hi\"\"\"]"},
        {"symbol-font name", "string[(**)g\"a\"]"},
        {"empty quoted text", "string[(**)q\"\"]"},
        {"matrix", "matrix[2,2,num[1,\"1\"],num[2,\"2\"],num[3,\"3\"],num[4,\"4\"]]"},
        {"matrix of 12 rows", "matrix[12,1," + Prompts(12) + "]"},
        {"indexes", "indexes[1,1,char[x],char[i],char[n]]"},
        {"chem", "chem[0,1,0,1,char[H],num[2,\"2\"],num[1,\"1\"]]"},
        {"tensor", "tensor[2,char[T],char[i],char[j]]"},
        {"registered function", "customfxn\"mean\"[id[string[(**)\"x\"]]]"},
        {"unknown function", "customfxn\"wobble\"[id[prompt[]]]"},
        {"aggregate", "aggfxn[]"},
        {"conditional", "if[id[prompt[]],prompt[],prompt[]]"},
        {"empty row", "plus[]"},
        {"every attribute", "id[(*x65536xy-3yi2ia2aw1ws12snl1lr2rt3tb4bc1cj4juvA2A*)char[x]]"},
        {"break before", "id[(*u*)char[x]]"},
        {"break after", "id[(*v*)char[x]]"},
        {"sign in a sum", "plus[string[(**)\"a\"],minus[string[(**)\"b\"]]]"},
        {"scientific", "sn[num[1.5,\"1.5\"],num[8,\"8\"]]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        METree root(ReadFormulaText(row.text));
        // Stops the whole test at the first unreadable row, because the lines below use the tree.
        ASSERT_TRUE(root) << row.text;
        EXPECT_EQ(root->parent, nullptr);
        // A root has no place in a parent, which is marked by -1 and not by 0, the index of a
        // first child.
        EXPECT_EQ(root->indexInParent, -1);
        EXPECT_EQ(WriteFormulaText(root.get()), row.text);
    }
}

// Texts that read into something the writer puts differently.
TEST(MEFormulaText, ReadsIntoTheWritersForm)
{
    METestEnvironment env;
    struct Row {
        const char* name;
        const char* text;
        const char* written;
    };
    // Some rows show data lost on the way. Accents 5,6,7,3,4 become 1,2,3,1,0 because only the low
    // bits of each are kept. For numbers the value decides: digits that are empty or disagree are
    // generated anew, and a large or small value then becomes an sn node, so 123456789 splits into
    // 1.23456789 and 8. The same value with matching typed digits stays a plain num.
    const Row rows[] = {
        {"size cut to two digits", "id[(*s12.25s*)char[x]]", "id[(*s12s*)char[x]]"},
        {"empty block", "id[(**)char[x]]", "id[char[x]]"},
        {"font name read, never written", "id[(*f\"Times\"f*)char[x]]", "id[(**)char[x]]"},
        {"accents masked to their bits", "char[x,5,6,7,3,4]", "char[x,1,2,3,1,0]"},
        {"string without block", "string[\"x\"]", "string[(**)\"x\"]"},
        {"tensor mask cut to the scripts", "tensor[255,char[T],char[i]]", "tensor[7,char[T],char[i]]"},
        {"chem flags other than 1", "chem[0,7,0,0,char[H],num[2,\"2\"]]", "chem[0,1,0,0,char[H],num[2,\"2\"]]"},
        {"stale digits regenerated", "num[1,\"\"]", "num[1,\"1\"]"},
        {"digits that disagree", "num[3,\"4\"]", "num[3,\"3\"]"},
        {"large value in scientific form", "num[123456789,\"\"]", "sn[num[1.23456789,\"1.2345679\"],num[8,\"8\"]]"},
        {"small value in scientific form", "num[0.00002,\"\"]", "sn[num[2,\"2\"],num[-5,\"-5\"]]"},
        {"typed large number kept", "num[123456789,\"123456789\"]", "num[123456789,\"123456789\"]"},
        {"text after the tree ignored", "char[x]junk", "char[x]"},
        {"text after a NUL ignored", "char[x]\0plus", "char[x]"},
        {"attribute number with fraction", "id[(*x2.9x*)char[x]]", "id[(*x2x*)char[x]]"},
        {"infinite value with digits", "num[1e999,\"1\"]", "num[0,\"Infinity\"]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        METree root(ReadFormulaText(row.text));
        ASSERT_TRUE(root) << row.text;
        EXPECT_EQ(WriteFormulaText(root.get()), row.written);
    }
}

TEST(MEFormulaText, ReadsPayloadsIntoTheirFields)
{
    METestEnvironment env;
    METree sized(MustRead("id[(*s12.25s*)char[x]]"));
    // The reader keeps the quarter of 12.25 as a fixed-point fraction; only the writer cuts the
    // size to 12.
    EXPECT_EQ(sized->fontSize, 12 * kMEFixedOne + kMEFixedOne / 4);
    METree string(MustRead("string[(**)\"x\"]"));
    EXPECT_EQ(string->font, kMETextFont);
    EXPECT_FALSE(string->quoted);
    METree symbol(MustRead("string[(**)g\"x\"]"));
    EXPECT_EQ(symbol->font, kMESymbolFont);
    METree accent(MustRead("char[x,0,0,0,1,0]"));
    // The fourth of the five accent numbers lands at bit 6, as the three before it take two bits
    // each.
    EXPECT_EQ(accent->accents, 1 << 6);
    METree plain(MustRead("char[x]"));
    EXPECT_EQ(plain->accents, 0);
    EXPECT_EQ(plain->code, 'x');
    METree alpha(MustRead("char[alpha]"));
    EXPECT_EQ(alpha->code, kMEFirstSymbol);
    METree infinity(MustRead("num[0,\"Infinity\"]"));
    // The word sets a special mark on the number, so infinity is not recognised by the value 0
    // written beside it.
    EXPECT_EQ(infinity->number->special, kMENumberPlusInfinity);
    EXPECT_TRUE(MEIsInfiniteNumber(infinity.get()));
    METree nan(MustRead("num[0,\"NaN\"]"));
    EXPECT_EQ(nan->number->special, kMENumberNaN);
    METree matrix(MustRead("matrix[12,1," + Prompts(12) + "]"));
    // For a matrix, code holds the number of rows; a character node uses the same field for its
    // character.
    EXPECT_EQ(matrix->code, 12);
    EXPECT_EQ(matrix->columns, 1);
    METree nudged(MustRead("id[(*x65536x*)char[x]]"));
    // Stored as the plain number in the text, without the fixed-point scaling that the font size
    // gets.
    EXPECT_EQ(nudged->nudgeX, 65536);
    METree function(MustRead("customfxn\"count\"[id[prompt[]]]"));
    EXPECT_EQ(function->functionIndex, 1);
    METree unknown(MustRead("customfxn\"wobble\"[id[prompt[]]]"));
    // An unknown function is not an error. It gets index -1 and keeps its name, which is what lets
    // it be written back unchanged.
    EXPECT_EQ(unknown->functionIndex, -1);
    EXPECT_EQ(unknown->functionName, "wobble");
    METree quoted(MustRead("string[q\"a\"\"b\"]"));
    EXPECT_EQ(quoted->text, "a\"b");
}

// Malformed texts read as no tree: one row per refusal.
TEST(MEFormulaText, MalformedTextsReadAsNoTree)
{
    METestEnvironment env;
    struct Row {
        // A std::string and not a char pointer, so that the last row can hold a leading NUL
        // followed by more text. Its length of 8 is given by hand: one NUL and the seven
        // characters of char[x].
        const char* name;
        std::string text;
    };
    // Nothing is repaired: one stray space or a missing bracket refuses the whole text. Counts in
    // the payload must fit the children, so matrix[2,2] needs four cells, and chem with two flags
    // set needs its base and two more children, three in all. Names are matched by exact case.
    const Row rows[] = {
        {"empty", ""},
        {"unknown node name", "foo[]"},
        {"name differing in case", "Plus[]"},
        {"white space before bracket", "plus [char[x]]"},
        {"white space between children", "plus[char[x], char[y]]"},
        {"missing opening bracket", "plus"},
        {"missing closing bracket", "plus[char[x]"},
        {"missing comma", "plus[char[x]char[y]]"},
        {"unknown symbol", "char[xyz]"},
        {"empty character", "char[]"},
        {"NaN value", "num[NaN,\"1\"]"},
        {"number without quote", "num[1,1]"},
        {"number text too long", "num[1,\"1234567890123456789012345\"]"},
        {"number without comma", "num[1\"1\"]"},
        {"unterminated text", "string[\"abc"},
        {"unterminated quote pair", "string[\"abc\"\""},
        {"function without name", "customfxn[id[prompt[]]]"},
        {"attribute block without star", "id[(x1x*)char[x]]"},
        {"attribute never closed", "id[(*x1*)char[y]]"},
        {"attributes out of order", "id[(*y1yx1x*)char[x]]"},
        {"attribute block not closed", "id[(*n)char[x]]"},
        {"NaN attribute", "id[(*xnanx*)char[x]]"},
        {"attribute out of range", "id[(*x1e300x*)char[x]]"},
        {"alignment out of range", "id[(*j5j*)char[x]]"},
        {"negative size", "id[(*s-1s*)char[x]]"},
        {"accent NaN", "char[x,nan,0,0,0,0]"},
        {"accents cut short", "char[x,1,0"},
        {"fixed arity with too few children", "over[char[a]]"},
        {"fixed arity with no children", "sin[]"},
        {"matrix cells do not match", "matrix[2,2,prompt[]]"},
        {"empty matrix", "matrix[0,0,]"},
        {"negative matrix rows", "matrix[-1,1,prompt[]]"},
        {"indexes do not match", "indexes[1,0,char[x]]"},
        {"chem does not match", "chem[1,1,0,0,char[H],num[2,\"2\"]]"},
        {"tensor without base", "tensor[0,]"},
        {"children of a leaf", "num[1,\"1\",char[x]]"},
        {"only a NUL", std::string("\0char[x]", 8)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MENode* root = ReadFormulaText(row.text);
        // The message after << is evaluated only when the check fails, so the writer is not handed
        // a null root in a passing row.
        EXPECT_EQ(root, nullptr) << WriteFormulaText(root);
        // Frees a tree that was read against expectation. In a passing row root is null, so
        // MEFreeTree has to accept null.
        MEFreeTree(root);
    }
}

// Builds a text exactly that many levels deep, counting the innermost prompt: 1 gives prompt[],
// and 3 gives id[id[prompt[]]].
std::string Nested(int32_t levels)
{
    std::string text;
    for (int32_t i = 1; i < levels; ++i)
        text += "id[";
    text += "prompt[]";
    for (int32_t i = 1; i < levels; ++i)
        text += "]";
    return text;
}

TEST(MEFormulaText, NestingLimitIsAClearError)
{
    METestEnvironment env;
    METree deepest(ReadFormulaText(Nested(kMEMaxTextDepth)));
    ASSERT_TRUE(deepest);
    // Each level holds one node, so the node count equals the depth.
    EXPECT_EQ(MECountNodes(deepest.get()), kMEMaxTextDepth);
    // One level too many means 1000 openings of three characters each, so the node that breaks the
    // limit starts at offset 3000.
    QEL_EXPECT_THROW_MSG(MEFreeTree(ReadFormulaText(Nested(kMEMaxTextDepth + 1))), qel_XFormatError,
                         "formula text nests deeper than 1000 levels (at offset 3000)");
    // A number at the deepest level that needs scientific form would go one level deeper.
    std::string number = Nested(kMEMaxTextDepth);
    // Empty digits make the reader generate them, and 1e20 then needs an sn node with its two
    // numbers below it. The text itself stays within the limit; only the generated nodes would
    // pass it, which is why this message names the cause and gives no offset.
    number.replace(number.find("prompt[]"), 8, "num[1e20,\"\"]");
    try {
        MEFreeTree(ReadFormulaText(number));
        FAIL() << "no error";
    } catch (const qel_XFormatError& e) {
        EXPECT_STREQ(e.what(),
            "formula text nests deeper than 1000 levels (a number at the deepest level needs scientific form)");
    }
    // Far deeper input fails the same way, however it ends.
    std::string deep;
    // A million openings and no closing bracket. The limit must be checked on the way down: the
    // error comes at the same offset 3000, before the missing brackets matter and before recursion
    // can use up the stack.
    for (int32_t i = 0; i < 1000000; ++i)
        deep += "id[";
    QEL_EXPECT_THROW_MSG(ReadFormulaText(deep), qel_XFormatError,
                         "formula text nests deeper than 1000 levels (at offset 3000)");
}

TEST(MEFormulaText, WidthLimitIsAClearError)
{
    METestEnvironment env;
    // The closing bracket is left off so that the same text can be closed at the limit or given
    // one more child first.
    std::string text = "plus[";
    for (int32_t i = 0; i < kMEMaxTextChildren; ++i)
        text += i ? ",in[]" : "in[]";
    METree widest(ReadFormulaText(text + "]"));
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->childCount, kMEMaxTextChildren);
    // The offset follows from the text: 5 characters for plus[, 4 for the first child and 5 for
    // each of the other 9999 make 50004. The extra comma stands there, so the child that is too
    // many starts at 50005.
    QEL_EXPECT_THROW_MSG(MEFreeTree(ReadFormulaText(text + ",in[]]")), qel_XFormatError,
                         "formula text has a node of more than 10000 children (at offset 50005)");
}

TEST(MEFormulaText, DecimalCommaStaysOutOfTheText)
{
    // With a comma as separator, digits held in a node use the comma, while the text keeps the
    // point. Otherwise the comma would clash with the one between payload fields, and text could
    // not pass between environments with different separators.
    METestEnvironment env(U',');
    METree number(MENewNumber(2.5));
    MESetDigits(*number->number, "2,5");
    // Both the value and the typed digits come out with a point, though the node holds 2,5.
    EXPECT_EQ(WriteFormulaText(number.get()), "num[2.5,\"2.5\"]");
    METree read(MustRead("num[2.5,\"2.5\"]"));
    // Reading turns the point back into the environment's separator, so the digits match what was
    // typed.
    EXPECT_EQ(MEDigits(*read->number), "2,5");
    EXPECT_EQ(read->number->value, 2.5);
    // Generated digits use the comma too, and are written with a point.
    METree generated(MustRead("num[0.25,\"\"]"));
    EXPECT_EQ(MEDigits(*generated->number), "0,25");
    EXPECT_EQ(WriteFormulaText(generated.get()), "num[0.25,\"0.25\"]");
}

TEST(MEFormulaText, SpecialNumbersWriteTheirWords)
{
    METestEnvironment env;
    METree minusInfinity(MENewNumber(0));
    // The mark alone decides what is written; the value stays 0 here.
    minusInfinity->number->special = kMENumberMinusInfinity;
    EXPECT_EQ(WriteFormulaText(minusInfinity.get()), "num[0,\"Infinity\"]");
    METree read(MustRead(WriteFormulaText(minusInfinity.get())));
    // The text has one word for both infinities, so the sign is lost: minus infinity comes back as
    // plus infinity.
    EXPECT_EQ(read->number->special, kMENumberPlusInfinity);
    // An infinite value passed in directly is written just like the mark set by hand above, with 0
    // in the value field.
    METree computed(MENewNumber(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(WriteFormulaText(computed.get()), "num[0,\"Infinity\"]");
    METree nan(MENewNumber(std::nan("")));
    EXPECT_EQ(WriteFormulaText(nan.get()), "num[0,\"NaN\"]");
}

TEST(MEFormulaText, NamesGoThroughTheClient)
{
    METestEnvironment env;
    // Stands for a client that knows a name under another spelling. It shows up on writing, where
    // height becomes Height_cm, but the quoted height stays as it is.
    env.client.storedNames["height"] = "Height_cm";
    METree root(MustRead("plus[string[\"height\"],string[q\"height\"],string[\"w\"]]"));
    // Read names are registered, quoted texts are not.
    EXPECT_EQ(env.client.names, (std::vector<std::string>{"height", "w"}));
    EXPECT_EQ(WriteFormulaText(root.get()),
        "plus[string[(**)\"Height_cm\"],string[(**)q\"height\"],string[(**)\"w\"]]");
    METree function(MustRead("customfxn\"lookup\"[id[prompt[]]]"));
    // Changed after the tree was read. The writer looks up the current name through the stored
    // index, so a renamed function is written under its new name and not the one it was read with.
    env.client.functions[2] = "find";
    EXPECT_EQ(WriteFormulaText(function.get()), "customfxn\"find\"[id[prompt[]]]");
}

// Values that sixteen digits do not give back are written with seventeen, so typed digits
// survive; all others keep the sixteen-digit form.
TEST(MEFormulaText, ValuesReadBackExactly)
{
    METestEnvironment env;
    struct Row {
        const char* name;
        const char* digits;
        const char* written;
    };
    // The third row's integer is too large for a double to hold exactly, so the value becomes
    // 12345678901234568 while the digits keep the typed 7 at the end. In the last row sixteen
    // digits would give 0.3, a different double.
    const Row rows[] = {
        {"short", "0.1", "num[0.1,\"0.1\"]"},
        {"sixteen digits", "0.3333333333333333", "num[0.3333333333333333,\"0.3333333333333333\"]"},
        {"seventeen digits", "12345678901234567", "num[12345678901234568,\"12345678901234567\"]"},
        {"needs seventeen", "0.30000000000000004", "num[0.30000000000000004,\"0.30000000000000004\"]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        METree number(MENewNumber(0));
        MESetDigits(*number->number, row.digits);
        // Setting digits does not by itself bring the value into line; this step derives the value
        // from them. Without it the node could still hold 0 beside the new digits.
        MEReparseDigits(*number->number);
        const std::string text = WriteFormulaText(number.get());
        EXPECT_EQ(text, row.written);
        METree read(MustRead(text));
        // Compared exactly, without a tolerance, since the written value must give back the very
        // same double.
        EXPECT_EQ(read->number->value, number->number->value);
        // The typed digits survive because they agree with the value; digits that disagreed would
        // be generated anew on reading.
        EXPECT_EQ(MEDigits(*read->number), row.digits);
    }
}

TEST(MEFormulaText, LongTextsRoundTrip)
{
    METestEnvironment env;
    // A typed text literal may be longer than a hundred characters; it must read back.
    const std::string text = "string[(**)q\"" + std::string(300, 'a') + "\u00e9\"]";
    METree root(MustRead(text));
    // The size counts bytes: 300 letters plus two for the accented one in UTF-8. A fixed buffer or
    // a cut inside that last character would show here.
    EXPECT_EQ(root->text.size(), 302u);
    EXPECT_EQ(WriteFormulaText(root.get()), text);
}

} // namespace
