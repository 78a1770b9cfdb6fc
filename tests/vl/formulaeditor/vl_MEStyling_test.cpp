// The presentation commands through the dispatcher: accents on char leaves, faces, nudges,
// spaces, alignment, marks, forced breaks, the layout parameters and display variants.
#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEFormulaText.h"
#include "vl_MELayout.h"
#include "vl_METestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MEStylingTest : public ::testing::Test {
protected:
    void SetUp() override { expr = MEOpenExpression(0, 0, 0, 0, 100, 400); }
    void TearDown() override
    {
        MECloseExpression(expr);
        MEClearEngineBuffers();
        MEResetLayoutParameters();
    }
    // Loads the tree and selects the node at the child path whole (kind sel).
    MENode* Load(const std::string& text, std::vector<int> path = {}, int32_t sel = kSelNode)
    {
        MEFreeTree(expr->root);
        expr->root = MustRead(text);
        MENode* n = expr->root;
        for (const int i : path)
            n = n->children[i];
        MESetCaret(n, sel);
        return n;
    }
    void Run(std::vector<int32_t> codes)
    {
        for (const int32_t code : codes)
            MEDispatchCommand(code);
    }

    METestEnvironment env;
    MEExpression* expr = nullptr;
};

// Accent groups: A bits 0-1, B 2-3, C 4-5, D bit 6, E bits 7-8.
TEST_F(MEStylingTest, AccentsStepAndToggleTheirGroups)
{
    struct Row {
        std::vector<int32_t> codes;
        uint16_t accents;
    } rows[] = {
        {{5380}, 2},               // circumflex: A = 2
        {{5380, 5380}, 0},         // again: off
        {{5381, 5380}, 2},         // A was 1, becomes 2
        {{5381, 5381}, 0},         // option-V twice restores
        {{5377}, 3},               // tilde: A = 3
        {{5376, 5376, 5376}, 3 << 2}, // B steps 1, 2, 3
        {{5376, 5376, 5376, 5376}, 0}, // and wraps
        {{5379}, 1 << 4},          // C steps
        {{5378}, 1 << 6},          // D toggles
        {{5382}, 1 << 7},          // E = 1
        {{5382, 5383}, 2 << 7},    // E = 2 replaces 1
        {{5383, 5383}, 0},
    };
    for (const Row& row : rows) {
        MENode* x = Load("char[x]");
        Run(row.codes);
        EXPECT_EQ(x->accents, row.accents) << row.codes.size() << " codes, first " << row.codes.front();
    }
}

TEST_F(MEStylingTest, UnderscoreOverlinesOtherNodesAndSubtreeCommandsReachEveryLeaf)
{
    Load("plus[char[a],char[b]]");
    Run({5378});
    EXPECT_EQ(expr->root->kind, kMEOverline);
    // Option-V on a sum marks every char leaf; control-1 makes chars dummies and back.
    MENode* sum = Load("plus[char[a],char[b]]");
    Run({5381});
    EXPECT_EQ(sum->children[0]->accents, 1);
    EXPECT_EQ(sum->children[1]->accents, 1);
    Run({5384});
    EXPECT_EQ(sum->children[0]->kind, kMEDummy);
    Run({5384});
    EXPECT_EQ(sum->children[1]->kind, kMEChar);
    // Nothing on a text caret.
    MENode* s = Load("string[\"ab\"]");
    MESetSelection(s, kSelText, 1, 1);
    Run({5381, 5378});
    EXPECT_EQ(s->accents, 0);
    EXPECT_EQ(expr->root, s);
}

TEST_F(MEStylingTest, NudgesSpacesAndAlignmentOnTheSelectedNode)
{
    MENode* b = Load("plus[char[a],char[b]]", {1});
    Run({5894, 5890, 5889, 5889});
    EXPECT_EQ(b->nudgeX, -7 * kMEFixedOne);
    EXPECT_EQ(b->nudgeY, 2 * kMEFixedOne);
    Run({5896});
    EXPECT_EQ(b->nudgeX, 0);
    EXPECT_EQ(b->nudgeY, 0);
    Run({5898, 5898, 5899, 5900, 5905});
    EXPECT_EQ(b->spaceAbove, 2 * kMEFixedOne);
    EXPECT_EQ(b->spaceBelow, kMEFixedOne);
    EXPECT_EQ(b->spaceLeft, kMEFixedOne);
    EXPECT_EQ(b->spaceRight, -kMEFixedOne);
    Run({5906});
    EXPECT_EQ(b->spaceAbove + b->spaceBelow + b->spaceLeft + b->spaceRight, 0);
    Run({5958, 5956, 5965, 5968, 5968});
    EXPECT_EQ(b->columnAlign, 3);
    EXPECT_EQ(b->rowAlign, 2);
    EXPECT_EQ(b->equalWidths, 1);
    EXPECT_EQ(b->equalHeights, 0);
    // A caret is no node: nudges do nothing; a break after it is set.
    MESetCaret(b, kSelAfter);
    Run({5891, 6020});
    EXPECT_EQ(b->nudgeX, 0);
    EXPECT_EQ(b->forcedBreak, 1);
    MESetCaret(expr->root, kSelNode);
    Run({6021});
    EXPECT_EQ(b->forcedBreak, 0);
}

TEST_F(MEStylingTest, FacesMarksAndParameters)
{
    MENode* sum = Load("plus[char[a],num[1,\"1\"]]");
    Run({6017, 6018});
    for (MENode* leaf : {sum->children[0], sum->children[1]}) {
        EXPECT_EQ(leaf->weight, 1);
        EXPECT_EQ(leaf->slant, 2);
    }
    Run({6016});
    EXPECT_EQ(sum->children[0]->weight + sum->children[0]->slant, 0);
    // One alignment mark per row.
    MESetCaret(sum->children[0], kSelNode);
    Run({5960});
    MESetCaret(sum->children[1], kSelNode);
    Run({5961});
    EXPECT_EQ(sum->children[0]->alignMark, 0);
    EXPECT_EQ(sum->children[1]->alignMark, 2);
    MESetCaret(sum, kSelNode);
    Run({5962});
    EXPECT_EQ(sum->children[1]->alignMark, 0);
    // The exponent's rise stops at 100 and at 0.
    for (int i = 0; i < 10; ++i)
        Run({6080});
    EXPECT_EQ(MEGetLayoutParameters().p[11], 100);
    for (int i = 0; i < 30; ++i)
        Run({6083});
    EXPECT_EQ(MEGetLayoutParameters().p[12], 0);
}

TEST_F(MEStylingTest, ControlSpaceCyclesVariants)
{
    // A fraction in running text: over, slash, division sign, over.
    MENode* f = Load("plus[over[char[a],char[b]],char[c]]", {0});
    std::vector<int> kinds;
    for (int i = 0; i < 3; ++i) {
        Run({kMECmdCycleVariant});
        kinds.push_back(f->kind);
    }
    EXPECT_EQ(kinds, (std::vector<int>{kMEFract, kMEDiv, kMEOver}));
    // In an exponent of two leaves it first takes its second variant.
    MENode* e = Load("power[char[x],over[char[a],char[b]]]", {1});
    Run({kMECmdCycleVariant});
    EXPECT_EQ(e->kind, kMEOver);
    EXPECT_EQ(e->variant, 1);
    Run({kMECmdCycleVariant});
    EXPECT_EQ(e->kind, kMEDiv);
    MENode* t = Load("times[char[a],char[b]]");
    Run({kMECmdCycleVariant});
    EXPECT_EQ(t->kind, kMECdot);
    MENode* id = Load("id[char[a]]");
    Run({kMECmdCycleVariant, kMECmdCycleVariant, kMECmdCycleVariant});
    EXPECT_EQ(id->variant, 0);
}

} // namespace
