// Tests of the expression tree's node operations and record pools.
#include "vl_MEFormulaText.h"
#include "vl_MEMemory.h"
#include "vl_MENode.h"
#include "vl_METestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the parent and index invariants of a whole tree.
void ExpectConsistent(const MENode* root)
{
    // The walk visits the root and all its descendants, so one call covers the whole tree.
    // ASSERT_NE returns from this helper only: a null child ends the walk, while the calling test
    // goes on.
    for (const MENode* n = root; n; n = MEPreorderNextWithin(n, root)) {
        if (n->childCount == 0) {
            // A leaf must hold a null child array, not an allocated array of length zero.
            EXPECT_EQ(n->children, nullptr);
        }
        for (int32_t i = 0; i < n->childCount; ++i) {
            ASSERT_NE(n->children[i], nullptr);
            EXPECT_EQ(n->children[i]->parent, n);
            EXPECT_EQ(n->children[i]->indexInParent, i);
        }
    }
}

MENode* Name(const char* text) { return MENewString(text); }

TEST(MENode, RemoveChildOfTwoTurnsParentIntoTheOther)
{
    METestEnvironment env;
    // The outer identity node gives plus a parent, so the test can see that its parent link and
    // slot survive the removal.
    METree root(MENewUnary(kMEId, MENewBinary(kMEPlus, Name("a"), Name("b"))));
    MENode* plus = root->children[0];
    // With "a" gone only "b" is left, and its contents take over the record that was the sum. A
    // pointer held to plus therefore stays usable, but now names a string.
    MERemoveChild(plus, 0);
    // The same record, at the same place, is now the remaining child.
    EXPECT_EQ(root->children[0], plus);
    EXPECT_EQ(plus->kind, kMEString);
    EXPECT_EQ(plus->text, "b");
    EXPECT_EQ(plus->parent, root.get());
    ExpectConsistent(root.get());
}

TEST(MENode, DeleteChildOfOnlyChildLeavesALeafOfTheKind)
{
    METree row(MENewUnary(kMETimes, Name("a")));
    // Unlike a row that shrinks from two children to one, a row that loses its last child does not
    // change kind. It stays a times node with no child array.
    MEDeleteChild(row.get(), 0);
    EXPECT_EQ(row->kind, kMETimes);
    EXPECT_EQ(row->childCount, 0);
    EXPECT_EQ(row->children, nullptr);
}

TEST(MENode, DeleteAndDetachRenumberTheRest)
{
    METree row(MENewTernary(kMEPlus, Name("a"), Name("b"), Name("c")));
    // Going from three children to two does not collapse the row. "b" and "c" slide down to 0 and
    // 1, so index 1 in the detach below is "c".
    MEDeleteChild(row.get(), 0);
    ASSERT_EQ(row->childCount, 2);
    EXPECT_EQ(row->children[0]->text, "b");
    // A detached subtree belongs to the caller, so it gets a METree of its own, whereas
    // MEDeleteChild hands nothing back.
    METree detached(MEDetachChild(row.get(), 1));
    EXPECT_EQ(detached->text, "c");
    EXPECT_EQ(detached->parent, nullptr);
    // Detaching one of two children turns the row into the other.
    EXPECT_EQ(row->kind, kMEString);
    EXPECT_EQ(row->text, "b");
}

TEST(MENode, CopyEqualsSourceButNaNNeverEqualsItself)
{
    METestEnvironment env;
    METree source(MustRead("over[plus[char[alpha,1,0,0,0,0],num[2.5,\"2.5\"]],string[q\"t\"]]"));
    ASSERT_TRUE(source);
    // The nudge is what tells the two copies apart: MECopyTree resets it to 0,
    // MECopyTreeWithLayout carries it over.
    source->nudgeX = 3 * kMEFixedOne;
    METree copy(MECopyTree(source.get()));
    METree withLayout(MECopyTreeWithLayout(source.get()));
    // The source is nudged by 3 points and the copy by 0, yet they are equal, so layout offsets
    // play no part in the comparison.
    EXPECT_TRUE(METreesEqual(source.get(), copy.get()));
    EXPECT_EQ(copy->nudgeX, 0);
    EXPECT_EQ(withLayout->nudgeX, 3 * kMEFixedOne);
    ExpectConsistent(copy.get());
    // The copy owns its own number record.
    EXPECT_NE(copy->children[0]->children[1]->number, source->children[0]->children[1]->number);

    // A NaN is unequal to itself under IEEE rules, and number values are compared as such.
    // Equality is thus no test for "unchanged" on a tree that may hold a NaN.
    METree nan(MENewNumber(std::numeric_limits<double>::quiet_NaN()));
    METree nanCopy(MECopyTree(nan.get()));
    EXPECT_FALSE(METreesEqual(nan.get(), nanCopy.get()));

    // Differences that count: accents, texts, values, shape.
    METree other(MECopyTree(source.get()));
    other->children[0]->children[0]->accents = 0;
    EXPECT_FALSE(METreesEqual(source.get(), other.get()));
    // Each case starts again from a fresh copy, so that exactly one difference is under test at a
    // time.
    other.reset(MECopyTree(source.get()));
    other->children[1]->text = "u";
    EXPECT_FALSE(METreesEqual(source.get(), other.get()));
    other.reset(MECopyTree(source.get()));
    other->children[1]->quoted = 0; // not compared
    EXPECT_TRUE(METreesEqual(source.get(), other.get()));
}

TEST(MENode, StringsFromTextAndCharacter)
{
    // Enclosing quotation marks are not stored in the text. They set the quoted flag and select
    // the text font, so a five-character literal spelling like "ab" in quotes leaves just the two
    // letters.
    METree quoted(MENewString("\"ab\""));
    EXPECT_TRUE(quoted->quoted);
    EXPECT_EQ(quoted->text, "ab");
    EXPECT_EQ(quoted->font, kMETextFont);
    METree name(MENewString("ab"));
    EXPECT_FALSE(name->quoted);
    EXPECT_EQ(name->text, "ab");
    // A single quotation mark opens a quoted string that is still empty; the mark itself does not
    // become text.
    METree quote(MENewStringFromChar(U'"'));
    EXPECT_TRUE(quote->quoted);
    EXPECT_EQ(quote->text, "");
    METree mu(MENewStringFromChar(U'\u00b5'));
    EXPECT_EQ(mu->text, "\u00b5");
}

TEST(MENode, SpliceChildRenumbersAndRefusesTooLongRows)
{
    // Splicing puts the inner sum's children in the place of the sum: 3 + 2 - 1 = 4 children, with
    // "d" moving from index 2 to 3.
    METree row(MENewTernary(kMEPlus, Name("a"), MENewBinary(kMEPlus, Name("b"), Name("c")), Name("d")));
    ASSERT_TRUE(MESpliceChild(row.get(), 1));
    ASSERT_EQ(row->childCount, 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(row->children[i]->text, std::string(1, static_cast<char>('a' + i)));
    ExpectConsistent(row.get());

    // 9999 + 3 - 1 = 10001 children would be too many.
    METree wide(MENewNode(kMEPlus, 9999));
    for (int32_t i = 0; i < 9999; ++i)
        wide->children[i] = MENewPromptAt(wide.get(), i);
    // The prompt has to be freed before its slot is overwritten, because the row holds the only
    // pointer to it.
    MEFreeTree(wide->children[0]);
    wide->children[0] = MENewTernary(kMEPlus, Name("x"), Name("y"), Name("z"));
    // Writing to the child array directly bypasses the builders, so the parent link must be set by
    // hand.
    wide->children[0]->parent = wide.get();
    // A refused splice returns false and leaves the row as it was, still with 9999 children.
    EXPECT_FALSE(MESpliceChild(wide.get(), 0));
    EXPECT_EQ(wide->childCount, 9999);
    // One prompt fewer gives 9998 + 3 - 1 = 10000 children, the largest count that is accepted.
    MEDeleteChild(wide.get(), 1);
    EXPECT_TRUE(MESpliceChild(wide.get(), 0));
    EXPECT_EQ(wide->childCount, 10000);
}

TEST(MENode, ReplaceAndHoistKeepTheTargetsPlaceAndLayout)
{
    METree root(MENewBinary(kMEPlus, Name("a"), MENewUnary(kMEMinus, Name("b"))));
    MENode* target = root->children[1];
    target->nudgeY = 7;
    // The new node's contents move into the target's record. The target keeps its address, index
    // and nudge, so pointers to it survive, and the caller no longer owns the node passed in.
    MEReplaceNode(MENewBinary(kMEOver, Name("p"), Name("q")), target);
    EXPECT_EQ(root->children[1], target);
    EXPECT_EQ(target->kind, kMEOver);
    EXPECT_EQ(target->nudgeY, 7);
    EXPECT_EQ(target->indexInParent, 1);
    ExpectConsistent(root.get());
    // Hoisting: the caller has freed the other child already.
    MEFreeTree(target->children[1]);
    // The hoist has to follow the free directly, since the target is not a whole tree again until
    // its remaining child has taken it over.
    MEHoistNode(target->children[0], target);
    EXPECT_EQ(target->kind, kMEString);
    EXPECT_EQ(target->text, "p");
    ExpectConsistent(root.get());
}

TEST(MENode, TraversalSteps)
{
    METestEnvironment env;
    METree root(MustRead("plus[times[string[\"a\"],string[\"b\"]],string[\"c\"]]"));
    MENode* a = MEFirstLeaf(root.get());
    // "a" has a right sibling, which is the next step. "b" has none, so the step after it climbs
    // out of the product and reaches "c".
    MENode* b = MENextAfterSubtree(a);
    MENode* c = MENextAfterSubtree(b);
    EXPECT_EQ(a->text, "a");
    EXPECT_EQ(b->text, "b");
    EXPECT_EQ(c->text, "c");
    EXPECT_EQ(MENextAfterSubtree(c), nullptr);
    // Stepping back yields the root of the preceding subtree, here the product, and not its last
    // leaf "b".
    EXPECT_EQ(MEPrevBeforeSubtree(c), root->children[0]);
    EXPECT_EQ(MEPrevBeforeSubtree(a), nullptr);
    EXPECT_EQ(MELastLeaf(root.get()), c);
    // The five nodes are plus, times and three strings. Depth counts the links up to the root, so
    // "b" below times below plus has depth 2.
    EXPECT_EQ(MECountNodes(root.get()), 5);
    EXPECT_EQ(MEDepth(b), 2);
}

TEST(MENode, DropIdentityNodesRemovesNestedIds)
{
    METestEnvironment env;
    METree root(MustRead("id[plus[id[id[string[\"a\"]]],string[\"b\"]]]"));
    // All three identities go, including the one at the root. The root record itself stays and
    // becomes the sum, so the METree still holds a valid pointer.
    MEDropIdentityNodes(root.get());
    EXPECT_EQ(WriteFormulaText(root.get()), "plus[string[(**)\"a\"],string[(**)\"b\"]]");
    ExpectConsistent(root.get());
}

// Wrapping keeps the wrapped record in place as the new operator.
TEST(MENode, WrappingBuildersKeepTheNodeRecord)
{
    METestEnvironment env;
    struct Row {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, and their bodies drop
        // the results of builders that return something.
        void (*wrap)(MENode*);
        const char* expected;
    };
    // In the "binary" row the 0 is the index the added operand takes, which puts "o" before "x".
    // In the "prompts" row 3 is the total number of children, so two prompts join "x".
    const Row rows[] = {
        {"negate", [](MENode* x) { MENegate(x); }, "minus[string[(**)\"x\"]]"},
        {"reciprocal", [](MENode* x) { MEMakeReciprocal(x); }, "over[num[1,\"\"],string[(**)\"x\"]]"},
        {"prepend factor", [](MENode* x) { MEPrependFactor(x, MENewString("f")); },
            "times[string[(**)\"f\"],string[(**)\"x\"]]"},
        {"append factor", [](MENode* x) { MEAppendFactor(x, MENewString("f")); },
            "times[string[(**)\"x\"],string[(**)\"f\"]]"},
        {"prepend term", [](MENode* x) { MEPrependTerm(x, MENewString("t")); },
            "plus[string[(**)\"t\"],string[(**)\"x\"]]"},
        {"power", [](MENode* x) { MEMakePower(x, MENewString("e")); }, "power[string[(**)\"x\"],string[(**)\"e\"]]"},
        {"quotient", [](MENode* x) { MEMakeQuotient(x, MENewString("d")); }, "over[string[(**)\"x\"],string[(**)\"d\"]]"},
        {"prompts", [](MENode* x) { MEWrapWithPrompts(x, kMEIf, 3); }, "if[string[(**)\"x\"],prompt[],prompt[]]"},
        {"binary", [](MENode* x) { MEWrapBinary(x, MENewString("o"), 0, kMEEqual); },
            "equal[string[(**)\"o\"],string[(**)\"x\"]]"},
        {"substitution", [](MENode* x) { MEMakeSubstitution(x, MENewString("v"), MENewString("w")); },
            "substitution[string[(**)\"x\"],equal[string[(**)\"v\"],string[(**)\"w\"]]]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        METree root(MENewUnary(kMEId, MENewString("x")));
        MENode* x = root->children[0];
        x->nudgeX = 5;
        // Afterwards x names the wrapper, and the old string lives in a child record. The nudge of
        // 5 must stay with the wrapper alone, or the formula would be shifted twice.
        row.wrap(x);
        EXPECT_EQ(root->children[0], x);
        EXPECT_EQ(x->nudgeX, 5);
        for (int32_t i = 0; i < x->childCount; ++i)
            EXPECT_EQ(x->children[i]->nudgeX, 0);
        // The block is seven characters long. If it were absent, find would return npos and erase
        // would throw, so a lost nudge also fails the test.
        std::string text = WriteFormulaText(x);
        // The wrapper carries the nudge: drop its attribute block for the comparison.
        text.erase(text.find("(*x5x*)"), 7);
        EXPECT_EQ(text, row.expected);
        ExpectConsistent(root.get());
    }
}

TEST(MENode, AppendTermOnASumNestsIt)
{
    METestEnvironment env;
    METree sum(MustRead("plus[string[\"a\"],string[\"b\"]]"));
    // A sum is wrapped in a new two-child plus, whereas MEAppendFactor below extends an existing
    // product to three children.
    MEAppendTerm(sum.get(), MENewString("c"));
    EXPECT_EQ(WriteFormulaText(sum.get()),
        "plus[plus[string[(**)\"a\"],string[(**)\"b\"]],string[(**)\"c\"]]");
    METree product(MustRead("times[string[\"a\"],string[\"b\"]]"));
    MEAppendFactor(product.get(), MENewString("c"));
    EXPECT_EQ(product->childCount, 3);
}

// Trees far deeper than any text may nest are copied, compared, counted, written and freed
// without recursion.
TEST(MENode, DeepTreesNeedNoRecursion)
{
    METestEnvironment env;
    METree root(MENewString("x"));
    constexpr int32_t kDepth = 200000;
    // Each pass wraps the root record in place, so root.get() stays valid while the string sinks
    // one level deeper.
    for (int32_t i = 0; i < kDepth; ++i)
        MEWrapUnary(root.get(), kMEId);
    METree copy(MECopyTree(root.get()));
    EXPECT_TRUE(METreesEqual(root.get(), copy.get()));
    // The count is 200000 identities plus the string. In the text below each level adds 8
    // characters and the string 15, which makes 1600015.
    EXPECT_EQ(MECountNodes(copy.get()), kDepth + 1);
    // Each wrapper keeps the string's font, so each level writes "id[(**)" and "]".
    EXPECT_EQ(WriteFormulaText(copy.get()).size(), kDepth * 8 + std::string("string[(**)\"x\"]").size());
    MEDropIdentityNodes(copy.get());
    EXPECT_EQ(copy->kind, kMEString);
}

TEST(MERecordPool, MakesBlocksWhenEmptyAndReusesFreedRecordsFirst)
{
    // The first block holds 10 records and each later one 500, so new blocks are due at the 11th
    // and the 511th record.
    MERecordPool pool(sizeof(void*), 10, 500);
    std::vector<void*> taken;
    for (int32_t i = 0; i < 10; ++i)
        taken.push_back(pool.Take());
    EXPECT_EQ(pool.GetBlockCount(), 1u);
    taken.push_back(pool.Take()); // the 11th
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    // These 499 records and the 11th use up the second block exactly, for 510 in all.
    for (int32_t i = 11; i < 510; ++i)
        taken.push_back(pool.Take());
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    taken.push_back(pool.Take()); // the 511th
    EXPECT_EQ(pool.GetBlockCount(), 3u);
    void* freed = taken[4];
    // The third block still has unused records, but the one given back is handed out first.
    pool.Give(freed);
    EXPECT_EQ(pool.Take(), freed);
    EXPECT_EQ(pool.GetBlockCount(), 3u);
}

TEST(MENode, TooLargeToCopyOnlyWhileMemoryIsLow)
{
    METestEnvironment env;
    // This tree has ten nodes and the small one three; the limit that applies while memory is low
    // lies between them.
    METree big(MustRead("plus[prompt[],prompt[],prompt[],prompt[],prompt[],prompt[],prompt[],prompt[],prompt[]]"));
    METree small(MustRead("plus[prompt[],prompt[]]"));
    EXPECT_FALSE(METooLargeToCopy(big.get()));
    // The counter keeps running across tests, so only its increase is checked. Switching the state
    // on and off again adds one notice, not two.
    const int32_t notices = MEGetMemoryLowNoticeCount();
    MESetMemoryLow(true);
    EXPECT_TRUE(METooLargeToCopy(big.get()));
    EXPECT_FALSE(METooLargeToCopy(small.get()));
    MESetMemoryLow(false);
    EXPECT_EQ(MEGetMemoryLowNoticeCount(), notices + 1);
}

} // namespace
