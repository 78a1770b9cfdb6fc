// Builds a random expression tree from the bytes (numbers, names, pi, the imaginary unit,
// pattern variables, and the operators the algebra commands know, with fitting arities),
// then runs a sequence of algebra commands on byte-chosen selections through the editing
// dispatcher. Every command must leave a well-formed tree within the engine's bounds, and
// undo must give back the text the tree had before it. Work per input is bounded by the
// commands' own bounds (nodes, steps, nesting).
#include "vl_MEAlgebra.h"
#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEFormulaText.h"
#include "vl_MENode.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Aborting ends the process abnormally, which is how libFuzzer learns that an input broke a rule;
// the message on stderr tells which one.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "algebra commands fuzz: %s\n", what);
    std::abort();
}

// Walks the tree in preorder. A node's child slots, and each child's parent and index, are tested
// while the walk is still at that node, before it moves on to the children.
void CheckInvariants(const MENode* root)
{
    if (root == nullptr || root->parent != nullptr)
        Fail("the root is missing or has a parent");
    for (const MENode* n = root; n; n = MEPreorderNextWithin(n, root)) {
        if ((n->childCount == 0) != (n->children == nullptr))
            Fail("child array and count disagree");
        if (n->kind == kMENum && (n->number == nullptr || n->childCount != 0))
            Fail("a number without its record");
        // For a matrix, code holds the number of rows: 2 rows by 3 columns need exactly 6
        // children.
        if (n->kind == kMEMatrix && n->childCount != n->code * n->columns)
            Fail("a matrix's counts do not match its cells");
        for (int32_t i = 0; i < n->childCount; ++i) {
            if (n->children[i] == nullptr)
                Fail("an empty child slot");
            if (n->children[i]->parent != n || n->children[i]->indexInParent != i)
                Fail("a child's parent or index is wrong");
        }
    }
}

class Bytes {
public:
    Bytes(const uint8_t* d, size_t n) : data(d), size(n) {}
    // Past the end this returns 0 instead of failing, so a short input still gives a complete
    // tree: a Leaf drawn then reads 0 twice and becomes the number 0 - 3 = -3.
    uint8_t Next() { return pos < size ? data[pos++] : 0; }
    bool Done() const { return pos >= size; }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// Sets the links in both directions, as CheckInvariants demands. The nodes in c must be non-null
// and not yet hang under another parent.
MENode* WithChildren(int32_t kind, std::vector<MENode*> c)
{
    MENode* n = MENewNode(kind, static_cast<int32_t>(c.size()));
    for (size_t i = 0; i < c.size(); ++i) {
        n->children[i] = c[i];
        c[i]->parent = n;
        c[i]->indexInParent = static_cast<int16_t>(i);
    }
    return n;
}

MENode* Leaf(Bytes& b)
{
    const uint8_t v = b.Next();
    switch (v % 8) {
    // The remainder is 0 to 12, so these are whole numbers from -3 to 9.
    case 0: case 1: return MENewNumber(static_cast<double>(b.Next() % 13) - 3);
    // Quarters from 0 to 63.75; the byte 5 gives 1.25.
    case 2: return MENewNumber(static_cast<double>(b.Next()) / 4);
    case 3: return MENewChar(kMESymbolPi);
    case 4: return MENewChar(4876);
    case 5: {
        MENode* d = MENewChar('u' + b.Next() % 3);
        d->kind = kMEDummy;
        return d;
    }
    default: {
        static const char* const names[] = {"x", "y", "k", "e", "r", "z"};
        return MENewString(names[b.Next() % 6]);
    }
    }
}

// Depth limits the nesting, while budget is one count shared by the whole tree. Each operator
// chosen here takes one from it; leaves and the inner nodes an operator brings along take none.
// Once either runs out, or the bytes do, every further operand is a leaf, so the recursion ends.
MENode* Tree(Bytes& b, int32_t depth, int32_t& budget)
{
    if (depth <= 0 || budget <= 0 || b.Done())
        return Leaf(b);
    --budget;
    const uint8_t v = b.Next();
    // Operands built first can use up the shared budget, which leaves only leaves for their later
    // siblings.
    auto sub = [&] { return Tree(b, depth - 1, budget); };
    auto row = [&](int32_t kind) {
        std::vector<MENode*> c;
        const int32_t n = 2 + b.Next() % 3;
        for (int32_t i = 0; i < n; ++i)
            c.push_back(sub());
        return WithChildren(kind, c);
    };
    auto function = [&](int32_t kind) { return WithChildren(kind, {WithChildren(kMEId, {sub()})}); };
    switch (v % 24) {
    case 0: case 1: return row(kMEPlus);
    case 2: case 3: return row(kMETimes);
    case 4: return WithChildren(kMEOver, {sub(), sub()});
    case 5: case 6: return WithChildren(kMEPower, {sub(), sub()});
    case 7: return WithChildren(kMEMinus, {sub()});
    case 8: return WithChildren(kMEEqual, {sub(), sub()});
    // The + 1 makes the range include kMESgn itself.
    case 9: return function(kMESin + b.Next() % (kMESgn - kMESin + 1));
    case 10: return function(b.Next() % 2 ? kMELn : kMELog);
    case 11: return WithChildren(kMESqrt, {sub()});
    case 12: return WithChildren(kMEFunction, {WithChildren(b.Next() % 2 ? kMEOptotal : kMEOppartial, {Leaf(b)}), sub()});
    case 13: return WithChildren(kMEInt, {WithChildren(kMETimes, {sub(), WithChildren(kMEDiff, {Leaf(b)})})});
    case 14: return WithChildren(kMESum, {sub(), WithChildren(kMEEqual, {MENewString("k"), Leaf(b)}), Leaf(b)});
    case 15: return WithChildren(kMESubstitution, {sub(), WithChildren(kMEEqual, {Leaf(b), sub()})});
    case 16: return WithChildren(kMEFact, {sub()});
    case 17: return WithChildren(kMEId, {sub()});
    case 18: {
        const int32_t rows = 1 + b.Next() % 3, cols = 1 + b.Next() % 3;
        std::vector<MENode*> c;
        for (int32_t i = 0; i < rows * cols; ++i)
            c.push_back(sub());
        MENode* m = WithChildren(kMEMatrix, c);
        // The node was made with a child count only, so its shape is set here; rows times cols
        // equals the number of cells pushed above.
        m->code = static_cast<uint16_t>(rows);
        m->columns = static_cast<uint16_t>(cols);
        return m;
    }
    case 19: return WithChildren(b.Next() % 2 ? kMEBullet : kMECross, {sub(), sub()});
    case 20: return WithChildren(kMEGrad + b.Next() % 3, {sub()});
    case 21: return WithChildren(kMERightarrow, {sub(), sub()});
    case 22: return WithChildren(kMEChoice, {sub(), sub()});
    default: return WithChildren(kMEAbs, {sub()});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2048)
        return 0;
    Bytes b(data, size);
    MEExpression* expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
    int32_t budget = 60;
    MENode* tree = Tree(b, 6, budget);
    // The tree the expression was opened with is freed before its root is replaced, and the caret
    // then goes to the new root.
    MEFreeTree(expr->root);
    expr->root = tree;
    tree->indexInParent = -1;
    MESetCaret(tree, kSelNode);

    std::vector<int32_t> codes;
    for (int32_t code = kMEAlgDifferentiateEquations; code <= kMEAlgApplyRules; ++code)
        if (MEIsAlgebraCode(code))
            codes.push_back(code);
    // A step takes one byte for the node and one for the command. If the bytes end between the
    // two, the command is the first in codes.
    for (int32_t step = 0; step < 6 && !b.Done(); ++step) {
        // A node of the tree, chosen by its preorder number.
        std::vector<MENode*> nodes;
        for (MENode* n = expr->root; n; n = MEPreorderNextWithin(n, expr->root))
            nodes.push_back(n);
        MESetCaret(nodes[b.Next() % nodes.size()], kSelNode);
        const int32_t code = codes[b.Next() % codes.size()];
        MEForgetLastCommands();
        const std::string before = WriteFormulaText(expr->root);
        MEDispatchCommand(code);
        CheckInvariants(expr->root);
        if (MECountNodes(expr->root) > kMEAlgebraMaxNodes + kMEAlgebraMaxInputNodes)
            Fail("a command grew the tree past its bound");
        // Undo gives back the same text; a second undo redoes the command.
        const std::string after = WriteFormulaText(expr->root);
        MERestoreSnapshot();
        if (WriteFormulaText(expr->root) != before)
            Fail("undo does not give back the tree");
        MERestoreSnapshot();
        if (WriteFormulaText(expr->root) != after)
            Fail("redo does not give back the command's result");
        CheckInvariants(expr->root);
        // A later step thus starts from at most kMEAlgebraMaxInputNodes nodes, which the bound
        // tested after each command counts on.
        if (MECountNodes(expr->root) > kMEAlgebraMaxInputNodes)
            break;
    }
    // libFuzzer calls this function many times in one process, so what the engine holds outside
    // the expression is cleared too, lest one input affect the next.
    MECloseExpression(expr);
    MEClearEngineBuffers();
    MEClearAlgebraRules();
    return 0;
}
