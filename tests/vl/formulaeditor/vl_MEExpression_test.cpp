// Tests of the expression record's caret normalisation and of number text.
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEFormulaText.h"
#include "vl_MENumberText.h"
#include "vl_METestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks, against one open expression, where carets and selections settle, how a range is grouped
// and copied, and how numbers turn into text and back. The fixture opens an expression before each
// of its tests and closes it afterwards. Load swaps in a tree read from formula text. The tested
// calls take no expression argument, yet their results show in expr, so an expression must be open
// when they run. The number tests need no expression, only the environment, which settles the
// decimal separator.
class MEExpressionTest : public ::testing::Test {
protected:
    void SetUp() override { expr = MEOpenExpression(0, 0, 0, 0, 100, 400); }
    void TearDown() override { MECloseExpression(expr); }
    // Frees the old tree first, so node pointers taken before a call dangle after it. Only root
    // and current are replaced. The selection kind and start keep their earlier values until a
    // tested call sets them.
    void Load(const std::string& text)
    {
        MEFreeTree(expr->root);
        expr->root = expr->current = MustRead(text);
    }

    // Declared before expr and built before SetUp runs, so it outlives the open expression:
    // TearDown comes before members are destroyed.
    METestEnvironment env;
    MEExpression* expr = nullptr;
};

// Where a caret comes to rest: after rows and prefix nodes at their last leaf, before rows
// and postfix nodes at their first, prompts always whole, after-factor only inside a
// product before its last factor.
TEST_F(MEExpressionTest, CaretsComeToRestAtLeafEdges)
{
    struct Row {
        const char* name;
        const char* text;
        // Child indexes, outermost first. In plus[a,times[b,c]] the path {1, 1} leads to c, and an
        // empty path means the root itself.
        std::vector<int16_t> path; // from the root to the node given
        int32_t kind;
        std::vector<int16_t> restPath;
        int32_t restKind;
    };
    const Row rows[] = {
        {"after a sum", "plus[char[a],char[b],char[c]]", {}, kSelAfter, {2}, kSelAfter},
        {"before a postfix", "fact[char[x]]", {}, kSelBefore, {0}, kSelBefore},
        {"after a prefix", "minus[char[x]]", {}, kSelAfter, {0}, kSelAfter},
        {"after a square root stays", "sqrt[char[x]]", {}, kSelAfter, {}, kSelAfter},
        {"before a binary stays", "over[char[a],char[b]]", {}, kSelBefore, {}, kSelBefore},
        {"after nested rows", "plus[char[a],times[char[b],char[c]]]", {}, kSelAfter, {1, 1}, kSelAfter},
        {"after factor on the last factor", "times[char[a],char[b]]", {1}, kSelAfterFactor, {1}, kSelAfter},
        {"after factor outside a product", "plus[char[a],char[b]]", {0}, kSelAfterFactor, {0}, kSelAfter},
        {"after factor kept", "times[char[a],char[b]]", {0}, kSelAfterFactor, {0}, kSelAfterFactor},
        {"prompt after", "plus[char[a],prompt[]]", {1}, kSelAfter, {1}, kSelNode},
        {"prompt reached by normalising", "plus[char[a],prompt[]]", {}, kSelAfter, {1}, kSelNode},
        {"prompt text caret", "prompt[]", {}, kSelText, {}, kSelNode},
        {"empty row stays", "plus[]", {}, kSelAfter, {}, kSelAfter},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(row.text);
        MENode* node = expr->root;
        for (const int16_t i : row.path)
            node = node->children[i];
        // Both nodes are found before the caret is set, and the check compares pointers, so
        // normalising may move the caret but must not rebuild the nodes.
        MENode* rest = expr->root;
        for (const int16_t i : row.restPath)
            rest = rest->children[i];
        MESetCaret(node, row.kind);
        EXPECT_EQ(expr->current, rest);
        EXPECT_EQ(expr->kind, row.restKind);
    }
}

TEST_F(MEExpressionTest, GroupRangeMakesANodeOfTheRowsKind)
{
    Load("plus[char[a],char[b],char[c],char[d]]");
    // The range bounds are child indexes and both are included: 1 to 2 takes b and c and leaves a
    // and d outside.
    MESetSelection(expr->root, kSelRange, 1, 2);
    MEGroupRange();
    EXPECT_EQ(WriteFormulaText(expr->root), "plus[char[a],plus[char[b],char[c]],char[d]]");
    // The new node takes the range's place at index 1 and ends up selected as a whole.
    EXPECT_EQ(expr->current, expr->root->children[1]);
    EXPECT_EQ(expr->kind, kSelNode);
    METree copy(nullptr);
    // After grouping the row has three children, so 0 to 1 now covers a and the new group, not a
    // and b.
    MESetSelection(expr->root, kSelRange, 0, 1);
    // The copy is a separate tree that the caller must free, which is why a METree holds it. It
    // keeps the row's kind as its root.
    copy.reset(MECopyRange());
    EXPECT_EQ(WriteFormulaText(copy.get()), "plus[char[a],plus[char[b],char[c]]]");
}

TEST_F(MEExpressionTest, EnteringAString)
{
    struct Row {
        const char* name;
        const char* text;
        int32_t kind;
        int32_t position;
    };
    const Row rows[] = {
        {"unquoted name", "string[\"ab\"]", kSelText, 1},
        {"quoted text", "string[q\"ab\"]", kSelText, 0},
        {"one-letter name", "string[\"a\"]", kSelAfter, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(row.text);
        MEEnterString();
        EXPECT_EQ(expr->kind, row.kind);
        // A one-letter name gets a caret after the node instead of inside its text, so its
        // position column is not compared.
        if (row.kind == kSelText) {
            EXPECT_EQ(expr->start, row.position);
        }
    }
}

TEST(MENumberText, FormatsAndParses)
{
    METestEnvironment env;
    EXPECT_EQ(MEFormatNumber(123), "123");
    EXPECT_EQ(MEFormatNumber(0.1), "0.1");
    // The sign of an infinite value is dropped in the text.
    EXPECT_EQ(MEFormatNumber(-INFINITY), "Infinity");
    EXPECT_EQ(MEFormatNumber(NAN), "NaN");
    int32_t exponent = 0;
    // 123456789 is 1.23456789 times ten to the 8th, and the mantissa text is rounded to eight
    // digits, giving 1.2345679. A value such as 0.5 that needs no split still sets the exponent,
    // here from 8 back to 0.
    EXPECT_EQ(MEFormatNumberSplit(123456789, exponent), "1.2345679");
    EXPECT_EQ(exponent, 8);
    EXPECT_EQ(MEFormatNumberSplit(0.5, exponent), "0.5");
    EXPECT_EQ(exponent, 0);
    EXPECT_EQ(MEFormatNumberSplit(0.00001, exponent), "1");
    EXPECT_EQ(exponent, -5);

    struct Row {
        const char* name;
        const char* text;
        // 0 means the text was read, 1 that it was refused.
        int32_t result;
        double value;
    };
    // Refused rows expect -1, the value set before the call, so a failed parse must leave the
    // output alone. The words Infinity and NaN count only at the start, and text after them is
    // accepted, as in NaNx, while 12a is refused.
    const Row rows[] = {
        {"integer", "42", 0, 42},
        {"leading white space", " \t\n\r7", 0, 7},
        {"fraction", "2.5", 0, 2.5},
        {"negative", "-3", 0, -3},
        {"exponent form is no decimal", "1e5", 1, -1},
        {"trailing text", "12a", 1, -1},
        {"empty", "", 1, -1},
        {"infinity word at the start", "Infinity", 0, INFINITY},
        {"infinity word later", "1Infinity", 1, -1},
        {"NaN word", "NaNx", 0, NAN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double value = -1;
        EXPECT_EQ(MEParseNumber(row.text, value), row.result);
        // NaN is unequal to itself, so EXPECT_EQ could not pass for that row.
        if (std::isnan(row.value)) {
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_EQ(value, row.value);
        }
    }
}

TEST(MENumberText, DecimalCommaInDigits)
{
    METestEnvironment env(U',');
    EXPECT_EQ(MEDecimalSeparator(), ',');
    EXPECT_EQ(MEFormatNumber(2.5), "2,5");
    double value = 0;
    // Returns true on success, the reverse of MEParseNumber, where success is 0.
    EXPECT_TRUE(MEParseDecimal("2,5", value));
    EXPECT_EQ(value, 2.5);
    EXPECT_TRUE(MEContainsDecimalSeparator("0,"));
}

} // namespace
