// Tests of the element kinds' layout: boxes and offsets in Fixed on the measuring port
// (every character half the size wide, ascent 0.8 and descent 0.2 of the size), one table
// per family of handlers, with the glyphs they draw.
#include "vl_MELayoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace me_layout_test;

namespace {

using EKind = MEMeasuringPort::EKind;

struct SBoxRow {
    const char* name;
    const char* text;
    std::vector<int> path; // the node checked, from the root
    MEFixed width, ascent, descent;
};

class MEHandlersTest : public MELayoutFixture {
protected:
    template <size_t N>
    void CheckBoxes(const SBoxRow (&rows)[N])
    {
        for (const SBoxRow& row : rows) {
            SCOPED_TRACE(row.name);
            Lay(row.text);
            MENode* n = expr->root;
            for (const int k : row.path)
                n = n->children[k];
            EXPECT_EQ(n->width, row.width);
            EXPECT_EQ(n->ascent, row.ascent);
            EXPECT_EQ(n->descent, row.descent);
        }
    }
    // The characters drawn, in order, and whether one was drawn.
    bool Drew(char32_t c) const
    {
        return std::any_of(port.items.begin(), port.items.end(),
            [c](const MEMeasuringPort::SItem& item) { return item.kind == EKind::kChar && item.c == c; });
    }
    const MEMeasuringPort::SItem* First(char32_t c) const
    {
        for (const auto& item : port.items)
            if (item.kind == EKind::kChar && item.c == c)
                return &item;
        return nullptr;
    }
    size_t Lines() const
    {
        return static_cast<size_t>(std::count_if(port.items.begin(), port.items.end(),
            [](const MEMeasuringPort::SItem& item) { return item.kind == EKind::kLine; }));
    }
};

// Atoms: a baseline box S high and S/4 deep, unless accents make it taller or deeper.
TEST_F(MEHandlersTest, Atoms)
{
    const SBoxRow rows[] = {
        {"number", "num[12,\"12\"]", {}, 2 * W, S, S / 4},
        {"prompt", "prompt[]", {}, W, S, S / 4},
        {"character", "char[x]", {}, W, S, S / 4},
        {"name", "string[(**)\"ab\"]", {}, 2 * W, S, S / 4},
        {"one-letter name keeps room for a prime", "string[(**)\"x\"]", {}, 2 * W, S, S / 4},
        {"quoted text", "string[(**)q\"ab\"]", {}, 4 * W, S, S / 4},
        {"empty text shows two quotes", "string[(**)q\"\"]", {}, 2 * W, S, S / 4},
        {"symbol", "char[alpha]", {}, W, S, S / 4},
    };
    CheckBoxes(rows);

    struct AccentRow {
        const char* name;
        char32_t code;
        uint16_t accents;
        MEFixed width, ascent, descent;
    };
    const MEFixed top = (S * 4 / 5) / 2 + 3 * kPt; // the top of a low letter
    const AccentRow accents[] = {
        // Two primes: one prime's width each, the rise at least S.
        {"primes", U'x', 2 << 4, 3 * W, S, S / 4},
        // Three dots are wider than an i: 3 dots less 0.4 em.
        {"three dots over i", U'i', 3 << 2, 3 * W - 400 * U, S + 300 * U, S / 4},
        // A bar below a descender.
        {"bar below g", U'g', 2 << 7, W, S, S / 4 + 300 * U},
        // A bar over a capital rises above it.
        {"bar over T", U'T', 1 << 6, W, S + LW + 200 * U, S / 4},
        // A hat over a low letter stays within S.
        {"hat over x", U'x', 2, W, std::max(S, top + 100 * U / 2 + 200 * U + LW), S / 4},
    };
    for (const AccentRow& row : accents) {
        SCOPED_TRACE(row.name);
        Load("char[x]");
        expr->root->code = static_cast<uint16_t>(row.code);
        expr->root->accents = row.accents;
        MELayoutExpression();
        EXPECT_EQ(expr->root->width, row.width);
        EXPECT_EQ(expr->root->ascent, row.ascent);
        EXPECT_EQ(expr->root->descent, row.descent);
    }
    // The i under three dots is centred: shifted right by half the difference.
    Load("char[i]");
    expr->root->accents = 3 << 2;
    MELayoutExpression();
    Draw();
    ASSERT_NE(First(U'i'), nullptr);
    EXPECT_EQ(First(U'i')->h, ((3 * W - 400 * U - W) / 2) >> 16);
    EXPECT_EQ(std::count_if(port.items.begin(), port.items.end(),
                  [](const MEMeasuringPort::SItem& item) { return item.c == U'\u02D9'; }),
        3);
}

TEST_F(MEHandlersTest, AtomsDraw)
{
    // A prompt shows a coloured "?" as an operand, and nothing inside a function's
    // parentheses.
    Lay("plus[char[a],prompt[]]");
    Draw();
    ASSERT_NE(First(U'?'), nullptr);
    EXPECT_EQ(First(U'?')->colour, (MERGB{255 * 257, 102 * 257, 102 * 257}));
    Lay("sin[id[prompt[]]]");
    Draw();
    EXPECT_FALSE(Drew(U'?'));
    // Names in the client's colour, quoted texts between quotes, an empty text as two quotes.
    Lay("string[(**)q\"ab\"]");
    Draw();
    EXPECT_EQ(port.ShownText(), "\"ab\"");
    Lay("string[(**)q\"\"]");
    Draw();
    EXPECT_EQ(port.ShownText(), "\"\"");
    // A number ends in the ellipsis when it is marked.
    Load("num[12,\"12\"]");
    expr->root->number->ellipsis = 1;
    MELayoutExpression();
    EXPECT_EQ(expr->root->width, 3 * W);
    Draw();
    EXPECT_EQ(port.ShownText(), "12\u2026");
    EXPECT_EQ(First(U'\u2026')->h, (2 * W) >> 16);
}

// Rows: the operands with the row's gaps; signs take back the plus; the centred dot of a
// product where juxtaposition would mislead.
TEST_F(MEHandlersTest, InfixRows)
{
    const MEFixed gap = 250 * U;
    const SBoxRow rows[] = {
        {"product juxtaposed", "times[num[2,\"2\"],char[x]]", {}, 2 * W + 59 * U, S, S / 4},
        {"product of numbers has a dot", "times[num[2,\"2\"],num[3,\"3\"]]", {}, 3 * W + 59 * U, S, S / 4},
        {"name before parentheses has a dot", "times[string[(**)\"ab\"],id[char[c]]]", {},
            2 * W + 59 * U + W + (W + 2 * W + 476 * U), S, S / 4},
        {"sum", "plus[char[a],char[b]]", {}, 3 * W + 2 * gap, S, S / 4},
        {"difference shows no plus", "plus[char[a],minus[char[b]]]", {}, W + gap + (W + gap + W), S, S / 4},
        {"equation at the root", "equal[char[a],char[b]]", {}, 3 * W + 2 * 500 * U, S, S / 4},
        {"equation in a comma row", "comma[equal[char[a],char[b]],char[c]]", {0}, 3 * W + 2 * 333 * U, S, S / 4},
        {"comma has space after its glyph only", "comma[char[a],char[b]]", {}, 3 * W + gap, S, S / 4},
        {"list", "list[char[a],char[b]]", {}, 2 * W + (2000 + 500) * U, S, S / 4},
        {"parallel", "parallel[char[a],char[b]]", {}, 4 * W + 2 * gap, S, S / 4},
    };
    CheckBoxes(rows);

    // Operand offsets.
    Lay("times[num[2,\"2\"],char[x]]");
    EXPECT_EQ(At({1})->dx, W + 59 * U);
    Lay("plus[char[a],minus[char[b]]]");
    EXPECT_EQ(At({1})->dx, W + gap);
    Draw();
    EXPECT_FALSE(Drew(U'+'));
    ASSERT_NE(First(U'\u2212'), nullptr);
    EXPECT_EQ(First(U'\u2212')->h, (W + gap) >> 16);

    // The signs of relations, arrows and set operators as they show.
    const struct {
        const char* text;
        const char* shown;
    } signs[] = {
        {"leq[char[a],char[b]]", "a\u2264b"},
        {"notequal[char[a],char[b]]", "a\u2260b"},
        {"gg[char[a],char[b]]", "a\u226Bb"},
        {"rightarrow[char[a],char[b]]", "a\u2192b"},
        {"in[char[a],char[b]]", "a\u2208b"},
        {"cap[char[a],char[b]]", "a\u2229b"},
        {"cdot[char[a],char[b]]", "a.b"},
    };
    for (const auto& sign : signs) {
        SCOPED_TRACE(sign.text);
        Lay(sign.text);
        Draw();
        EXPECT_EQ(port.ShownText(), sign.shown);
    }

    // Below 9 points the product's gap is 77 HU.
    MESetExpressionSizes(expr, 11, 8, 7, 5);
    Lay("times[num[2,\"2\"],char[x]]");
    EXPECT_EQ(expr->root->width, 8 * kPt + 77 * ((8 * kPt) / 1000));
    MESetExpressionSizes(expr, 24, 18, 12, 9);

    // A list with tops aligned is an axis box, centred on its tallest item.
    Load("list[over[char[a],char[b]],char[c]]");
    expr->root->rowAlign = 1;
    MELayoutExpression();
    const MEFixed tallest = At({0})->ascent + At({0})->descent;
    EXPECT_EQ(expr->root->onBaseline, 0);
    EXPECT_EQ(expr->root->ascent, tallest / 2);
    EXPECT_EQ(At({1})->dy, (S + S / 4) - tallest);
    EXPECT_EQ(At({0})->dy, 0);
}

TEST_F(MEHandlersTest, PrefixAndPostfixGlyphs)
{
    const SBoxRow rows[] = {
        // A sign outside a sum is followed by p9.
        {"negation", "minus[char[x]]", {}, W + 150 * U + W, S, S / 4},
        {"factorial", "fact[char[n]]", {}, 2 * W, S, S / 4},
        {"for all", "forall[char[x]]", {}, 2 * W, S, S / 4},
        {"divergence puts nabla first", "diver[char[x]]", {}, 3 * W, S, S / 4},
        // The star is raised by 3S/16 and never lower than the operand.
        {"asterisk", "ast[char[x]]", {}, 2 * W, S + 3 * S / 16, S / 4},
        {"dagger at the next size", "dagger[char[x]]", {}, W + W3, S + 3 * S3 / 16, S / 4},
    };
    CheckBoxes(rows);
    Lay("fact[char[n]]");
    Draw();
    ASSERT_NE(First(U'!'), nullptr);
    EXPECT_EQ(First(U'!')->h, W >> 16);
    Lay("diver[char[x]]");
    Draw();
    EXPECT_EQ(port.ShownText(), "\u2207\u2022x");
}

// Fractions, powers, scientific notation, applications and stacks.
TEST_F(MEHandlersTest, FractionsAndPowers)
{
    const MEFixed atom = S + S / 4;
    const MEFixed half = atom + 100 * U + LW / 2;
    const SBoxRow rows[] = {
        // Stacked: 166 HU wider than the wider part, the bar on the axis.
        {"stacked fraction", "over[char[a],char[b]]", {}, W + 166 * U, half, half},
        // In an exponent a fraction of two leaves is slashed, on one line at level 3.
        {"slashed exponent", "power[char[x],over[char[a],char[b]]]", {1}, 3 * W3 + 222 * U3, S3, S3 / 4},
        {"slashed under a minus", "power[char[x],minus[over[char[a],char[b]]]]", {1, 0}, 3 * W3 + 222 * U3, S3, S3 / 4},
    };
    CheckBoxes(rows);
    Lay("over[char[a],char[b]]");
    EXPECT_EQ(expr->root->onBaseline, 0);
    EXPECT_EQ(At({0})->dx, 83 * U);
    EXPECT_EQ(At({0})->dy, -(2 * 100 * U + atom + LW));
    Draw();
    ASSERT_EQ(Lines(), 1u);
    // The bar runs from 83 HU, 266 HU shorter than the box.
    const auto bar = std::find_if(port.items.begin(), port.items.end(),
        [](const MEMeasuringPort::SItem& item) { return item.kind == EKind::kLine; });
    EXPECT_EQ(bar->h, (83 * U) >> 16);
    EXPECT_EQ(bar->h2 - bar->h, (W + 166 * U - 266 * U) >> 16);

    // In a row of baseline boxes a fraction is raised by the axis height.
    Lay("plus[over[char[a],char[b]],char[c]]");
    EXPECT_EQ(At({1})->dy, S / 4 - (half - kAxis));
    EXPECT_EQ(At({0})->dy, 0);
    EXPECT_EQ(kAxis, (S * 268) >> 10);
    EXPECT_EQ((12 * kPt * 268) >> 10, 205824); // 3.14 points at 12 points

    // x squared: the exponent rises by the smaller share of the base's ascent and of its
    // own extent.
    Lay("power[char[x],num[2,\"2\"]]");
    const MEFixed extent2 = S3 + S3 / 4;
    const MEFixed r = std::min(S * 75 / 100 - 100 * U / 2, extent2 * 85 / 100);
    EXPECT_EQ(At({1})->dx, W);
    EXPECT_EQ(At({1})->dy, r - atom);
    EXPECT_EQ(expr->root->width, W + W3);
    EXPECT_EQ(expr->root->ascent, S + extent2 - r);
    EXPECT_EQ(expr->root->descent, S / 4);

    // sin squared: the 2 goes between the word and the argument.
    Lay("power[sin[id[char[x]]],num[2,\"2\"]]");
    const MEFixed word = 3 * W, k = 118 * U;
    EXPECT_EQ(At({1})->dx, word + k);
    EXPECT_EQ(At({0, 0})->dx, word + 100 * U + k + W3);
    EXPECT_EQ(At({1})->dy, -S / 4 - At({0})->descent);
    EXPECT_EQ(expr->root->width, At({0})->width);

    // The exponent of x with one lower index starts above the index.
    Lay("power[indexes[0,1,char[x],char[i]],num[2,\"2\"]]");
    EXPECT_EQ(At({1})->dx, At({0})->width - At({0, 1})->width);

    // Too wide for one line: the fraction becomes the row a / b.
    expr->wrapWidth = 5 * kPt;
    Lay("over[char[a],char[b]]");
    EXPECT_EQ(expr->root->width, 3 * W + 2 * 250 * U);
    EXPECT_EQ(expr->root->onBaseline, 1);
    expr->wrapWidth = 10000 * kPt;

    // Scientific notation: 1.5 x 10 with the exponent raised by S/2; with a variant 1.5E3.
    Lay("sn[num[1.5,\"1.5\"],num[3,\"3\"]]");
    const MEFixed p = W + 2 * W + 59 * U + 3 * W;
    EXPECT_EQ(At({1})->dx, p);
    EXPECT_EQ(At({1})->dy, -S / 2 - S / 4);
    EXPECT_EQ(expr->root->width, p + W3);
    Draw();
    EXPECT_EQ(port.ShownText(), "1.5\u00D710" "3");
    Load("sn[num[1.5,\"1.5\"],num[3,\"3\"]]");
    expr->root->variant = 1;
    MELayoutExpression();
    EXPECT_EQ(At({1})->dx, 3 * W + W + 200 * U);
    EXPECT_EQ(At({1})->dy, 0);

    // An application f(x) with its parentheses.
    Lay("function[char[f],char[x]]");
    EXPECT_EQ(expr->root->width, 4 * W);
    EXPECT_EQ(At({1})->dx, 2 * W);
    Draw();
    EXPECT_EQ(port.ShownText(), "f(x)");
    // A commutator [a, b].
    Lay("cmut[char[a],char[b]]");
    EXPECT_EQ(expr->root->width, 5 * W);
}

// Stacked rows aligned after their equals gaps, or at a marked node.
TEST_F(MEHandlersTest, AtopAlignsRows)
{
    Load("atop[equal[char[a],char[b]],equal[plus[char[a],char[b]],char[c]]]");
    expr->root->columnAlign = 4;
    MELayoutExpression();
    const MEFixed equals = 500 * U;
    const MEFixed right0 = W + equals, right1 = 3 * W + 2 * 250 * U + equals;
    EXPECT_EQ(At({0})->dx, right1 - right0);
    EXPECT_EQ(At({1})->dx, 0);
    EXPECT_EQ(expr->root->onBaseline, 0);
    const MEFixed height = 2 * (S + S / 4) + 500 * U;
    EXPECT_EQ(expr->root->ascent, height / 2);
    EXPECT_EQ(At({1})->dy, 0);
    EXPECT_EQ(At({0})->dy, -(S + S / 4 + 500 * U));
    // A mark at the left edge of the second row's c overrides.
    Load("atop[equal[char[a],char[b]],equal[plus[char[a],char[b]],char[c]]]");
    expr->root->columnAlign = 4;
    At({1, 1})->alignMark = 2;
    MELayoutExpression();
    EXPECT_EQ(At({1})->dx, 0);
    EXPECT_EQ(At({0})->dx, At({1, 1})->dx - right0);
}

// Scripts: indices drop by their extent less the script shift; chemical scripts at the
// corners; tensor indices in a run.
TEST_F(MEHandlersTest, Scripts)
{
    const MEFixed atom = S + S / 4, script = S3 + S3 / 4;
    // The shift is computed at the scripts' size.
    const auto shift = [](MEFixed base, MEFixed extent) {
        return std::min(base * 50 / 100 - 100 * U3 / 2, extent * 75 / 100);
    };
    Lay("indexes[0,1,char[x],char[i]]");
    const MEFixed drop = script - shift(atom, script);
    EXPECT_EQ(At({0})->dy, -drop);
    EXPECT_EQ(At({1})->dx, W + 38 * U);
    EXPECT_EQ(At({1})->dy, 0);
    EXPECT_EQ(expr->root->width, W + 38 * U + W3);
    EXPECT_EQ(expr->root->descent, drop + S / 4);
    EXPECT_EQ(expr->root->ascent, S);

    Lay("indexes[1,0,char[x],char[n]]");
    const MEFixed o = shift(S, script);
    EXPECT_EQ(At({0})->dy, 0);
    EXPECT_EQ(expr->root->descent, S / 4);
    EXPECT_EQ(At({1})->dy, S3 / 4 - (atom + S3 / 4 - o));
    EXPECT_EQ(expr->root->ascent, S + script - o);

    // Only the lower-left script: the base moves right by its width.
    Lay("chem[0,0,1,0,char[H],num[2,\"2\"]]");
    EXPECT_EQ(At({0})->dx, W3);
    EXPECT_EQ(At({1})->dx, 0);
    EXPECT_EQ(expr->root->width, W3 + W);

    // Down, up, down: left to right, no gaps.
    Lay("tensor[2,char[T],char[i],char[j],char[k]]");
    EXPECT_EQ(At({1})->dx, W);
    EXPECT_EQ(At({2})->dx, W + W3);
    EXPECT_EQ(At({3})->dx, W + 2 * W3);
    EXPECT_LT(At({2})->dy, At({1})->dy);
    EXPECT_EQ(At({1})->dy, At({3})->dy);
    EXPECT_EQ(expr->root->width, W + 3 * W3);
}

// The matrix grid with its brackets.
TEST_F(MEHandlersTest, Matrix)
{
    const MEFixed atom = S + S / 4;
    Lay("matrix[2,2,num[1,\"1\"],num[0,\"0\"],num[0,\"0\"],num[1,\"1\"]]");
    EXPECT_EQ(expr->root->width, 2 * (W + 400 * U) + 400 * U);
    const MEFixed total = 2 * (atom + 400 * U) + 400 * U;
    EXPECT_EQ(expr->root->ascent, total / 2);
    EXPECT_EQ(expr->root->descent, total - total / 2);
    EXPECT_EQ(expr->root->onBaseline, 0);
    EXPECT_EQ(At({0})->dx, 400 * U + LW);
    EXPECT_EQ(At({1})->dx, 400 * U + LW + W + 400 * U);
    EXPECT_EQ(At({2})->dy, -200 * U);
    EXPECT_EQ(At({0})->dy, -200 * U - (atom + 400 * U));
    Draw();
    EXPECT_EQ(Lines(), 6u);
    // The left bracket's arm is 0.4 em long.
    const auto arm = std::find_if(port.items.begin(), port.items.end(),
        [](const MEMeasuringPort::SItem& item) { return item.kind == EKind::kLine; });
    // (drawn in whole pixels: a move left by a fraction reaches the next pixel)
    EXPECT_EQ(arm->h - arm->h2, -((-400 * U) >> 16));

    // Equal widths: every column as wide as the widest cell anywhere.
    Load("matrix[1,2,num[1,\"1\"],num[1234,\"1234\"]]");
    expr->root->equalWidths = 1;
    MELayoutExpression();
    // (the narrow cell is centred in its column)
    EXPECT_EQ(At({1})->dx - (At({0})->dx - 3 * W / 2), 4 * W + 400 * U);
    // Tops aligned in a row of a fraction and a digit.
    Load("matrix[1,2,over[char[a],char[b]],num[1,\"1\"]]");
    expr->root->rowAlign = 1;
    MELayoutExpression();
    EXPECT_EQ(At({0})->dy + -(At({0})->ascent + At({0})->descent), At({1})->dy - atom);
    // A variant keeps the space but draws no brackets.
    Load("matrix[1,1,num[1,\"1\"]]");
    expr->root->variant = 1;
    MELayoutExpression();
    EXPECT_EQ(expr->root->width, W + 800 * U);
    Draw();
    EXPECT_EQ(Lines(), 0u);
}

// Fences grow with their content: single glyphs around a letter, stacked pieces around a
// fraction, lines for square brackets.
TEST_F(MEHandlersTest, Fences)
{
    const SBoxRow rows[] = {
        {"parentheses of a letter", "id[char[x]]", {}, 3 * W + 476 * U, S, S / 4},
        {"left parenthesis alone is narrower by one", "lparen[char[x]]", {}, 2 * W + 476 * U, S, S / 4},
        {"nested parentheses keep the inner size", "id[id[char[x]]]", {}, 5 * W + 2 * 476 * U, S, S / 4},
    };
    CheckBoxes(rows);
    Lay("id[char[x]]");
    EXPECT_EQ(At({0})->dx, 238 * U + 25 * U + W);
    Draw();
    EXPECT_EQ(port.ShownText(), "(x)");
    EXPECT_EQ(First(U'(')->h, (167 * U) >> 16);

    // Around a fraction the parentheses are stacked from pieces, symmetric about the axis.
    Lay("id[over[char[a],char[b]]]");
    EXPECT_EQ(expr->root->ascent - kAxis, expr->root->descent + kAxis);
    Draw();
    EXPECT_TRUE(Drew(U'\u239B'));
    EXPECT_TRUE(Drew(U'\u239D'));
    EXPECT_TRUE(Drew(U'\u239E'));
    EXPECT_TRUE(Drew(U'\u23A0'));
    EXPECT_FALSE(Drew(U'('));
    // Square brackets are lines with 0.4 em arms.
    Load("id[over[char[a],char[b]]]");
    expr->root->variant = 1;
    MELayoutExpression();
    Draw();
    EXPECT_EQ(Lines(), 7u); // six for the brackets, the fraction bar
    // A binomial is an axis box centred between its operands.
    Lay("choice[char[n],char[k]]");
    EXPECT_EQ(expr->root->onBaseline, 0);
    EXPECT_EQ(expr->root->ascent, (2 * (S + S / 4) + 100 * U) / 2);
    EXPECT_EQ(expr->root->ascent, expr->root->descent);
    EXPECT_EQ(At({0})->dy, -(S + S / 4) - 100 * U);

    // Bars and the overline.
    Lay("abs[char[x]]");
    EXPECT_EQ(expr->root->width, W + 2 * (LW + 200 * U));
    Draw();
    EXPECT_EQ(Lines(), 2u);
    Lay("norm[char[x]]");
    Draw();
    EXPECT_EQ(Lines(), 4u);
    Lay("overline[char[x]]");
    EXPECT_EQ(expr->root->ascent, S + LW + 200 * U);
    Lay("floor[char[x]]");
    Draw();
    EXPECT_EQ(Lines(), 4u);
    // Horizontal braces take their room but show nothing.
    Lay("upbrace[char[x]]");
    EXPECT_EQ(expr->root->descent, W + S / 4);
    Draw();
    EXPECT_EQ(port.ShownText(), "x");
}

// Functions, roots, big operators and derivatives.
TEST_F(MEHandlersTest, FunctionsAndOperators)
{
    // "sin" of x: the word starts 118 HU in, the argument after 100 HU more.
    Lay("sin[id[char[x]]]");
    EXPECT_EQ(At({0})->dx, 3 * W + 100 * U + 118 * U);
    Draw();
    const MEMeasuringPort::SItem* word = nullptr;
    for (const auto& item : port.items)
        if (item.kind == EKind::kText && item.text == "sin")
            word = &item;
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->h, (118 * U) >> 16);
    EXPECT_EQ(word->colour, (MERGB{0, 0, 178 * 257}));
    // Below 9 points the gap before the word is 154 HU.
    MESetExpressionSizes(expr, 11, 8, 7, 5);
    Lay("sin[id[char[x]]]");
    const MEFixed u8 = (8 * kPt) / 1000;
    EXPECT_EQ(At({0})->dx, 3 * 4 * kPt + 100 * u8 + 154 * u8);
    MESetExpressionSizes(expr, 24, 18, 12, 9);

    // A registered function by its shown name; an unknown one by its stored name, in green.
    Lay("customfxn\"mean\"[id[string[(**)\"h\"]]]");
    Draw();
    EXPECT_NE(port.ShownText().find("mean"), std::string::npos);
    Lay("customfxn\"wobble\"[id[prompt[]]]");
    Draw();
    EXPECT_EQ(port.ShownText(), "wobble()");
    const auto name = std::find_if(port.items.begin(), port.items.end(),
        [](const MEMeasuringPort::SItem& item) { return item.text == "wobble"; });
    ASSERT_NE(name, port.items.end());
    EXPECT_EQ(name->colour, (MERGB{0, 65535, 0}));

    // A root with an index is wider by the index width less 300 U.
    Lay("sqrt[char[x]]");
    const MEFixed plain = expr->root->width;
    EXPECT_EQ(plain, 600 * U + 100 * U + W);
    Draw();
    EXPECT_EQ(Lines(), 4u);
    Lay("sqrt[char[x],num[3,\"3\"]]");
    EXPECT_EQ(expr->root->width - plain, W3 - 300 * U);

    // A sum with both limits: a column as wide as the widest of glyph and limits, all centred.
    const MEFixed glyph = 12 * kPt; // at 24 points
    Lay("sum[char[x],char[i],char[n]]");
    EXPECT_EQ(At({1})->dx, (glyph - W3) / 2);
    EXPECT_EQ(At({2})->dx, (glyph - W3) / 2);
    EXPECT_EQ(At({0})->dx, glyph + 100 * U);
    EXPECT_LT(At({2})->dy, At({1})->dy);
    Lay("sum[char[x],plus[char[i],num[1,\"1\"],num[2,\"2\"]],char[n]]");
    const MEFixed wide = At({1})->width;
    EXPECT_GT(wide, glyph);
    EXPECT_EQ(expr->root->glyphOffset, (wide - glyph) / 2);
    EXPECT_EQ(At({2})->dx, (wide - W3) / 2);
    Draw();
    ASSERT_NE(First(U'\u2211'), nullptr);
    EXPECT_EQ(First(U'\u2211')->size, 24);
    // An integral with a variant puts its limits at its right.
    Load("int[char[x],num[0,\"0\"],num[1,\"1\"]]");
    expr->root->variant = 1;
    MELayoutExpression();
    EXPECT_EQ(At({1})->dx, glyph + 100 * U);
    EXPECT_EQ(At({2})->dx, glyph + 100 * U);
    EXPECT_EQ(At({0})->dx, glyph + 100 * U + W3 + 150 * U);
    // A contour integral has a small circle on it.
    Lay("oint[char[x]]");
    Draw();
    EXPECT_TRUE(Drew(U'\u222B'));
    EXPECT_TRUE(Drew(U'o'));

    // log with a base, lim with its limit under the word.
    Lay("log[char[x],num[2,\"2\"]]");
    EXPECT_EQ(At({1})->dx, 3 * W + 100 * U);
    EXPECT_EQ(At({0})->dx, 3 * W + 100 * U + W3);
    Lay("lim[char[x],rightarrow[char[n],char[infty]]]");
    EXPECT_GT(At({1})->dy, 0 - At({1})->ascent - At({1})->descent);
    EXPECT_EQ(At({1})->dx, (std::max(At({1})->width, 3 * W + 100 * U) - At({1})->width) / 2);
    // A total derivative d/dx: the bar under the glyph, the variable below.
    Lay("optotal[char[x]]");
    EXPECT_EQ(expr->root->onBaseline, 0);
    EXPECT_EQ(At({0})->dx, W + 62 * U);
    Draw();
    EXPECT_EQ(Lines(), 1u);
    EXPECT_EQ(std::count_if(port.items.begin(), port.items.end(),
                  [](const MEMeasuringPort::SItem& item) { return item.c == U'd'; }),
        2);
}

// Conditionals: "if" with its cases stacked behind a brace, "switch" as a table.
TEST_F(MEHandlersTest, Conditionals)
{
    Lay("if[id[char[c]],char[a],char[b]]");
    const MEFixed e = 2 * (S + S / 4);
    EXPECT_EQ(expr->root->ascent, e / 2 + kAxis);
    EXPECT_EQ(expr->root->descent, e / 2 - kAxis);
    EXPECT_EQ(At({2})->dy, 0);
    EXPECT_EQ(At({1})->dy, -(S + S / 4));
    const MEFixed g = 200 * U, j = W + 309 * U - 200 * U;
    EXPECT_EQ(At({0})->dx, g + 2 * W);
    EXPECT_EQ(At({1})->dx, g + 2 * W + g + At({0})->width + j);
    Draw();
    EXPECT_TRUE(Drew(U'\u23A7'));
    EXPECT_TRUE(Drew(U'\u23A8'));
    EXPECT_TRUE(Drew(U'\u23A9'));
    // A tall head raises the case column so that it ends no lower than the head.
    Lay("if[id[over[over[char[a],char[b]],over[char[c],char[d]]]],char[a],char[b]]");
    const MEFixed k = At({0})->descent - e / 2;
    ASSERT_GT(k, 0);
    EXPECT_EQ(At({2})->dy, -k);

    // A switch of one pair: the condition, " : ", the value; then "else", " : ", the default.
    Lay("switch[id[char[x]],char[c],char[v],char[d]]");
    Draw();
    EXPECT_EQ(port.ShownText().find("switch"), 0u);
    std::string text = port.ShownText();
    EXPECT_EQ(std::count(text.begin(), text.end(), ':'), 2);
    EXPECT_NE(text.find("else"), std::string::npos);
    const MEFixed narrow = expr->root->width;
    // A long "else" widens the left column.
    env.client.keywords["else"] = "otherwise";
    Lay("switch[id[char[x]],char[c],char[v],char[d]]");
    EXPECT_EQ(expr->root->width - narrow, (9 - 4) * W);
    EXPECT_EQ(At({3})->dx - At({1})->dx, 9 * W + 3 * W);
}

// Every kind of the table lays out and draws with prompts as its operands.
TEST_F(MEHandlersTest, EveryKindLaysOutAndDraws)
{
    for (int32_t kind = kMEFirstKind; kind <= kMELastKind; ++kind) {
        const MEOperator& row = MEOperatorOf(kind);
        SCOPED_TRACE(row.name);
        const int32_t arity = row.arity == kMEAnyArity ? 3 : row.arity;
        MENode* node = MENewNode(kind, arity);
        for (int32_t i = 0; i < arity; ++i)
            node->children[i] = MENewPromptAt(node, i);
        if (kind == kMENum)
            node->number = MENewNumberRecord();
        if (kind == kMEMatrix) {
            node->code = 1;
            node->columns = 3;
        }
        if (kind == kMEIndexes)
            node->columns = 2;
        if (kind == kMEChar || kind == kMEDummy)
            node->code = 'x';
        MEFreeTree(expr->root);
        node->indexInParent = -1;
        expr->root = expr->current = node;
        MELayoutExpression();
        EXPECT_GE(expr->root->width, 0);
        EXPECT_GE(expr->root->ascent + expr->root->descent, 0);
        Draw();
    }
}

} // namespace
