// Tests of the layout driver: automatic parentheses, levels, positions, line breaking and the
// line table, and the bounds a laid-out formula keeps.
#include "vl_MEFormulaText.h"
#include "vl_MEHitTest.h"
#include "vl_MELayoutTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace me_layout_test;

namespace {

class MELayoutTest : public MELayoutFixture {};

// Where precedence needs parentheses: each rule with a case that gets them and one that
// does not; typed parentheses (id) stay as they are and never double.
TEST_F(MELayoutTest, AutomaticParenthesesFollowPrecedence)
{
    struct Row {
        const char* name;
        const char* text;
        const char* shape;
    };
    const Row rows[] = {
        // Leaves, an id's operand and the operands of big operators never.
        {"characters", "times[char[a],char[b]]", "times(a,b)"},
        {"inside an id", "id[plus[char[a],char[b]]]", "id(plus(a,b))"},
        {"in a sum's body", "sum[plus[char[a],char[b]],char[i],char[n]]", "sum(plus(a,b),i,n)"},
        // Relations, except in lists, commas and stacks.
        {"equation in a sum", "plus[char[a],equal[char[b],char[c]]]", "plus(a,id(equal(b,c)))"},
        {"equation in a comma row", "comma[equal[char[b],char[c]],char[d]]", "comma(equal(b,c),d)"},
        {"inequality in a product", "times[char[a],lessthan[char[b],char[c]]]", "times(a,id(lessthan(b,c)))"},
        // Logical rows always.
        {"and in a list", "list[wedge[char[a],char[b]],char[c]]", "list(id(wedge(a,b)),c)"},
        // Products.
        {"sum as a factor", "times[plus[char[a],char[b]],char[c]]", "times(id(plus(a,b)),c)"},
        {"power as a factor", "times[num[2,\"2\"],power[char[x],num[2,\"2\"]]]", "times(2,power(x,2))"},
        {"function as a factor", "times[num[2,\"2\"],sin[id[char[x]]]]", "times(2,sin(id(x)))"},
        {"negation before the last factor", "times[minus[char[x]],char[y]]", "times(id(minus(x)),y)"},
        {"negation as the last factor", "times[char[y],minus[char[x]]]", "times(y,id(minus(x)))"},
        {"root before the last factor", "times[sqrt[char[x]],char[y]]", "times(sqrt(x),y)"},
        {"slashed fraction as a factor", "times[fract[char[a],char[b]],char[c]]", "times(id(fract(a,b)),c)"},
        // Powers: the base, never the exponent.
        {"sum as a base", "power[plus[char[a],char[b]],num[2,\"2\"]]", "power(id(plus(a,b)),2)"},
        {"fraction as a base", "power[over[char[a],char[b]],num[2,\"2\"]]", "power(id(over(a,b)),2)"},
        {"negation as a base", "power[minus[char[x]],num[2,\"2\"]]", "power(id(minus(x)),2)"},
        {"sum as an exponent", "power[char[x],plus[char[a],char[b]]]", "power(x,plus(a,b))"},
        // Rows of the same kind.
        {"sum in a sum", "plus[char[a],plus[char[b],char[c]]]", "plus(a,id(plus(b,c)))"},
        {"product in a sum", "plus[char[a],times[char[b],char[c]]]", "plus(a,times(b,c))"},
        // A product under a named function.
        {"product with a fraction under sin", "sin[times[over[char[a],char[b]],char[x]]]",
            "sin(id(times(over(a,b),x)))"},
        {"plain product under sin", "sin[times[num[2,\"2\"],char[x]]]", "sin(times(2,x))"},
        // Prefix nodes.
        {"sum under a negation", "minus[plus[char[a],char[b]]]", "minus(id(plus(a,b)))"},
        {"product under a negation", "minus[times[char[a],char[b]]]", "minus(times(a,b))"},
        {"sum under a root", "sqrt[plus[char[a],char[b]]]", "sqrt(plus(a,b))"},
        // Postfix nodes and the slashed forms.
        {"sum before a factorial", "fact[plus[char[a],char[b]]]", "fact(id(plus(a,b)))"},
        {"negation before a factorial", "fact[minus[char[a]]]", "fact(id(minus(a)))"},
        {"sum in a division", "div[plus[char[a],char[b]],char[c]]", "div(id(plus(a,b)),c)"},
        // Otherwise none.
        {"sum in a fraction", "over[plus[char[a],char[b]],char[c]]", "over(plus(a,b),c)"},
        {"typed parentheses stay", "times[id[plus[char[a],char[b]]],char[c]]", "times(id(plus(a,b)),c)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Lay(row.text);
        EXPECT_EQ(MEShape(expr->root), row.shape);
        // A second layout adds nothing.
        MELayoutExpression();
        EXPECT_EQ(MEShape(expr->root), row.shape);
    }
}

// Script levels: exponents, limits, indices and root indices a level smaller, never below 4.
TEST_F(MELayoutTest, LevelsShrinkScriptsDownToTheFourth)
{
    struct Row {
        const char* name;
        const char* text;
        std::vector<int> path;
        int level;
    };
    const Row rows[] = {
        {"base of a power", "power[char[x],num[2,\"2\"]]", {0}, 2},
        {"exponent", "power[char[x],num[2,\"2\"]]", {1}, 3},
        {"exponent of an exponent", "power[char[x],power[char[y],num[2,\"2\"]]]", {1, 1}, 4},
        {"deeper stays at 4", "power[char[x],power[char[y],power[char[z],num[2,\"2\"]]]]", {1, 1, 1}, 4},
        {"sum's body", "sum[char[x],char[i],char[n]]", {0}, 2},
        {"sum's limit", "sum[char[x],char[i],char[n]]", {2}, 3},
        {"index", "indexes[0,1,char[x],char[i]]", {1}, 3},
        {"root's index", "sqrt[char[x],num[3,\"3\"]]", {1}, 3},
        {"exponent of scientific notation", "sn[num[1.5,\"1.5\"],num[3,\"3\"]]", {1}, 3},
        {"fraction parts stay", "over[char[a],char[b]]", {1}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Lay(row.text);
        MENode* n = expr->root;
        for (const int i : row.path)
            n = n->children[i];
        EXPECT_EQ(n->level, row.level);
        EXPECT_EQ(expr->root->level, 2);
    }
    // The exponent of a power laid out on one line is a level smaller; of one that is too
    // wide, not.
    expr->wrapWidth = 5 * kPt;
    Lay("power[char[x],num[2,\"2\"]]");
    EXPECT_EQ(At({1})->level, 2);
}

// The position pass: absolute left and bottom from the offsets, the root's box from layout
// (0, 0), user spaces and nudges added.
TEST_F(MELayoutTest, PositionsFollowTheOffsets)
{
    Lay("plus[char[a],char[b]]");
    const MENode* root = expr->root;
    EXPECT_EQ(root->left, 0);
    EXPECT_EQ(root->bottom, S + S / 4);
    EXPECT_EQ(At({1})->left, W + W + 500 * U);
    EXPECT_EQ(At({1})->bottom, S + S / 4);
    // Spaces widen the box; a nudge moves the node and not its neighbours.
    Load("plus[char[a],char[b]]");
    At({0})->spaceLeft = 2 * kPt;
    At({0})->nudgeY = 3 * kPt;
    MELayoutExpression();
    EXPECT_EQ(At({0})->width, W + 2 * kPt);
    EXPECT_EQ(At({0})->left, 2 * kPt);
    EXPECT_EQ(At({0})->bottom, S + S / 4 + 3 * kPt);
    EXPECT_EQ(At({1})->bottom, S + S / 4);
    EXPECT_EQ(expr->root->width, 3 * W + 500 * U + 2 * kPt);
}

// A long sum breaks at operand edges so that no line is wider than the wrap width; the
// table maps layout points to their line and back; drawing goes through it.
TEST_F(MELayoutTest, LongSumBreaksAtTheWrapWidth)
{
    std::string text = "plus[";
    for (int i = 0; i < 20; ++i)
        text += std::string(i ? "," : "") + "char[" + static_cast<char>('a' + i) + "]";
    text += "]";
    expr->wrapWidth = 100 * kPt;
    Lay(text);
    const MENode* root = expr->root;
    ASSERT_GT(expr->lineCount, 1);
    ASSERT_EQ(static_cast<size_t>(expr->lineCount), expr->lines.size());
    EXPECT_EQ(expr->lines[0].startX, 0);
    const MEFixed height = root->ascent + root->descent;
    for (int32_t i = 0; i < expr->lineCount; ++i) {
        SCOPED_TRACE(i);
        const MEFixed start = expr->lines[i].startX;
        const MEFixed end = i + 1 < expr->lineCount ? expr->lines[i + 1].startX : root->width;
        EXPECT_LE(end - start, expr->wrapWidth);
        EXPECT_EQ(expr->lines[i].verticalOffset, i * height);
        if (i == 0)
            continue;
        // Every line starts at the right edge of an operand.
        bool atEdge = false;
        for (int32_t k = 0; k < root->childCount; ++k)
            atEdge = atEdge || root->children[k]->left + root->children[k]->width == start;
        EXPECT_TRUE(atEdge);
    }
    EXPECT_EQ(MEExpressionHeight(expr), expr->lineCount * height);
    EXPECT_LE(MEExpressionWidth(expr), expr->wrapWidth);
    // The last term is drawn on the last line, left of the wrap width.
    const MENode* last = root->children[19];
    const MEPoint shown = MEMapPointToLine(MEPoint{last->left, last->bottom});
    EXPECT_EQ(shown.y, last->bottom + (expr->lineCount - 1) * height);
    EXPECT_LT(shown.x, expr->wrapWidth);
    const MEPoint back = MEMapPointFromLine(shown);
    EXPECT_EQ(back.x, last->left);
    EXPECT_EQ(back.y, last->bottom);
    Draw();
    const auto t = std::find_if(port.items.begin(), port.items.end(),
        [](const MEMeasuringPort::SItem& item) { return item.kind == MEMeasuringPort::EKind::kChar && item.c == U't'; });
    ASSERT_NE(t, port.items.end());
    EXPECT_EQ(t->h, shown.x >> 16);
    EXPECT_EQ(t->v, (shown.y - last->descent) >> 16);
}

// Breaks that the structure forbids or forces.
TEST_F(MELayoutTest, ForcedBreaksSplitAndStructuresHoldTogether)
{
    // A forced break after a node splits a row that fits.
    Load("plus[char[a],char[b],char[c]]");
    At({1})->forcedBreak = 1;
    MELayoutExpression();
    ASSERT_EQ(expr->lineCount, 2);
    EXPECT_EQ(expr->lines[1].startX, At({1})->left + At({1})->width);
    // Nothing inside a matrix, a root or scripts ever breaks.
    expr->wrapWidth = 20 * kPt;
    for (const char* text : {"matrix[1,6,num[1,\"1\"],num[2,\"2\"],num[3,\"3\"],num[4,\"4\"],num[5,\"5\"],num[6,\"6\"]]",
             "sqrt[plus[char[a],char[b],char[c],char[d],char[e]]]",
             "indexes[0,1,char[x],plus[char[a],char[b],char[c],char[d],char[e]]]"}) {
        SCOPED_TRACE(text);
        Lay(text);
        EXPECT_EQ(expr->lineCount, 1);
        EXPECT_EQ(expr->root->tooWide, 0);
    }
    // A node wider than the wrap width marks itself and its ancestors.
    Lay("times[char[z],id[plus[char[a],char[b],char[c],char[d],char[e]]]]");
    EXPECT_EQ(expr->root->tooWide, 1);
    EXPECT_EQ(At({1})->tooWide, 1);
    EXPECT_EQ(At({1, 0})->tooWide, 1);
    EXPECT_EQ(At({0})->tooWide, 0);
}

// With one line, drawing happens at the layout point itself (plus the origin).
TEST_F(MELayoutTest, OneLineDrawsAtTheLayoutPoint)
{
    MESetDrawingOrigin(10, 20);
    Lay("char[x]");
    Draw();
    ASSERT_EQ(port.items.size(), 1u);
    EXPECT_EQ(port.items[0].h, 10);
    EXPECT_EQ(port.items[0].v, 20 + (S >> 16));
    EXPECT_EQ(MEMapPointToLine(MEPoint{5 * kPt, 7 * kPt}).x, 5 * kPt);
    int32_t top, left, bottom, right;
    FormulaRect(top, left, bottom, right);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right, 10 + (W >> 16));
    EXPECT_EQ(bottom, 20 + ((S + S / 4) >> 16));
    int32_t h = 0, v = 1000;
    MEClampPointToView(h, v);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(v, bottom - 1);
}

// What a stored formula says is bounded before layout: spaces, nudges and sizes; extents
// are cut at the layout's limit; trees of any depth lay out and draw without recursion.
TEST_F(MELayoutTest, BoundsHoldForAnyStoredFormula)
{
    Load("plus[char[a],char[b]]");
    At({0})->spaceLeft = INT32_MAX;
    At({0})->nudgeY = INT32_MIN;
    At({1})->fontSize = INT32_MAX;
    MELayoutExpression();
    EXPECT_EQ(At({0})->spaceLeft, kMEMaxUserSpace);
    EXPECT_EQ(At({0})->nudgeY, -kMEMaxUserSpace);
    EXPECT_EQ(At({1})->fontSize, kMEMaxTextSize * kPt);
    EXPECT_LE(expr->root->width, kMEMaxExtent);

    // A row far wider than the limit is cut there.
    std::string wide = "plus[";
    for (int i = 0; i < 10000; ++i)
        wide += std::string(i ? "," : "") + "num[1234567,\"1234567\"]";
    Lay(wide + "]");
    EXPECT_EQ(expr->root->width, kMEMaxExtent);

    // A nesting as deep as formula text allows, and a typed one much deeper.
    std::string deep;
    for (int i = 0; i < kMEMaxTextDepth - 1; ++i)
        deep += "over[";
    deep += "char[x]";
    for (int i = 0; i < kMEMaxTextDepth - 1; ++i)
        deep += ",char[y]]";
    Lay(deep);
    EXPECT_LE(expr->root->ascent, kMEMaxExtent);
    Draw();
    EXPECT_FALSE(port.items.empty());

    MENode* chain = MENewChar('x');
    for (int i = 0; i < 100000; ++i)
        chain = MENewUnary(kMEMinus, chain);
    MEFreeTree(expr->root);
    chain->indexInParent = -1;
    expr->root = expr->current = chain;
    MELayoutExpression();
    EXPECT_EQ(expr->root->width, kMEMaxExtent);
    Draw();
}

// Layout parameters: the defaults, and the exponent rise following parameters 11 and 12.
TEST_F(MELayoutTest, ParametersChangeTheLayout)
{
    const MELayoutParameters defaults;
    EXPECT_EQ(defaults.p[2], 2000);
    EXPECT_EQ(defaults.p[11], 75);
    EXPECT_EQ(defaults.significantDigits, 8);
    Lay("power[char[x],num[2,\"2\"]]");
    const MEFixed risen = At({1})->dy;
    MEGetLayoutParameters().p[11] = 40;
    Lay("power[char[x],num[2,\"2\"]]");
    // The rise is the smaller of the two shares: now S x 0.4 - 50 VU, and the exponent's
    // bottom stands that far below the base's top, higher than before.
    const MEFixed rise = S * 40 / 100 - U * 100 / 2;
    EXPECT_EQ(At({1})->dy, rise - (S + S / 4));
    EXPECT_LT(At({1})->dy, risen);
}

} // namespace
