// vl_MEAlgebraSupport: the work bound, tree building and exact whole-number arithmetic of
// the algebra commands.
#include "vl_MEAlgebraSupport.h"

#include "vl_MENumberText.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>
#include <cstdlib>

namespace mealg {

namespace {

// Supplies the algebra rules with their building blocks: work counters that stop a runaway
// command, functions that build and dismantle trees, tests for leaves, and whole-number arithmetic
// that refuses to round. Builders charge the node counter before they allocate, and walkers charge
// the step counter as they go; passing either limit throws MEAlgebraRefusal. Detached nodes keep
// no link to their old parent, whose empty slot must be refilled or the parent released with Free.
// The counters are shared and run on until ResetBudget is called.
int64_t gSteps = 0;
int64_t gNodes = 0;

using BigInt = boost::multiprecision::cpp_int;

// 2^53: every whole number up to it is exact in a double.
const BigInt& ExactLimit()
{
    static const BigInt limit = BigInt(1) << 53;
    return limit;
}

// The limit itself is accepted, one more is not. On false r is left as it was.
bool ToDouble(const BigInt& v, double& r)
{
    if (abs(v) > ExactLimit())
        return false;
    r = v.convert_to<double>();
    return true;
}

// The value must already be whole and fit in 64 bits, because the cast drops fractions and is
// undefined beyond that range. The Exact functions check this with IsWholeValue first.
BigInt ToBig(double v) { return BigInt(static_cast<int64_t>(v)); }

} // namespace

void ResetBudget() { gSteps = gNodes = 0; }

void Step(int64_t steps)
{
    gSteps += steps;
    if (gSteps > kMEAlgebraMaxSteps)
        throw MEAlgebraRefusal{"The command was stopped: it would take too many steps for this expression."};
}

// Counts nodes built, not nodes alive: freeing a tree gives nothing back, so a rule that keeps
// rebuilding is stopped too.
void Grow(int64_t nodes)
{
    gNodes += nodes;
    if (gNodes > kMEAlgebraMaxNodes)
        throw MEAlgebraRefusal{"The command was stopped: its result would grow too large."};
}

void CheckSize(const MENode* n, int64_t limit)
{
    if (MECountNodes(n) > limit)
        throw MEAlgebraRefusal{"The command was stopped: its result would grow too large."};
}

// Saves the whole settings object, so scopes nest: the one in ExpandOnce puts back what RunOn had
// set.
SettingsScope::SettingsScope() : mSaved(MEGetAlgebraSettings()) {}
SettingsScope::~SettingsScope() { MEGetAlgebraSettings() = mSaved; }

MENode* Num(double v)
{
    Grow(1);
    if (v == 0)
        v = 0; // no negative zero
    MENode* n = MENewNumber(v);
    MESetDigits(*n->number, MEFormatNumber(v));
    return n;
}

// Takes over the children. If it throws, they stay unattached, and the dispatcher's node tracking
// is what frees them.
MENode* Make(int32_t kind, std::vector<MENode*> children)
{
    Grow(1);
    MENode* n = MENewNode(kind, 0);
    SetChildren(n, std::move(children));
    return n;
}

MENode* Copy(const MENode* n)
{
    Grow(MECountNodes(n));
    return MECopyTree(n);
}

MENode* Name(const char* text)
{
    Grow(1);
    return MENewString(text);
}

MENode* Fn(int32_t kind, MENode* argument)
{
    // sin of x is built as sin, grouping node, x, and so costs two nodes; an operand that is
    // already grouped is not wrapped again.
    if (MEIsFunctionLikeKind(kind) && kind != kMESqrt && argument->kind != kMEId)
        argument = Make(kMEId, {argument});
    return Make(kind, {argument});
}

MENode* Neg(MENode* a) { return Make(kMEMinus, {a}); }
MENode* Pow(MENode* a, MENode* b) { return Make(kMEPower, {a, b}); }
MENode* Over(MENode* a, MENode* b) { return Make(kMEOver, {a, b}); }

// Never builds a row of fewer than two operands: no factors give 1, and a single factor is
// returned as it is. Plus does the same, with 0 for no terms.
MENode* Times(std::vector<MENode*> f)
{
    if (f.empty())
        return Num(1);
    if (f.size() == 1)
        return f[0];
    return Make(kMETimes, std::move(f));
}

MENode* Plus(std::vector<MENode*> t)
{
    if (t.empty())
        return Num(0);
    if (t.size() == 1)
        return t[0];
    return Make(kMEPlus, std::move(t));
}

// Cells come row by row, so in a matrix of 3 columns row 1 starts at index 3. The caller must pass
// rows times columns cells, as the number is not checked.
MENode* MakeMatrix(int32_t rows, int32_t columns, std::vector<MENode*> cells)
{
    MENode* m = Make(kMEMatrix, std::move(cells));
    m->code = static_cast<uint16_t>(rows);
    m->columns = static_cast<uint16_t>(columns);
    return m;
}

// Accepts null and trees with slots emptied by Take. It uses its own stack, so this walk does not
// deepen the call stack on deep trees.
void Free(MENode* n)
{
    if (!n)
        return;
    // Children taken out leave empty slots, which the engine's freeing does not expect:
    // fill them first.
    std::vector<MENode*> stack{n};
    while (!stack.empty()) {
        MENode* m = stack.back();
        stack.pop_back();
        for (int32_t i = 0; i < m->childCount; ++i) {
            if (!m->children[i])
                m->children[i] = MENewPromptAt(m, i);
            else
                stack.push_back(m->children[i]);
        }
    }
    MEFreeTree(n);
}

// Whatever was in the slot is overwritten without being freed, so the slot should have been
// emptied first.
void PutChild(MENode* p, int32_t i, MENode* c)
{
    p->children[i] = c;
    c->parent = p;
    c->indexInParent = static_cast<int16_t>(i);
}

MENode* PostOrder(MENode* n, const std::function<MENode*(MENode*)>& f)
{
    Step();
    // Each child is detached while it is processed, so f sees a tree without a parent and may free
    // it and answer another. It must not answer null, since PutChild writes to the result.
    for (int32_t i = 0; i < n->childCount; ++i)
        PutChild(n, i, PostOrder(Take(n, i), f));
    return f(n);
}

// The child count does not change, so the null slot is still visited by loops over p until it is
// filled or p is released with Free.
MENode* Take(MENode* p, int32_t i)
{
    MENode* c = p->children[i];
    p->children[i] = nullptr;
    if (c) {
        c->parent = nullptr;
        c->indexInParent = 0;
    }
    return c;
}

std::vector<MENode*> TakeAll(MENode* p)
{
    std::vector<MENode*> c;
    if (p->childCount == 0)
        return c;
    c.reserve(static_cast<size_t>(p->childCount));
    for (int32_t i = 0; i < p->childCount; ++i)
        c.push_back(Take(p, i));
    MESetChildCount(p, 0);
    return c;
}

void SetChildren(MENode* p, std::vector<MENode*> c)
{
    if (c.empty())
        return;
    // Checked before p is touched, so a refusal leaves p without children.
    if (c.size() > static_cast<size_t>(kMEMaxRowChildren))
        throw MEAlgebraRefusal{"The command was stopped: its result would grow too large."};
    MESetChildCount(p, static_cast<int32_t>(c.size()));
    for (size_t i = 0; i < c.size(); ++i) {
        p->children[i] = c[i];
        c[i]->parent = p;
        c[i]->indexInParent = static_cast<int16_t>(i);
    }
}

// Works because Free copes with the slot that Take has just emptied.
MENode* Hoist(MENode* p, int32_t i)
{
    MENode* c = Take(p, i);
    Free(p);
    return c;
}

const MENode* Arg(const MENode* f)
{
    const MENode* a = f->childCount > 0 ? f->children[0] : nullptr;
    while (a && a->kind == kMEId && a->childCount == 1)
        a = a->children[0];
    return a;
}

// Unlike Arg it needs an operand to be present. Each grouping passed through is freed, and f keeps
// an empty slot.
MENode* TakeArg(MENode* f)
{
    MENode* a = Take(f, 0);
    while (a->kind == kMEId && a->childCount == 1)
        a = Hoist(a, 0);
    return a;
}

void ReplaceInPlace(MENode* node, MENode* source) { MEReplaceNode(source, node); }

bool IsNum(const MENode* n) { return MEIsPlainNumber(n) && std::isfinite(n->number->value); }
// Reads the number without a check, so call it only once IsNum has answered true.
double Val(const MENode* n) { return n->number->value; }
bool NumIs(const MENode* n, double v) { return IsNum(n) && Val(n) == v; }
bool IsWholeValue(double v) { return std::isfinite(v) && std::trunc(v) == v && std::fabs(v) <= 9007199254740992.0; }
bool IsWhole(const MENode* n) { return IsNum(n) && IsWholeValue(Val(n)); }

bool IsSymbol(const MENode* n)
{
    return n && (n->kind == kMEChar || n->kind == kMEDummy || (MEIsUnquotedString(n) && !n->text.empty()));
}

bool IsE(const MENode* n)
{
    return n && ((n->kind == kMEChar && n->code == 'e' && n->accents == 0) || (MEIsUnquotedString(n) && n->text == "e"));
}

bool IsPi(const MENode* n)
{
    return n && ((n->kind == kMEChar && n->code == kMESymbolPi) || (MEIsUnquotedString(n) && n->text == "pi"));
}

bool IsImaginary(const MENode* n) { return n && n->kind == kMEChar && n->code == 4876; }
bool IsInfinity(const MENode* n) { return n && ((n->kind == kMEChar && n->code == 4902) || MEIsInfiniteNumber(n)); }

bool IsDerivative(const MENode* n)
{
    return n && n->kind == kMEFunction && n->childCount == 2
        && (n->children[0]->kind == kMEOptotal || n->children[0]->kind == kMEOppartial);
}

// Costs one step however large the trees are, while FreeOf pays one for each node it compares.
bool Equal(const MENode* a, const MENode* b)
{
    Step();
    return METreesEqual(a, b);
}

// Searches for x as a whole subtree, so x^2 + 1 is not free of x, nor of x^2. An empty tree is
// free of everything.
bool FreeOf(const MENode* tree, const MENode* x)
{
    for (const MENode* n = tree; n; n = MEPreorderNextWithin(n, tree)) {
        Step();
        if (METreesEqual(n, x))
            return false;
    }
    return true;
}

bool NonCommuting(const MENode* tree)
{
    for (const MENode* n = tree; n; n = MEPreorderNextWithin(n, tree)) {
        if (n->kind == kMEMatrix || n->kind == kMEBra || n->kind == kMEKet || n->kind == kMEOptotal
            || n->kind == kMEOppartial)
            return true;
        // Only the two lowest accent bits decide: 5 passes the mask as 1 and matches, 3 does not.
        if ((n->kind == kMEChar || n->kind == kMEDummy) && (n->accents & 3) == 1)
            return true;
    }
    return false;
}

bool ExactAdd(double a, double b, double& r)
{
    if (!IsWholeValue(a) || !IsWholeValue(b))
        return false;
    // Adding as doubles would hide the overflow: 2^53 + 1 rounds back to 2^53 and looks valid,
    // whereas the big integer shows it is too large.
    return ToDouble(ToBig(a) + ToBig(b), r);
}

bool ExactMul(double a, double b, double& r)
{
    if (!IsWholeValue(a) || !IsWholeValue(b))
        return false;
    return ToDouble(ToBig(a) * ToBig(b), r);
}

bool ExactPow(double a, int64_t n, double& r)
{
    if (!IsWholeValue(a) || n < 0)
        return false;
    const double magnitude = std::fabs(a);
    // Past 53 bits the power cannot be exact; refuse before computing it.
    if (magnitude > 1 && static_cast<double>(n) * std::log2(magnitude) > 54)
        return false;
    BigInt result = 1, base = ToBig(a);
    // Repeated squaring: for n = 5 the result takes a, then a^4, while the base goes a, a^2, a^4.
    // The test on e > 1 saves a last squaring nobody would use. With n = 0 the result is 1, also
    // for a = 0.
    for (int64_t e = n; e > 0; e >>= 1) {
        if (e & 1)
            result *= base;
        if (e > 1)
            base *= base;
    }
    return ToDouble(result, r);
}

double Gcd(double a, double b)
{
    BigInt x = abs(ToBig(a)), y = abs(ToBig(b));
    return boost::multiprecision::gcd(x, y).convert_to<double>();
}

bool Binomial(int32_t n, int32_t k, double& r)
{
    if (k < 0 || k > n)
        return false;
    // C(n, k) equals C(n, n - k), so the shorter loop is used: C(50, 48) takes 2 rounds.
    k = std::min(k, n - k);
    BigInt c = 1;
    for (int32_t i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return ToDouble(c, r);
}

} // namespace mealg
