// vl_UFormulaCompiler: the post-order code emitter, the switch preparation and the scans.
#include "vl_UFormulaCompiler.h"

#include "vl_CNamespace.h"
#include "vl_EngineConstants.h"
#include "vl_UFunctionQueries.h"

#include "vl_MENode.h"

#include <numbers>
#include <vector>

namespace {

// The next node after the subtree of node in pre-order, staying below top; null at the end.
const MENode* NextAfterWithin(const MENode* node, const MENode* top)
{
    // Climbs until some ancestor-or-self has a next sibling. Reaching top ends the climb before
    // its own siblings are looked at, so a walk over part of a larger tree never leaves that part.
    while (node != top && node->parent) {
        if (node->indexInParent + 1 < node->parent->childCount)
            return node->parent->children[node->indexInParent + 1];
        node = node->parent;
    }
    return nullptr;
}

// The index may be negative here, for a function that is not registered, so IsAggregate has to
// answer for such an index too.
bool IsAggregateCall(const MENode* node)
{
    return node->kind == kMECustomfxn && vl_UFunctionQueries::IsAggregate(node->functionIndex);
}

// The one-operand operators whose parentheses may not hold a list.
bool TakesOneOperand(int32_t kind)
{
    // The first test is a range and rests on the declaration order of the node kinds: a kind
    // inserted between kMESin and kMESqrt would count as taking one operand.
    return (kind >= kMESin && kind <= kMESqrt) || kind == kMELn || kind == kMEExp || kind == kMEAggfxn
        || kind == kMEIf || kind == kMESwitch;
}

// The argument count of a plain call, from its first child.
int32_t PlainArgumentCount(const MENode* call)
{
    if (call->childCount == 0)
        return 0;
    // The arguments may sit inside a parenthesis node, so one kMEId level is looked through.
    // "f(a,b,c)" gives a list of three children and the answer 3, "f(x)" gives 1, "f()" holds a
    // placeholder and gives 0.
    const MENode* first = call->children[0];
    if (first->kind == kMEId && first->childCount > 0)
        first = first->children[0];
    if (first->kind == kMEPrompt)
        return 0;
    if (first->kind == kMEComma)
        return first->childCount;
    return 1;
}

// Whether a plain call has no argument: its first child is an empty placeholder, a
// parenthesis holding one, or an empty list.
bool HasNoArgument(const MENode* call)
{
    if (call->childCount == 0)
        return true;
    const MENode* first = call->children[0];
    if (first->kind == kMEId && first->childCount > 0)
        return first->children[0]->kind == kMEPrompt;
    return first->kind == kMEPrompt || (first->kind == kMEComma && first->childCount == 0);
}

// A call whose arguments the case and placeholder questions pass over: one of a function
// that is not registered (an error of its own), or one without argument of a function
// that takes none ("random()").
bool PassesOverArguments(const MENode* call)
{
    // The sign is tested first, so GetMinArgCount is never asked about a negative index.
    const int32_t function = call->functionIndex;
    return function < 0 || (HasNoArgument(call) && vl_UFunctionQueries::GetMinArgCount(function) == 0);
}

// Whether the node stands inside a switch, whose empty boxes and conditions have meanings
// of their own.
bool IsInSwitch(const MENode* node)
{
    // The search begins at the parent, so a switch is not inside itself. It climbs to the top of
    // the whole tree, beyond the root that a caller's scan started from.
    const MENode* ancestor = node->parent;
    while (ancestor && ancestor->kind != kMESwitch)
        ancestor = ancestor->parent;
    return ancestor != nullptr;
}

// Gives -1 for kinds that need no instruction of their own, such as the parenthesis kMEId; Emit
// then appends nothing and the child's value stands as the result.
int32_t OperatorOpcode(int32_t kind)
{
    switch (kind) {
    case kMEFact: return opFactorial;
    case kMEAbs: return opAbs;
    case kMESgn: return opSign;
    case kMESqrt: return opSqrt;
    case kMELog: return opLog10;
    case kMELn: return opLn;
    case kMEExp: return opExp;
    case kMEMinus: return opNegate;
    case kMEOver: return opDivide;
    case kMEPower: return opPower;
    case kMENeg: return opNot;
    case kMECmut: return opDrop;
    case kMEIf: return opSelect;
    // These two kinds are the marks that PrepareSwitches leaves in the tree.
    case kMEInfix: return opSwitchSave;
    case kMEPrefix: return opSwitchLoad;
    case kMESin: return opSin;
    case kMECos: return opCos;
    case kMETan: return opTan;
    case kMECot: return opCot;
    case kMESec: return opSec;
    case kMECsc: return opCsc;
    case kMEAsin: return opAsin;
    case kMEAcos: return opAcos;
    case kMEAtan: return opAtan;
    case kMEAcot: return opAcot;
    case kMEAsec: return opAsec;
    case kMEAcsc: return opAcsc;
    case kMESinh: return opSinh;
    case kMECosh: return opCosh;
    case kMETanh: return opTanh;
    case kMECoth: return opCoth;
    case kMESech: return opSech;
    case kMECsch: return opCsch;
    case kMEAsinh: return opAsinh;
    case kMEAcosh: return opAcosh;
    case kMEAtanh: return opAtanh;
    case kMEAcoth: return opAcoth;
    case kMEAsech: return opAsech;
    case kMEAcsch: return opAcsch;
    default: return -1;
    }
}

int32_t RelationOpcode(int32_t kind)
{
    switch (kind) {
    case kMEEqual: return opEqual;
    case kMENotequal: return opNotEqual;
    case kMELessthan: return opLess;
    case kMELeq: return opLessOrEqual;
    case kMEGreaterthan: return opGreater;
    case kMEGeq: return opGreaterOrEqual;
    default: return -1;
    }
}

// These operators take a row of any length, while each instruction joins two values; Emit
// therefore repeats the opcode.
int32_t RowOpcode(int32_t kind)
{
    switch (kind) {
    case kMEPlus: return opAdd;
    case kMETimes: return opMultiply;
    case kMEWedge: return opAnd;
    case kMEVee: return opOr;
    default: return -1;
    }
}

// Turns every switch's value into an infix node (saving the value) and every empty
// placeholder inside its conditions into a prefix node (loading it), so that a condition
// such as "> 3" compares the switch value with 3.
void PrepareSwitches(MENode* root)
{
    for (MENode* node = root; node; node = MEPreorderNextWithin(node, root)) {
        if (node->kind != kMESwitch || node->childCount == 0)
            continue;
        // The value stays child 0, now below the new node, so the child count and the positions of
        // the conditions are unchanged. In post-order the saving follows the value's code and
        // precedes the first condition.
        MEWrapUnary(node->children[0], kMEInfix);
        // Conditions stand at the odd places, each followed by its result. With 6 children, 1 and
        // 3 are conditions and 5 is left out, as a last child without a partner is no condition;
        // with 5 children, 1 and 3 are again the conditions.
        for (int32_t i = 1; i < node->childCount - 1; i += 2) {
            MENode* condition = node->children[i];
            for (MENode* n = condition; n; n = MEPreorderNextWithin(n, condition))
                if (n->kind == kMEPrompt)
                    n->kind = kMEPrefix;
        }
    }
}

// Writes operands before their operator, as a stack machine needs. The walk uses parent links and
// child positions instead of recursion; only aggregate arguments recurse, through Compile.
class CEmitter {
public:
    CEmitter(vl_SCompiledCode& program, vl_CNamespace& ns) : mProgram(program), mNamespace(ns) {}

    // For "1+2*3" the order is 1, 2, 3, opMultiply, opAdd, opEnd.
    void EmitTree(const MENode* root)
    {
        bool emitted = false;
        const MENode* node = DescendToFirst(root, emitted);
        for (;;) {
            if (!emitted)
                Emit(node);
            // Tested before the parent is read, because the root may have none. A root that is
            // itself an aggregate call also ends here, already emitted.
            if (node == root)
                break;
            const MENode* parent = node->parent;
            // After the last child the parent's operands are complete, so its own instruction is
            // due and the flag must be cleared, even if that child was an aggregate call.
            if (node->indexInParent + 1 >= parent->childCount) {
                node = parent;
                emitted = false;
            } else {
                node = DescendToFirst(parent->children[node->indexInParent + 1], emitted);
            }
        }
        mProgram.Append(opEnd);
    }

private:
    // The first node to emit in post-order below node; an aggregate call on the way is
    // compiled whole (emitted set) and answered, its arguments never visited.
    const MENode* DescendToFirst(const MENode* node, bool& emitted)
    {
        for (;;) {
            // Asked before the child count, so that an aggregate call without children also goes
            // through EmitAggregateCall and not through the plain call code.
            if (IsAggregateCall(node)) {
                EmitAggregateCall(node);
                emitted = true;
                return node;
            }
            if (node->childCount == 0) {
                emitted = false;
                return node;
            }
            node = node->children[0];
        }
    }

    // An error is compiled as a number constant holding an error value, so compiling always runs
    // to the end.
    void Error(vl_EFormulaError code) { mProgram.AppendNumber(MakeErrorValue(code)); }

    // Expects the code of all children to be appended already.
    void Emit(const MENode* node)
    {
        const int32_t n = node->childCount;
        switch (node->kind) {
        case kMENum: mProgram.AppendNumber(node->number ? node->number->value : kNaN3); return;
        case kMEPrompt: Error(vl_EFormulaError::kFormat); return;
        case kMEChar:
            if (node->code == kMESymbolPi)
                mProgram.AppendNumber(std::numbers::pi);
            return;
        case kMEString: {
            // Quoted text and names are looked up separately; either way the index goes on the
            // stack for opLoadName.
            const int32_t index =
                node->quoted ? mNamespace.FindConstant(node->text) : mNamespace.FindIdentifier(node->text);
            mProgram.AppendNumber(index);
            mProgram.Append(opLoadName);
            return;
        }
        // A list needs no instruction, since its items are already on the stack one after another.
        // Under an operator with one operand, as in "sin(1,2)", an argument count error is added.
        case kMEComma:
            if (MEIsKindOf(node->parent, kMEId) && node->parent->parent && TakesOneOperand(node->parent->parent->kind))
                Error(vl_EFormulaError::kArgumentCount);
            return;
        // Mantissa and exponent are on the stack. For 2 and 3: pushing 10 gives 2, 3, 10; the swap
        // gives 2, 10, 3; the power gives 2, 1000; the product is 2000.
        case kMESn:
            mProgram.AppendNumber(10.0);
            mProgram.Append(opSwap);
            mProgram.Append(opPower);
            mProgram.Append(opMultiply);
            return;
        case kMESwitch:
            // The count covers the value, conditions and results, telling opSwitch how many
            // entries belong to it.
            mProgram.AppendNumber(n);
            mProgram.Append(opSwitch);
            return;
        case kMECustomfxn:
            if (node->functionIndex < 0) {
                Error(vl_EFormulaError::kNameNotRecognized);
                return;
            }
            // The argument count goes below the function index, on top of the arguments' values.
            mProgram.AppendNumber(PlainArgumentCount(node));
            mProgram.AppendNumber(node->functionIndex);
            mProgram.Append(opCall);
            return;
        default: break;
        }
        if (const int32_t op = RowOpcode(node->kind); op >= 0) {
            // Three operands take two instructions, a single one takes none.
            for (int32_t i = 1; i < n; ++i)
                mProgram.Append(op);
        } else if (const int32_t relation = RelationOpcode(node->kind); relation >= 0) {
            if (n == 2)
                mProgram.Append(relation);
            else
                Error(vl_EFormulaError::kFormat);
        } else if (const int32_t unary = OperatorOpcode(node->kind); unary >= 0) {
            mProgram.Append(unary);
        }
    }

    // Arguments are not evaluated in line: each becomes a subprogram, and only its index is
    // pushed. After the indices come the argument count, the cache slot and the function index, in
    // that order.
    void EmitAggregateCall(const MENode* call)
    {
        std::vector<const MENode*> arguments;
        if (call->childCount > 0) {
            const MENode* first = call->children[0];
            if (first->kind == kMEId && first->childCount > 0)
                first = first->children[0];
            // Inside a list an empty placeholder keeps its place, so "count(,x>1)" has two
            // arguments, while the lone placeholder of "count()" gives none.
            if (first->kind == kMEComma && first->childCount >= 2) {
                for (int32_t i = 0; i < first->childCount; ++i)
                    arguments.push_back(first->children[i]);
            } else if (first->kind != kMEPrompt) {
                arguments.push_back(first);
            }
        }
        for (const MENode* argument : arguments) {
            const int32_t index = mProgram.AddSubProgram(vl_UFormulaCompiler::Compile(argument, mNamespace));
            mProgram.AppendNumber(index);
        }
        const int32_t function = call->functionIndex;
        const int32_t slot = mNamespace.AddAggregateCache(function, vl_UFunctionQueries::IsPerCollection(function));
        mProgram.AppendNumber(static_cast<double>(arguments.size()));
        mProgram.AppendNumber(slot);
        mProgram.AppendNumber(function);
        mProgram.Append(opAggregateCall);
    }

    vl_SCompiledCode& mProgram;
    vl_CNamespace& mNamespace;
};

struct STreeDeleter {
    void operator()(MENode* node) const { MEFreeTree(node); }
};

} // namespace

namespace vl_UFormulaCompiler {

std::unique_ptr<vl_SCompiledCode> Compile(const MENode* root, vl_CNamespace& ns)
{
    auto program = std::make_unique<vl_SCompiledCode>();
    // PrepareSwitches rewrites nodes, so it works on a copy. The caller's tree keeps its
    // placeholders, which CheckCaseFree and HasEmptyOperand look for.
    const std::unique_ptr<MENode, STreeDeleter> copy(MECopyTree(root));
    PrepareSwitches(copy.get());
    CEmitter(*program, ns).EmitTree(copy.get());
    return program;
}

// Answers whether the tree holds an aggregate call. perCase is written only when the answer is
// true; one aggregate that is not per collection settles it and ends the scan.
bool ClassifyAggregates(const MENode* root, bool& perCase)
{
    bool found = false;
    const MENode* node = root;
    while (node) {
        if (IsAggregateCall(node)) {
            if (!vl_UFunctionQueries::IsPerCollection(node->functionIndex)) {
                perCase = true;
                return true;
            }
            perCase = false;
            found = true;
            // Aggregates nested in the arguments belong to the argument's own program and do not
            // count here.
            node = NextAfterWithin(node, root);
        } else {
            node = MEPreorderNextWithin(node, root);
        }
    }
    return found;
}

bool CheckCaseFree(const MENode* root, vl_CNamespace& ns, bool& promptInSwitch)
{
    promptInSwitch = false;
    const MENode* node = root;
    while (node) {
        bool skip = false;
        if (node->kind == kMECustomfxn) {
            const int32_t function = node->functionIndex;
            if (vl_UFunctionQueries::IsAggregate(function)) {
                if (!vl_UFunctionQueries::IsPerCollection(function))
                    return false;
                skip = true;
            } else {
                skip = PassesOverArguments(node);
            }
        } else if (node->kind == kMEString) {
            // Text literals never need a case; names are looked up as the compiler did.
            if (!node->quoted && ns.NeedsCaseAt(ns.FindIdentifier(node->text)))
                return false;
        } else if (node->kind == kMEPrompt) {
            // A placeholder within a switch is tolerated but reported through promptInSwitch,
            // which may already be set when a later node makes the answer false.
            if (!IsInSwitch(node))
                return false;
            promptInSwitch = true;
        }
        node = skip ? NextAfterWithin(node, root) : MEPreorderNextWithin(node, root);
    }
    return true;
}

bool HasEmptyOperand(const MENode* root)
{
    // A formula that is nothing but a placeholder is empty as a whole, not one lacking an operand.
    if (root->kind == kMEPrompt && root->childCount == 0)
        return false;
    const MENode* node = root;
    while (node) {
        if (node->kind == kMEPrompt && !IsInSwitch(node))
            return true;
        // An aggregate's arguments may be left empty ("count()", "count(,x>1)"); what
        // they hold otherwise is an aggregate's own formula, judged on its own.
        const bool skip = node->kind == kMECustomfxn &&
                          (vl_UFunctionQueries::IsAggregate(node->functionIndex) || PassesOverArguments(node));
        node = skip ? NextAfterWithin(node, root) : MEPreorderNextWithin(node, root);
    }
    return false;
}

} // namespace vl_UFormulaCompiler
