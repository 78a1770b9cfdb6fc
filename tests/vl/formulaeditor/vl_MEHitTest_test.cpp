// Tests of the selection's boxes, the highlight and the caret line, and of hit testing:
// clicks, drags and operand moves, through the line table when the formula is wrapped.
#include "vl_MEEditing.h"
#include "vl_MEHitTest.h"
#include "vl_MELayoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace me_layout_test;

namespace {

using EKind = MEMeasuringPort::EKind;

class MEHitTestTest : public MELayoutFixture {
protected:
    // A point in the middle height of the node's box, at x.
    MEPoint AtX(const MENode* n, MEFixed x) const
    {
        const MEBox box = MEGetNodeBox(n);
        return MEPoint{x, box.top + (box.bottom - box.top) / 2};
    }
    size_t Highlights() const
    {
        return static_cast<size_t>(std::count_if(port.items.begin(), port.items.end(),
            [](const MEMeasuringPort::SItem& item) { return item.kind == EKind::kHighlight; }));
    }
};

TEST_F(MEHitTestTest, SelectionBoxes)
{
    Lay("plus[char[a],char[b],char[c]]");
    const MENode* root = expr->root;
    // A node's box: its extent without the user spaces.
    MEBox box = MEGetNodeBox(root);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, root->width);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.bottom, S + S / 4);
    // A range of operands spans them; the operator sign the gap between them.
    MEBox other;
    MESetSelection(expr->root, kSelRange, 1, 2);
    MEGetSelectionBox(box, other);
    EXPECT_EQ(box.left, At({1})->left);
    EXPECT_EQ(box.right, root->width);
    EXPECT_TRUE(other.IsEmpty());
    MESetSelection(expr->root, kSelOperator, 0, 0);
    MEGetSelectionBox(box, other);
    EXPECT_EQ(box.left, W);
    EXPECT_EQ(box.right, At({1})->left);
    EXPECT_TRUE(MEHasHighlight());
    // A caret after a node stands 1 point inside its right edge.
    MESetCaret(At({1}), kSelAfter);
    MEFixed x = 0, bottom = 0, top = 0;
    ASSERT_TRUE(MEGetCaretPosition(x, bottom, top));
    EXPECT_EQ(x, At({1})->left + W - kPt);
    EXPECT_EQ(bottom, S + S / 4 - kPt);
    EXPECT_FALSE(MEHasHighlight());

    // A text range inside a quoted string starts after the opening quote.
    Lay("string[(**)q\"abcd\"]");
    MESetSelection(expr->root, kSelText, 1, 3);
    MEGetSelectionBox(box, other);
    EXPECT_EQ(box.left, W + W);
    EXPECT_EQ(box.right, W + 3 * W);

    // sin squared selected: the exponent's box comes with it.
    Lay("power[sin[id[char[x]]],num[2,\"2\"]]");
    MESetCaret(At({0}), kSelNode);
    MEGetSelectionBox(box, other);
    EXPECT_EQ(other.left, At({1})->left);
    EXPECT_GE(other.top, box.top);
}

// The highlight: one rectangle on one line, three bands across three lines.
TEST_F(MEHitTestTest, HighlightThroughTheLineTable)
{
    Lay("plus[char[a],char[b],char[c]]");
    MESetSelection(expr->root, kSelRange, 0, 1);
    port.items.clear();
    MEDrawSelection();
    EXPECT_EQ(Highlights(), 1u);
    // Not while the formula waits for its layout.
    MEBeginLayout(expr->root);
    port.items.clear();
    MEDrawSelection();
    EXPECT_EQ(Highlights(), 0u);

    std::string text = "plus[";
    for (int i = 0; i < 12; ++i)
        text += std::string(i ? "," : "") + "char[" + static_cast<char>('a' + i) + "]";
    expr->wrapWidth = 60 * kPt;
    Lay(text + "]");
    ASSERT_GE(expr->lineCount, 3);
    MEBox box = MEGetNodeBox(expr->root);
    box.right = expr->lines[2].startX + kPt;
    port.items.clear();
    MEHiliteBox(box);
    ASSERT_EQ(Highlights(), 3u);
    // The middle band spans a whole line.
    const auto& middle = port.items[1];
    EXPECT_EQ(middle.h, 0);
    EXPECT_EQ(middle.v, expr->lines[1].verticalOffset >> 16);
    EXPECT_EQ(middle.h2, expr->widestLine >> 16);
}

// Clicks put the caret before or after the node under the point, or into its text.
TEST_F(MEHitTestTest, ClicksSetTheCaret)
{
    Lay("num[123,\"123\"]");
    // Between the 1 and the 2.
    MEClickAt(AtX(expr->root, W + kPt / 2));
    EXPECT_EQ(expr->kind, kSelDigits);
    EXPECT_EQ(expr->start, 1);
    EXPECT_EQ(expr->end, 1);
    // Just right of the last digit: after the number.
    MEClickAt(AtX(expr->root, 3 * W - kPt));
    EXPECT_EQ(expr->kind, kSelAfter);
    // The end of a quoted string keeps the caret inside, at its end.
    Lay("string[(**)q\"ab\"]");
    MEClickAt(AtX(expr->root, 3 * W + kPt));
    EXPECT_EQ(expr->kind, kSelText);
    EXPECT_EQ(expr->start, 2);
    // A prompt is selected whole.
    Lay("plus[char[a],prompt[]]");
    MEClickAt(AtX(At({1}), At({1})->left + kPt));
    EXPECT_EQ(expr->current, At({1}));
    EXPECT_EQ(expr->kind, kSelNode);
    // Left of a character's middle: before it; right: after it.
    Lay("plus[char[a],char[b]]");
    MEClickAt(AtX(At({1}), At({1})->left + kPt));
    EXPECT_EQ(expr->current, At({1}));
    EXPECT_EQ(expr->kind, kSelBefore);
    MEClickAt(AtX(At({1}), At({1})->left + W - kPt));
    EXPECT_EQ(expr->kind, kSelAfter);
    // In the gap of a row: the nearer operand.
    MEClickAt(AtX(At({0}), W + kPt));
    EXPECT_EQ(expr->current, At({0}));
    // A registered function's name is selected by a click on it.
    Lay("customfxn\"mean\"[id[char[x]]]");
    MEClickAt(AtX(expr->root, 10 * kPt));
    EXPECT_EQ(expr->kind, kSelOperator);
}

// Drags select the smallest structure holding both ends.
TEST_F(MEHitTestTest, DragsSelectStructures)
{
    Lay("plus[char[a],char[b],char[c]]");
    const auto drag = [this](MEPoint from, MEPoint to) {
        MEClickAt(from);
        return MEDragTo(to, true);
    };
    // From the first to the last operand: the whole row.
    EXPECT_EQ(drag(AtX(At({0}), kPt), AtX(At({2}), At({2})->left + kPt)), kSelNode);
    EXPECT_EQ(expr->current, expr->root);
    // From a to b: the range 0 .. 1.
    EXPECT_EQ(drag(AtX(At({0}), kPt), AtX(At({1}), At({1})->left + kPt)), kSelRange);
    EXPECT_EQ(expr->start, 0);
    EXPECT_EQ(expr->end, 1);
    // Within the gap around "+": the sign.
    const MEFixed gapStart = W, gapEnd = At({1})->left;
    EXPECT_EQ(drag(AtX(At({0}), gapStart + kPt), AtX(At({0}), gapEnd - kPt)), kSelOperator);
    EXPECT_EQ(expr->start, 0);
    // Within one string: a text range.
    Lay("string[(**)\"abcd\"]");
    EXPECT_EQ(drag(AtX(expr->root, W + kPt), AtX(expr->root, 3 * W + kPt)), kSelText);
    EXPECT_EQ(expr->start, 1);
    EXPECT_EQ(expr->end, 3);
    // Between two cells of a matrix: the block spanning them.
    Lay("matrix[2,2,num[1,\"1\"],num[2,\"2\"],num[3,\"3\"],num[4,\"4\"]]");
    EXPECT_EQ(drag(AtX(At({0}), At({0})->left + kPt), AtX(At({3}), At({3})->left + kPt)), kSelCells);
    EXPECT_EQ(expr->start, 0);
    EXPECT_EQ(expr->end, 3);
    EXPECT_EQ(drag(AtX(At({1}), At({1})->left + kPt), AtX(At({2}), At({2})->left + kPt)), kSelCells);
    EXPECT_EQ(expr->start, 0);
    EXPECT_EQ(expr->end, 3);
}

// Dragging a selected operand moves it once per 12 points beyond the last move point.
TEST_F(MEHitTestTest, OperandDragsStepEveryTwelvePoints)
{
    Lay("plus[char[a],char[b],char[c]]");
    MESetCaret(At({2}), kSelNode);
    const MEBox box = MEGetNodeBox(At({2}));
    MESetMovePoint(MEPoint{box.left, box.top});
    EXPECT_FALSE(MEDragMoveOperand(MEPoint{box.left - 11 * kPt, box.top}));
    EXPECT_TRUE(MEDragMoveOperand(MEPoint{box.left - 13 * kPt, box.top}));
    EXPECT_FALSE(MEDragMoveOperand(MEPoint{box.left - 20 * kPt, box.top}));
    EXPECT_TRUE(MEDragMoveOperand(MEPoint{box.left - 26 * kPt, box.top}));
}

// Points on later lines of a wrapped formula map back through the line table.
TEST_F(MEHitTestTest, HitsMapBackThroughTheLineTable)
{
    std::string text = "plus[";
    for (int i = 0; i < 12; ++i)
        text += std::string(i ? "," : "") + "char[" + static_cast<char>('a' + i) + "]";
    expr->wrapWidth = 60 * kPt;
    Lay(text + "]");
    ASSERT_GE(expr->lineCount, 2);
    const MENode* last = At({11});
    const MEPoint shown = MEMapPointToLine(MEPoint{last->left + kPt, last->bottom - S / 2});
    EXPECT_GT(shown.y, expr->root->ascent + expr->root->descent);
    MEClickAt(shown);
    EXPECT_EQ(expr->current, last);
    EXPECT_EQ(expr->kind, kSelBefore);
    // The same x on the first line is another operand.
    MEClickAt(MEPoint{shown.x, last->bottom - S / 2});
    EXPECT_NE(expr->current, last);
}

// Shift-arrows extend the selection from the caret over the next operand.
TEST_F(MEHitTestTest, ShiftArrowsExtendTheSelection)
{
    Lay("plus[char[a],char[b],char[c]]");
    MESetCaret(At({0}), kSelAfter);
    MEDispatchCommand(kMECmdExtendRight);
    EXPECT_NE(expr->kind, kSelAfter);
    MEBox box, other;
    MEGetSelectionBox(box, other);
    EXPECT_GT(box.right, W);
}

// The caret blinks in exclusive-or, once per caret time.
TEST_F(MEHitTestTest, CaretToggles)
{
    Lay("plus[char[a],char[b]]");
    MESetCaret(At({0}), kSelAfter);
    expr->active = 1;
    port.items.clear();
    METoggleCaret();
    ASSERT_EQ(port.items.size(), 1u);
    EXPECT_EQ(port.items[0].kind, EKind::kLine);
    EXPECT_EQ(port.items[0].penMode, 10);
    EXPECT_EQ(port.items[0].h, (W - kPt) >> 16);
    EXPECT_EQ(expr->caretVisible, 1);
    METoggleCaret();
    EXPECT_EQ(expr->caretVisible, 0);
    // Twice within the caret time toggles once.
    expr->lastBlinkTick = 0;
    MEBlinkCaret(expr);
    const uint8_t once = expr->caretVisible;
    MEBlinkCaret(expr);
    EXPECT_EQ(expr->caretVisible, once);
    // A whole node selected has no caret.
    MESetCaret(At({0}), kSelNode);
    port.items.clear();
    METoggleCaret();
    EXPECT_TRUE(port.items.empty());
}

// Redrawing erases and clips to the view rectangle and draws the highlight after the formula.
TEST_F(MEHitTestTest, RedrawClipsErasesAndHighlights)
{
    Lay("plus[char[a],char[b]]");
    MESetCaret(At({1}), kSelNode);
    port.items.clear();
    MERedrawExpression();
    ASSERT_FALSE(port.items.empty());
    EXPECT_EQ(port.items.front().kind, EKind::kErase);
    EXPECT_EQ(port.items.back().kind, EKind::kHighlight);
    EXPECT_FALSE(port.IsClipped());
    EXPECT_EQ(port.ShownText(), "a+b");
}

} // namespace
