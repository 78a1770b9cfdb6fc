// vl_MEAlgebraDispatch: the algebra command table and the dispatcher that runs a command on
// the current expression's selection, within the command's bounds.
#include "vl_MEAlgebra.h"

#include "vl_MEAlgebraSupport.h"
#include "vl_MEEditSupport.h"
#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"

#include <new>
#include <vector>

using namespace mealg;

namespace {

// Runs numbered algebra commands on the current expression and reports whether the tree changed.
// MERunAlgebraCommand bounds the input, copies the tree, and hands the selected node, or the
// selected matrix cells one after another, to RunOn, which picks the rule and answers the node to
// select next. Rules that rewrite a whole subtree go through Rewrite; the others act on the
// selection inside its tree. The result is then compared with the copy and laid out, or, when a
// rule throws, the copy is put back. Settings, work budget and last message are single shared
// objects without locks, so commands have to run one at a time.
std::string gLastMessage;
int32_t gRulesRemembered = 0;

constexpr int32_t kCtl = kMEModControl;
constexpr int32_t kOpt = kMEModOption;
constexpr int32_t kCmd = kMEModCommand;
constexpr int32_t kSh = kMEModShift;

constexpr const char* kSimplifyMenu = "Simplify";
constexpr const char* kCalculusMenu = "Calculus";
constexpr const char* kRearrangeMenu = "Rearrange";
constexpr const char* kRulesMenu = "Rules";
constexpr const char* kMatricesMenu = "Matrices";

// Several commands share a key and differ only in modifiers, so both fields identify a shortcut:
// U'f' with control is Factor Out, with control and option Collect Factor. Rows with 0 in both
// fields have no shortcut.
const MEAlgebraCommandInfo kTable[] = {
    {kMEAlgSimplifyKeepingFractions, kSimplifyMenu, "Simplify", kCtl | kOpt, U'y'},
    {kMEAlgSimplifyExpanded, kSimplifyMenu, "Simplify Expanded", kCtl, U'w'},
    {kMEAlgExpandOnce, kSimplifyMenu, "Expand Once", kCtl | kOpt, U'w'},
    {kMEAlgSimplifyOverCommonDenominator, kSimplifyMenu, "Simplify over Common Denominator", kCtl, U'r'},
    {kMEAlgUngroup, kSimplifyMenu, "Ungroup", kCtl, U'('},
    {kMEAlgDivisionsToPowers, kSimplifyMenu, "Divisions to Powers", kCmd, U']'},
    {kMEAlgDivisionsToPowersTop, kSimplifyMenu, "Division to Power (Top Only)", kCmd | kOpt, U']'},
    {kMEAlgPowersToDivisions, kSimplifyMenu, "Powers to Divisions", kCmd, U'['},
    {kMEAlgPowersToDivisionsTop, kSimplifyMenu, "Power to Division (Top Only)", kCmd | kOpt, U'['},
    {kMEAlgDifferentiateEquations, kCalculusMenu, "Differentiate Both Sides", kCtl, U'y'},
    {kMEAlgDifferentiate, kCalculusMenu, "Differentiate", kCtl, U'd'},
    {kMEAlgDifferentiateOneStep, kCalculusMenu, "Differentiate One Step", kCtl | kOpt, U'd'},
    {kMEAlgIntegrate, kCalculusMenu, "Integrate", kCtl, U'i'},
    {kMEAlgPeelFirstTerm, kCalculusMenu, "Peel First Term", kCtl, U'p'},
    {kMEAlgExpandFiniteSums, kCalculusMenu, "Expand Finite Sums", kCtl, U'P'},
    {kMEAlgEvaluateSubstitutions, kCalculusMenu, "Evaluate Substitutions", kCtl, U'\\'},
    {kMEAlgSpecialForms, kCalculusMenu, "Evaluate Special Forms", 0, 0},
    {kMEAlgToSinesAndCosines, kCalculusMenu, "To Sines and Cosines", kCtl | kOpt, U'B'},
    {kMEAlgToExponentials, kCalculusMenu, "To Exponentials", kCtl | kOpt, U'E'},
    {kMEAlgTaylorSeries, kCalculusMenu, "Power Series", kCtl | kOpt, U'T'},
    {kMEAlgDistributeOverEquations, kRearrangeMenu, "Apply to Both Sides", kCtl, U'='},
    {kMEAlgDistribute, kRearrangeMenu, "Distribute", kCtl, U'j'},
    {kMEAlgFactorOut, kRearrangeMenu, "Factor Out", kCtl, U'f'},
    {kMEAlgCollectFactor, kRearrangeMenu, "Collect Factor", kCtl | kOpt, U'f'},
    {kMEAlgPolynomialDivisionStep, kRearrangeMenu, "Polynomial Division Step", kCtl, U'l'},
    {kMEAlgSortByDegreeDescending, kRearrangeMenu, "Sort by Degree, High First", kCtl, U'o'},
    {kMEAlgSortByDegreeAscending, kRearrangeMenu, "Sort by Degree, Low First", kCtl | kOpt, U'o'},
    {kMEAlgSolveFor, kRearrangeMenu, "Solve for Selection", 0, 0},
    {kMEAlgEquationWithItself, kRearrangeMenu, "Equation with Itself", 0, 0},
    {kMEAlgMoveLeft, kRearrangeMenu, "Move Left", kCmd, 28},
    {kMEAlgMoveRight, kRearrangeMenu, "Move Right", kCmd, 29},
    {kMEAlgMoveLeftIntoNeighbour, kRearrangeMenu, "Move Left into Neighbour", kCmd | kOpt, 28},
    {kMEAlgMoveRightIntoNeighbour, kRearrangeMenu, "Move Right into Neighbour", kCmd | kOpt, 29},
    {kMEAlgMoveLeftToEnd, kRearrangeMenu, "Move to Start", kCmd | kSh, 28},
    {kMEAlgMoveRightToEnd, kRearrangeMenu, "Move to End", kCmd | kSh, 29},
    {kMEAlgMoveUp, kRearrangeMenu, "Move Up", kCmd, 30},
    {kMEAlgMoveDown, kRearrangeMenu, "Move Down", kCmd, 31},
    {kMEAlgSwapLeft, kRearrangeMenu, "Swap with Left Neighbour", kCmd | kSh | kOpt, 28},
    {kMEAlgSwapRight, kRearrangeMenu, "Swap with Right Neighbour", kCmd | kSh | kOpt, 29},
    {kMEAlgRememberRule, kRulesMenu, "Remember Rule", kCtl, U'2'},
    {kMEAlgApplyRules, kRulesMenu, "Apply Rules", kCtl, U'3'},
    {kMEAlgSnapshotOnly, kRulesMenu, "Mark Undo Point", kCtl, U'k'},
    {kMEAlgTranspose, kMatricesMenu, "Transpose", kCtl | kOpt, U't'},
    {kMEAlgMatrixArithmetic, kMatricesMenu, "Matrix Arithmetic", kCmd, U'm'},
    {kMEAlgVectorComponents, kMatricesMenu, "Vector Components", kCtl | kOpt, U'V'},
    {kMEAlgVectorCalculusCartesian, kMatricesMenu, "Vector Calculus, Cartesian", kCmd | kOpt, U'R'},
    {kMEAlgVectorCalculusSpherical, kMatricesMenu, "Vector Calculus, Spherical", kCmd | kOpt, U'S'},
    {kMEAlgVectorCalculusCylindrical, kMatricesMenu, "Vector Calculus, Cylindrical", kCmd | kOpt, U'C'},
    {kMEAlgSphericalToCartesian, kMatricesMenu, "Spherical to Cartesian", kCmd | kOpt | kCtl, U'R'},
    {kMEAlgCartesianToSpherical, kMatricesMenu, "Cartesian to Spherical", kCmd | kOpt | kCtl, U'S'},
    {kMEAlgCylindricalToCartesian, kMatricesMenu, "Cylindrical to Cartesian", 0, 0},
    {kMEAlgCartesianToCylindrical, kMatricesMenu, "Cartesian to Cylindrical", 0, 0},
};

// Rewrites the selection's subtree through f; the selection's record keeps its place.
template <typename F>
MENode* Rewrite(MENode* sel, F f)
{
    // The rule owns the copy it receives and may free or restructure it at will, since the tree
    // still holds the untouched original. Because sel stays the same record in its parent, callers
    // can go on using the pointer after the rewrite.
    MENode* r = f(MECopyTree(sel));
    ReplaceInPlace(sel, r);
    return sel;
}

MENode* Simplified(MENode* n) { return Tidy(DropGrouping(n)); }

// Finds the first product in preorder, that is the outermost and leftmost one, and simplifies that
// subtree alone with expansion switched on. In a + b(c + d) the walk passes the sum and a, then
// stops at b(c + d). Later products are not tried, even if the first one comes back unchanged.
MENode* ExpandOnce(MENode* n)
{
    n = DropGrouping(n);
    SettingsScope scope;
    S().expandProducts = true;
    S().expandOnce = true;
    for (MENode* m = n; m; m = MEPreorderNextWithin(m, n)) {
        if (m->kind != kMETimes)
            continue;
        MENode* done = SimplifyTree(MECopyTree(m));
        // A product at the top has no parent slot to be replaced in, so the old tree is freed and
        // the result becomes the new root. Further down, the record is overwritten where it
        // stands.
        if (m == n) {
            MEFreeTree(n);
            n = done;
        } else {
            ReplaceInPlace(m, done);
        }
        // The walk has to end here: after the root case m points at freed memory, and a second
        // round would expand a second product.
        break;
    }
    return CleanUpSigns(n);
}

// Vector calculus in Cartesian (0), spherical (1) or cylindrical (2) coordinates.
MENode* RunVectorCalculus(int32_t code, MENode* sel)
{
    const int32_t system = code == kMEAlgVectorCalculusCartesian ? 0 : (code == kMEAlgVectorCalculusSpherical ? 1 : 2);
    return Rewrite(sel, [system](MENode* n) { return VectorCalculus(n, system); });
}

// Each direction has three moves: one place, into the neighbour, and to the end.
MENode* RunOperandMove(int32_t code, MENode* sel)
{
    MEAlgebraSettings& s = S();
    // Relies on the order of the command codes: the three right moves come before the left ones,
    // and each trio runs one place, into the neighbour, to the end. The offset from the first of
    // the trio is therefore 0, 1 or 2; kMEAlgMoveRightIntoNeighbour, for instance, must be
    // kMEAlgMoveRight + 1. The flags set below are undone by the SettingsScope in RunOn.
    const int32_t step = code - (code <= kMEAlgMoveRightToEnd ? kMEAlgMoveRight : kMEAlgMoveLeft);
    s.moveIntoNeighbour = step == 1;
    s.moveToEnd = step == 2;
    return MoveOperand(sel, code <= kMEAlgMoveRightToEnd ? +1 : -1);
}

// Answers the node to select afterwards. Cases built on Rewrite answer sel itself, while those
// that work on the surrounding tree may answer another node, so callers must use the returned
// pointer. Settings switched on in a case last only until the return, because the scope puts the
// previous values back, also when a rule throws.
MENode* RunOn(int32_t code, MENode* sel)
{
    SettingsScope scope;
    MEAlgebraSettings& s = S();
    switch (code) {
    case kMEAlgDifferentiateEquations:
        return Rewrite(sel, [](MENode* n) { return EvaluateDerivatives(DistributeOverEquations(n), false); });
    case kMEAlgSimplifyKeepingFractions:
        s.keepFractionsApart = true;
        return Rewrite(sel, Simplified);
    case kMEAlgSimplifyExpanded:
        s.expandProducts = true;
        return Rewrite(sel, [](MENode* n) { return Simplified(DistributeOverEquations(n)); });
    case kMEAlgExpandOnce: return Rewrite(sel, ExpandOnce);
    case kMEAlgDifferentiate:
    case kMEAlgDifferentiateOneStep:
        return Rewrite(sel, [code](MENode* n) { return EvaluateDerivatives(n, code == kMEAlgDifferentiateOneStep); });
    case kMEAlgIntegrate: return Rewrite(sel, IntegrateAll);
    // Nothing is touched here, so the comparison with the backup later finds equal trees and the
    // outcome stays unchanged.
    case kMEAlgSnapshotOnly:
    case kMEAlgSnapshotOnly2: return sel;
    case kMEAlgPeelFirstTerm: return Rewrite(sel, PeelSums);
    case kMEAlgExpandFiniteSums: return Rewrite(sel, ExpandFiniteSums);
    case kMEAlgEvaluateSubstitutions: return Rewrite(sel, EvaluateSubstitutions);
    case kMEAlgFactorOut: return FactorOut(sel);
    case kMEAlgCollectFactor: return CollectFactor(sel);
    case kMEAlgPolynomialDivisionStep: return PolynomialDivisionStep(sel);
    case kMEAlgTranspose: return Rewrite(sel, Transpose);
    case kMEAlgDistributeOverEquations: return Rewrite(sel, DistributeOverEquations);
    case kMEAlgDistribute: return Distribute(sel);
    case kMEAlgDivisionsToPowers:
    case kMEAlgDivisionsToPowersTop:
        return Rewrite(sel, [code](MENode* n) { return DivisionsToPowers(n, code == kMEAlgDivisionsToPowersTop); });
    case kMEAlgPowersToDivisions:
    case kMEAlgPowersToDivisionsTop:
        return Rewrite(sel, [code](MENode* n) { return PowersToDivisions(n, code == kMEAlgPowersToDivisionsTop); });
    case kMEAlgSolveFor: return SolveFor(sel);
    case kMEAlgMatrixArithmetic: return Rewrite(sel, MatrixArithmetic);
    case kMEAlgSortByDegreeDescending:
    case kMEAlgSortByDegreeAscending: return SortByDegree(sel, code == kMEAlgSortByDegreeDescending);
    case kMEAlgSimplifyOverCommonDenominator:
        s.combineFractions = true;
        return Rewrite(sel, Simplified);
    case kMEAlgSpecialForms:
        return Rewrite(sel, [](MENode* n) { return SpecialForms(DistributeOverEquations(n)); });
    case kMEAlgUngroup: return Rewrite(sel, Ungroup);
    case kMEAlgToSinesAndCosines: return Rewrite(sel, ToSinesAndCosines);
    case kMEAlgToExponentials: return Rewrite(sel, ToExponentials);
    case kMEAlgVectorComponents: return Rewrite(sel, VectorComponents);
    case kMEAlgTaylorSeries: return Rewrite(sel, TaylorSeries);
    case kMEAlgVectorCalculusSpherical:
    case kMEAlgVectorCalculusCylindrical:
    case kMEAlgVectorCalculusCartesian: return RunVectorCalculus(code, sel);
    case kMEAlgSphericalToCartesian:
    case kMEAlgCartesianToSpherical:
    case kMEAlgCylindricalToCartesian:
    case kMEAlgCartesianToCylindrical:
        return Rewrite(sel, [code](MENode* n) { return ConvertCoordinates(n, code); });
    case kMEAlgMoveRight:
    case kMEAlgMoveRightIntoNeighbour:
    case kMEAlgMoveRightToEnd:
    case kMEAlgMoveLeft:
    case kMEAlgMoveLeftIntoNeighbour:
    case kMEAlgMoveLeftToEnd: return RunOperandMove(code, sel);
    case kMEAlgMoveUp:
    case kMEAlgMoveDown: return MoveVertical(sel, code == kMEAlgMoveUp);
    case kMEAlgSwapLeft:
    case kMEAlgSwapRight: return Swap(sel, code == kMEAlgSwapLeft ? -1 : +1);
    case kMEAlgRememberRule:
        RememberRule(sel);
        // Counted only after RememberRule has returned, so a rule that throws is not included.
        ++gRulesRemembered;
        return sel;
    case kMEAlgApplyRules: return Rewrite(sel, ApplyRules);
    default: return sel;
    }
}

// Function arguments go back into their grouping nodes, as typing makes them, after the
// rewriting rules took the groupings away.
void RestoreArgumentGroups(MENode* root)
{
    // Mirrors the condition in Fn: roots and operands that are already grouped are left alone.
    // Kinds from kMECustomfxn upwards are skipped too.
    for (MENode* n = root; n; n = MEPreorderNextWithin(n, root)) {
        if (n->childCount != 1 || n->kind == kMESqrt || !MEIsFunctionLikeKind(n->kind) || n->kind >= kMECustomfxn)
            continue;
        if (n->children[0]->kind == kMEId)
            continue;
        MEWrapUnary(n->children[0], kMEId);
    }
}

// Rows left with one operand become that operand; the selection follows.
void FoldSingleRows(MENode* n, MENode*& selected)
{
    // Children are folded before their parent, so nested rows collapse in one pass. With a sum
    // holding only a product holding only x, the product's record first becomes x, and then the
    // sum's record does.
    for (int32_t i = 0; i < n->childCount; ++i)
        FoldSingleRows(n->children[i], selected);
    const bool row = n->kind == kMETimes || n->kind == kMEPlus || n->kind == kMEList || n->kind == kMEEqual;
    if (!row || n->childCount != 1)
        return;
    MENode* only = Take(n, 0);
    // The record that stays in the tree is n, while the operand's own record is detached. A
    // selection left on the operand would point outside the tree, so it moves to n first.
    if (selected == only)
        selected = n;
    MEHoistNode(only, n);
}

// Describes a node by its child indexes from the root down, which stays meaningful in a copy of
// the tree where the pointers do not. The third child of the root's second child gives {1, 2}; the
// root itself, or null, gives an empty path.
std::vector<int16_t> PathOf(const MENode* n)
{
    std::vector<int16_t> path;
    for (; n && n->parent; n = n->parent)
        path.insert(path.begin(), n->indexInParent);
    return path;
}

// Follows a path made by PathOf. An index that does not fit ends the walk at the deepest node
// reached, so the caller still gets a node of this tree.
MENode* AtPath(MENode* root, const std::vector<int16_t>& path)
{
    MENode* n = root;
    for (const int16_t i : path) {
        if (i < 0 || i >= n->childCount)
            break;
        n = n->children[i];
    }
    return n;
}

// Turns the expression into an equation whose two sides are the same: y = x + 1 becomes y = y, and
// a plain x + 1 becomes x + 1 = x + 1. The side is also put on the clipboard, and the right-hand
// copy ends up selected, ready to be worked on.
void EquationWithItself()
{
    MEExpression& e = MEE();
    MENode* left = IsKind(e.root, kMEEqual) && e.root->childCount >= 2 ? e.root->children[0] : e.root;
    // All copies are taken before the old root is freed, since left points into that tree.
    MENode* a = MECopyTree(left);
    MENode* b = MECopyTree(left);
    MESetClipboardTree(MECopyTree(left));
    MENode* eq = Make(kMEEqual, {a, b});
    MEFreeTree(e.root);
    e.root = eq;
    eq->indexInParent = -1;
    MESetCaret(b, kSelNode);
}

} // namespace

bool MEIsAlgebraCode(int32_t code)
{
    // Depends on the numeric order of the codes. A new command outside these ranges is turned away
    // by MERunAlgebraCommand before RunOn sees it, so it has to be added here as well as in the
    // switch.
    return (code >= kMEAlgDifferentiateEquations && code <= kMEAlgCartesianToCylindrical)
        || (code >= kMEAlgMoveRight && code <= kMEAlgSwapRight) || code == kMEAlgRememberRule || code == kMEAlgApplyRules;
}

bool MEIsAlgebraMove(int32_t code) { return code >= kMEAlgMoveRight && code <= kMEAlgSwapRight; }

// The one settings object, created on first use and reached through S() by the rules. A change
// made outside a SettingsScope stays in force for later commands.
MEAlgebraSettings& MEGetAlgebraSettings()
{
    static MEAlgebraSettings settings;
    return settings;
}

const MEAlgebraCommandInfo* MEAlgebraCommandTable(int32_t& count)
{
    count = static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0]));
    return kTable;
}

// Looks only at the kind of the enclosing node and the selection's place in it; it does not try
// the move. A selected root has no enclosing node and cannot move.
bool MECanMoveSelection()
{
    const MEExpression* e = MEGetCurrentExpression();
    if (!e || (e->kind != kSelNode && e->kind != kSelRange))
        return false;
    const MENode* s = e->current;
    // For a range, current is already the row that holds the operands and start is the first one
    // selected. For a single node, the row is its parent.
    const MENode* p = e->kind == kSelRange ? s : s->parent;
    if (!p)
        return false;
    const int32_t index = e->kind == kSelRange ? e->start : s->indexInParent;
    switch (p->kind) {
    case kMETimes:
    case kMEPlus:
    case kMEList:
    case kMEEqual:
    case kMEMinus:
    case kMEId:
    case kMEOver:
        return true;
    case kMEInt:
    case kMESum:
    case kMEProd:
    case kMEPower:
        // Only the first operand may leave these kinds: in x^2 the base at index 0 can move, the
        // exponent at index 1 cannot.
        return index == 0;
    default:
        return false;
    }
}

MEAlgebraCommands& MEAlgebra()
{
    class CAlgebra : public MEAlgebraCommands {
    public:
        bool IsCommand(int32_t code) const override { return MEIsAlgebraCode(code); }
        bool IsMove(int32_t code) const override { return MEIsAlgebraMove(code); }
        // The outcome is dropped here, so a caller using this interface learns of a refusal
        // through MELastAlgebraMessage.
        void Run(int32_t code) override { MERunAlgebraCommand(code); }
    };
    static CAlgebra algebra;
    return algebra;
}

// The reference is to the shared string, which the next run clears at its start; copy the text if
// it has to last longer.
const std::string& MELastAlgebraMessage() { return gLastMessage; }

void MEClearAlgebraRules() { ClearRules(); }

int32_t MECountRememberedRules() { return gRulesRemembered; }

// Checks the code, size and selection first, and returns the default outcome when there is nothing
// to run on. After that it works on the live tree under a backup, so the caller sees either the
// finished result or the expression as it was copied.
MEAlgebraOutcome MERunAlgebraCommand(int32_t code)
{
    MEAlgebraOutcome outcome;
    gLastMessage.clear();
    MEExpression& e = MEE();
    if (!MEIsAlgebraCode(code))
        return outcome;
    // Depth is bounded as well as size because helpers such as FoldSingleRows and PostOrder
    // recurse once per level of the tree.
    if (MECountNodes(e.root) > kMEAlgebraMaxInputNodes || MEMaxDepth(e.root) > kMEAlgebraMaxDepth) {
        gLastMessage = outcome.message = "The expression is too large for the algebra commands.";
        return outcome;
    }
    if (e.kind == kSelRange && code != kMEAlgRememberRule)
        MEGroupRange();
    // Handled ahead of the selection check because it works on the whole expression, whatever is
    // selected.
    if (code == kMEAlgEquationWithItself) {
        // One new node, counted against a budget of its own: what a refused command spent
        // before must not refuse (and so throw out of) this one.
        ResetBudget();
        EquationWithItself();
        MEBeginLayout(e.root);
        outcome.changed = true;
        return outcome;
    }
    if (e.kind != kSelNode && e.kind != kSelRange && !(e.kind == kSelCells && code != kMEAlgRememberRule))
        return outcome;

    // The copy must be made before tracking starts; otherwise restore would free it together with
    // the command's own nodes.
    MENode* backup = MECopyTree(e.root);
    const std::vector<int16_t> path = PathOf(e.current);
    const int16_t kind = e.kind, start = e.start, end = e.end;
    // Everything the command builds, and the tree it works on, is tracked: a refused command
    // frees those records one by one and puts the copy taken before back.
    MEBeginNodeTracking(e.root);
    // Records are freed singly because an exception can strike while subtrees are detached or
    // slots are null, when no walk from the root would reach them all. Tracking ends first, which
    // yields the list. Ownership of the backup then passes to the expression, and the selection is
    // found again by its path, as the old pointer is dead.
    auto restore = [&] {
        for (MENode* n : MEEndNodeTracking())
            MEFreeNode(n);
        e.root = backup;
        e.root->indexInParent = -1;
        e.current = AtPath(e.root, path);
        e.kind = kind;
        e.start = start;
        e.end = end;
        backup = nullptr;
    };
    // One budget covers the whole command, so a block of matrix cells shares it and does not get a
    // fresh allowance for each cell.
    ResetBudget();
    try {
        if (e.kind == kSelCells && IsKind(e.current, kMEMatrix) && e.current->columns > 0) {
            MENode* matrix = e.current;
            const int32_t cols = matrix->columns;
            // start and end are row-major cell indexes at two opposite corners, in either order.
            // With 3 columns, start 1 and end 5 give rows 0 to 1 and columns 1 to 2, which is
            // cells 1, 2, 4 and 5. Columns need their own min and max: start 2 and end 3 span
            // columns 0 to 2.
            const int32_t r0 = std::min(start, end) / cols, r1 = std::max(start, end) / cols;
            const int32_t c0 = std::min(start % cols, end % cols), c1 = std::max(start % cols, end % cols);
            for (int32_t r = r0; r <= r1; ++r)
                for (int32_t c = c0; c <= c1; ++c)
                    if (r * cols + c < matrix->childCount)
                        RunOn(code, matrix->children[r * cols + c]);
            // The nodes RunOn answers are ignored for cells; the same block of the matrix is
            // selected again.
            MESetSelection(matrix, kSelCells, start, end);
        } else {
            MENode* selected = RunOn(code, e.current);
            // Folding may move the selection to another record, so the caret is set only
            // afterwards.
            FoldSingleRows(e.root, selected);
            MESetCaret(selected, kSelNode);
        }
        outcome.changed = !METreesEqual(backup, e.root);
        if (outcome.changed)
            RestoreArgumentGroups(e.root);
        // The returned list is dropped on purpose: on success the nodes belong to the expression
        // and must not be freed.
        MEEndNodeTracking();
    } catch (const MEAlgebraRefusal& refusal) {
        restore();
        gLastMessage = outcome.message = refusal.message;
        MEBeginLayout(e.root);
        return outcome;
    } catch (...) {
        restore();
        throw;
    }
    MEFreeTree(backup);
    // Layout starts two levels above the selection where the tree has them, otherwise at the
    // parent, or at the selection itself when it is the root.
    MENode* from = e.current->parent && e.current->parent->parent ? e.current->parent->parent
                                                                    : (e.current->parent ? e.current->parent : e.current);
    MEBeginLayout(from);
    return outcome;
}
