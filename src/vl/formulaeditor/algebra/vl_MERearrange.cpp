// vl_MERearrange: the algebra commands that change the shape of an expression or equation
// around the selection: both sides of equations, distributing, factoring out and
// collecting, polynomial division steps, sorting by degree, swapping and moving operands
// (across the equals sign with the inverse operation), isolating a subexpression, and
// rewriting with remembered pattern rules.
#include "vl_MEAlgebraSupport.h"

#include "vl_MEEditing.h"
#include "vl_MEExpression.h"

#include <array>

namespace mealg {

namespace {

// Replaces a node of the expression's tree by an owned tree; the node record stays and is
// answered (it now holds the new content).
MENode* Install(MENode* node, MENode* tree)
{
    ReplaceInPlace(node, tree);
    return node;
}

// The search starts at the parent, so n itself is not considered even when it has the wanted kind.
// The nearest match wins; null means there is none above.
MENode* EnclosingOfKind(MENode* n, int32_t kind)
{
    for (MENode* a = n->parent; a; a = a->parent)
        if (a->kind == kind)
            return a;
    return nullptr;
}

// These are the kinds that AbsorbInto has a branch for. A true answer is no promise: AbsorbInto
// can still refuse, for instance when the factor depends on the bound variable of an integral or
// sum.
bool Absorbing(const MENode* n)
{
    switch (n->kind) {
    case kMEInt:
    case kMEOint:
    case kMESum:
    case kMEProd:
    case kMEPlus:
    case kMEEqual:
    case kMESqrt:
    case kMEPower:
        return true;
    default:
        return false;
    }
}

// The variable of an integral (its first d) or of a sum or product with bounds.
const MENode* BoundVariable(const MENode* n)
{
    // Child 0 is the body and child 1 the lower bound. The variable is known only if that bound is
    // an equation such as i = 1, which gives i; other shapes answer null, and callers then leave
    // the node alone.
    if (IsKind(n, kMESum) || IsKind(n, kMEProd)) {
        if (n->childCount == 3 && IsKind(n->children[1], kMEEqual) && n->children[1]->childCount == 2)
            return n->children[1]->children[0];
        return nullptr;
    }
    // The walk is in preorder and includes n itself, so the outermost, leftmost d with a single
    // operand decides.
    for (const MENode* m = n; m; m = MEPreorderNextWithin(m, n))
        if (m->kind == kMEDiff && m->childCount == 1)
            return m->children[0];
    return nullptr;
}

// Puts f into the product that holds node, beside it (d = -1 left, +1 right); a node that
// is no factor becomes a product with f; the number 1 is replaced by f. Answers f's node.
MENode* InsertFactor(MENode* node, MENode* f, int32_t d)
{
    if (NumIs(node, 1))
        return Install(node, f);
    if (IsKind(node->parent, kMETimes)) {
        MENode* p = node->parent;
        // Inserting at node's own index pushes node to the right, so f lands before it; one more
        // puts f after it. For a node at index 1, d = -1 inserts at 1 and d = +1 at 2.
        const int32_t at = node->indexInParent + (d > 0 ? 1 : 0);
        return MEInsertChildAt(p, at, f);
    }
    // The content is copied because node's own record is about to become the product. Pointers to
    // node stay usable, but they then mean the product and no longer the old operand.
    MENode* content = MECopyTree(node);
    MENode* product = d < 0 ? Times({f, content}) : Times({content, f});
    Install(node, product);
    return node->children[d < 0 ? 0 : 1];
}

// Every term of the sum divided by f (each tidied), then f put in front of the sum.
MENode* DivideTerms(MENode* sum, const MENode* f)
{
    MENode* factor = Copy(f); // f may lie inside the sum
    // Each term is divided as a copy, since the original sum has to stay whole until Install
    // overwrites it. With f = a, the sum a x + b becomes a (x + b / a).
    std::vector<MENode*> t;
    for (int32_t i = 0; i < sum->childCount; ++i)
        t.push_back(Tidy(Over(Copy(sum->children[i]), Copy(factor))));
    Install(sum, Plus(std::move(t)));
    return InsertFactor(sum, factor, -1);
}

// Takes s out of its row; the row keeps its record even when one operand is left (the
// dispatcher folds such rows once the command is done), so that no node the command still
// holds goes away.
MENode* RemoveFromRow(MENode* s)
{
    MENode* p = s->parent;
    // The index has to be read while s still sits in the row, because TakeAll detaches the
    // operands. The node answered has no parent any more: the caller must free it or put it into
    // another tree.
    const int32_t at = s->indexInParent;
    std::vector<MENode*> c = TakeAll(p);
    c.erase(c.begin() + at);
    SetChildren(p, std::move(c));
    return s;
}

} // namespace

MENode* DistributeOverEquations(MENode* n)
{
    n = DropGrouping(n);
    // Children are visited before their parents, so an equation climbs one level per visit until
    // it meets another equation or the root.
    return PostOrder(n, [](MENode* m) {
        if (IsKind(m, kMEEqual))
            return m;
        for (int32_t i = 0; i < m->childCount; ++i) {
            const MENode* eq = m->children[i];
            if (!IsKind(eq, kMEEqual))
                continue;
            std::vector<MENode*> sides;
            // One copy of the whole node is made per side, with the equation's slot filled by that
            // side: 2 (a = b) becomes 2 a = 2 b. An equation of three sides gives three copies.
            for (int32_t j = 0; j < eq->childCount; ++j) {
                MENode* c = Copy(m);
                ReplaceInPlace(c->children[i], Copy(eq->children[j]));
                sides.push_back(c);
            }
            Free(m);
            return Make(kMEEqual, std::move(sides));
        }
        return m;
    });
}

namespace {

// f taken into the absorbing neighbour n (f before n when left).
MENode* AbsorbInto(MENode* n, MENode* f, bool fromLeft)
{
    // withF takes over t but only copies f, so f can be used for many terms and still belongs to
    // the caller if the absorption is refused.
    auto withF = [&](MENode* t) { return fromLeft ? Times({Copy(f), t}) : Times({t, Copy(f)}); };
    MENode* r = nullptr;
    if (IsKind(n, kMEPlus) || IsKind(n, kMEEqual)) {
        std::vector<MENode*> t = TakeAll(n);
        // Each term, or each side of an equation, gets its own copy of the factor: x taken into a
        // + b from the left gives x a + x b.
        for (MENode*& c : t)
            c = SimplifyTree(withF(c));
        SetChildren(n, std::move(t));
        r = n;
    } else if (IsKind(n, kMESqrt) && n->childCount == 1) {
        // Under a square root the factor has to enter squared: 3 times the root of x becomes the
        // root of 9 x. Roots with an explicit index do not come here and are refused.
        MENode* u = Take(n, 0);
        PutChild(n, 0, fromLeft ? Times({SimplifyTree(Pow(Copy(f), Num(2))), u}) : Times({u, SimplifyTree(Pow(Copy(f), Num(2)))}));
        r = n;
    } else if (IsKind(n, kMEPower)) {
        // When the factor equals the base, raising the exponent is enough: x times x^2 becomes
        // x^3.
        if (Equal(f, n->children[0])) {
            MENode* e = Take(n, 1);
            PutChild(n, 1, SimplifyTree(Plus({e, Num(1)})));
        } else {
            // Any other factor enters the base as its root of the same order, so that the outer
            // exponent restores it: f times x^3 becomes (f^(1/3) x)^3.
            MENode* b = Take(n, 0);
            MENode* root = SimplifyTree(Pow(Copy(f), Over(Num(1), Copy(n->children[1]))));
            PutChild(n, 0, fromLeft ? Times({root, b}) : Times({b, root}));
        }
        r = n;
    } else if (IsKind(n, kMEInt) || IsKind(n, kMEOint) || IsKind(n, kMESum) || IsKind(n, kMEProd)) {
        const MENode* v = BoundVariable(n);
        // A factor may go under the integral, sum or product sign only if it does not contain the
        // bound variable. An unknown variable counts as a refusal too.
        if (v && FreeOf(f, v)) {
            MENode* body = Take(n, 0);
            PutChild(n, 0, withF(body));
            r = n;
        }
    }
    // A refusal happens before anything is changed, so n and f are both intact and still owned by
    // the caller. Distribute depends on this when it keeps the factor beside the operand.
    if (!r)
        return nullptr;
    Free(f);
    return r;
}

} // namespace

MENode* Distribute(MENode* sel)
{
    // All work is done on a copy. The selection is overwritten only at the end, so each path that
    // finds nothing to distribute can simply answer sel.
    MENode* n = DropGrouping(Copy(sel));
    MENode* r = nullptr;
    switch (n->kind) {
    case kMETimes: {
        // The rightmost absorbing operand is chosen. In 2 (a + b) x it is the sum at index 1, with
        // 2 in front and x behind.
        int32_t i = n->childCount - 1;
        while (i >= 0 && !Absorbing(n->children[i]))
            --i;
        if (i < 0)
            break;
        // TakeAll empties n, so from here on the operands belong to this block, and freeing n
        // later does not touch them.
        std::vector<MENode*> f = TakeAll(n);
        std::vector<MENode*> before(f.begin(), f.begin() + i), after(f.begin() + i + 1, f.end());
        MENode* op = f[static_cast<size_t>(i)];
        if (!after.empty()) {
            MENode* a = Times(std::move(after));
            if (MENode* absorbed = AbsorbInto(op, a, false))
                op = absorbed;
            else {
                // Refused on the right, the command gives up. The detached operands have no other
                // owner and are freed one by one; r stays null, so the selection is answered
                // unchanged.
                Free(a);
                Free(op);
                for (MENode* b : before)
                    Free(b);
                break;
            }
        }
        // The factors in front come second, after op has perhaps taken in those behind. If they
        // are refused, they stay in front as a plain product, and what was absorbed from the right
        // is kept.
        if (!before.empty()) {
            MENode* b = Times(std::move(before));
            if (MENode* absorbed = AbsorbInto(op, b, true))
                op = absorbed;
            else
                op = Times({b, op});
        }
        r = op;
        break;
    }
    case kMEPlus: {
        // A sum has nothing to multiply out, so a minus sign is drawn out instead: a - b becomes
        // -(-a + b).
        std::vector<MENode*> t = TakeAll(n);
        for (MENode*& c : t)
            c = SimplifyTree(Neg(c));
        r = Neg(Plus(std::move(t)));
        break;
    }
    case kMESum:
        // The sum of a + b splits into the sum of a plus the sum of b, and each new sum needs its
        // own copy of both bounds.
        if (n->childCount == 3 && IsKind(n->children[0], kMEPlus)) {
            std::vector<MENode*> t;
            for (int32_t k = 0; k < n->children[0]->childCount; ++k)
                t.push_back(Make(kMESum, {Copy(n->children[0]->children[k]), Copy(n->children[1]), Copy(n->children[2])}));
            r = Plus(std::move(t));
        }
        break;
    case kMEInt: {
        MENode* c = Copy(n);
        r = IntegrateNode(c);
        break;
    }
    case kMEOver: {
        MENode* a = n->children[0];
        const MENode* c = n->children[1];
        // The denominator goes under each term or each side: (a + b) / c becomes a / c + b / c,
        // and (a = b) / c becomes a / c = b / c.
        if (IsKind(a, kMEPlus) || IsKind(a, kMEEqual)) {
            std::vector<MENode*> t;
            for (int32_t k = 0; k < a->childCount; ++k)
                t.push_back(SimplifyTree(Over(Copy(a->children[k]), Copy(c))));
            r = IsKind(a, kMEPlus) ? Plus(std::move(t)) : Make(kMEEqual, std::move(t));
        } else if (IsKind(a, kMESqrt) && a->childCount == 1) {
            // The denominator moves under the root squared, so the root of a, divided by c,
            // becomes the root of a / c^2.
            r = Make(kMESqrt, {Over(Copy(a->children[0]), Pow(Copy(c), Num(2)))});
            if (S().simplifyAfterCommand)
                r = SimplifyTree(r);
        } else if (IsKind(a, kMEPower)) {
            // The same idea for a power: a^n / c becomes (a / c^(1/n))^n, since raising c^(1/n) to
            // n gives c back.
            r = Pow(Over(Copy(a->children[0]), Pow(Copy(c), Over(Num(1), Copy(a->children[1])))), Copy(a->children[1]));
            if (S().simplifyAfterCommand)
                r = SimplifyTree(r);
        }
        break;
    }
    case kMEPower:
        // A power of an equation is applied to each side, so (a = b)^2 becomes a^2 = b^2.
        if (IsKind(n->children[0], kMEEqual)) {
            std::vector<MENode*> t;
            const MENode* eq = n->children[0];
            for (int32_t k = 0; k < eq->childCount; ++k)
                t.push_back(SimplifyTree(Pow(Copy(eq->children[k]), Copy(n->children[1]))));
            r = Make(kMEEqual, std::move(t));
        }
        break;
    default:
        break;
    }
    // The results above are built from copies or detached operands, so the working copy can go.
    // This also covers the case where r is null.
    if (r != n)
        Free(n);
    if (!r)
        return sel;
    {
        SettingsScope scope;
        // Canonical ordering would move factors away from the side on which they were just put.
        // Only the children are simplified, not r itself, so the outer shape the command produced
        // is kept.
        S().canonicalFactorOrder = false;
        for (int32_t i = 0; i < r->childCount; ++i)
            PutChild(r, i, SimplifyTree(Take(r, i)));
    }
    return Install(sel, CleanUpSigns(r));
}

MENode* FactorOut(MENode* sel)
{
    // The selection is either a whole term of the sum or one factor of a term. In the second case
    // the product may also sit under a minus sign, which is looked through to reach the sum.
    MENode* p = sel->parent;
    if (IsKind(p, kMEPlus))
        return DivideTerms(p, sel);
    if (IsKind(p, kMETimes)) {
        MENode* sum = p->parent;
        if (IsKind(sum, kMEMinus) && IsKind(sum->parent, kMEPlus))
            sum = sum->parent;
        if (IsKind(sum, kMEPlus)) {
            // DivideTerms makes its own copies of the factor and does not take this one over, so
            // it is freed here.
            MENode* f = MECopyTree(sel);
            MENode* r = DivideTerms(sum, f);
            Free(f);
            return r;
        }
    }
    return sel;
}

MENode* CollectFactor(MENode* sel)
{
    MENode* sum = IsKind(sel->parent, kMEPlus) ? sel->parent : nullptr;
    if (!sum)
        sum = EnclosingOfKind(sel, kMEPlus);
    if (!sum)
        return sel;
    // The selection lies inside the sum that Install overwrites below, so the factor is kept as a
    // separate copy.
    MENode* x = Copy(sel);
    std::vector<MENode*> keep, collected;
    MENode* copy = Copy(sum);
    std::vector<MENode*> terms = TakeAll(copy);
    Free(copy);
    for (MENode* t : terms) {
        Step();
        // A term that is the factor itself contributes the coefficient 1. Collecting x in x + a x
        // + b gives the coefficients 1 and a, and the result b + (1 + a) x.
        if (Equal(t, x)) {
            Free(t);
            collected.push_back(Num(1));
            continue;
        }
        // Looking through a negation, a quotient's numerator and another negation.
        MENode* top = t;
        if (IsKind(top, kMEMinus) && top->childCount == 1)
            top = top->children[0];
        if (IsKind(top, kMEOver))
            top = top->children[0];
        if (IsKind(top, kMEMinus) && top->childCount == 1)
            top = top->children[0];
        // Only the first matching factor is removed, so x x a leaves x a as its coefficient. A
        // power such as x^2 is not a product and stays among the kept terms.
        bool found = false;
        if (IsKind(top, kMETimes))
            for (int32_t i = 0; i < top->childCount && !found; ++i)
                if (Equal(top->children[i], x)) {
                    if (top->childCount == 2)
                        MERemoveChild(top, i);
                    else
                        MEDeleteChild(top, i);
                    found = true;
                }
        (found ? collected : keep).push_back(t);
    }
    // No term contained the factor. The original sum was never touched, so only the copies have to
    // be freed.
    if (collected.empty()) {
        for (MENode* t : keep)
            Free(t);
        Free(x);
        return sel;
    }
    MENode* c = Plus(std::move(collected));
    keep.push_back(Times({c, x}));
    Install(sum, Plus(std::move(keep)));
    return sum;
}

namespace {

void SortTerms(MENode* sum, const MENode* x, bool descending)
{
    // Neighbours are exchanged only when strictly out of order, so terms of equal degree keep
    // their relative order. A pass without an exchange ends the sort early.
    for (int32_t pass = 0; pass < sum->childCount; ++pass) {
        bool swapped = false;
        for (int32_t i = 0; i + 1 < sum->childCount; ++i) {
            Step();
            const double a = DegreeIn(sum->children[i], x), b = DegreeIn(sum->children[i + 1], x);
            if (descending ? b > a : b < a) {
                std::swap(sum->children[i], sum->children[i + 1]);
                // Swapping the pointers alone would leave the children with stale positions, and
                // code such as Swap and RemoveFromRow finds a node through indexInParent.
                sum->children[i]->indexInParent = static_cast<int16_t>(i);
                sum->children[i + 1]->indexInParent = static_cast<int16_t>(i + 1);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

MENode* Unwrapped(MENode* n)
{
    while (IsKind(n, kMEId) && n->childCount == 1)
        n = n->children[0];
    return n;
}

} // namespace

MENode* SortByDegree(MENode* sel, bool descending)
{
    // The selection is the variable to sort by, so it must lie inside a sum; a selected sum names
    // no variable and is left alone.
    MENode* sum = IsKind(sel, kMEPlus) ? nullptr : EnclosingOfKind(sel, kMEPlus);
    if (!sum)
        return sel;
    SortTerms(sum, sel, descending);
    return sum;
}

MENode* PolynomialDivisionStep(MENode* sel)
{
    MENode* q = nullptr;
    // The nearest quotient above the selection is the one divided; the selection itself is the
    // variable.
    for (MENode* a = sel->parent; a; a = a->parent)
        if (IsKind(a, kMEOver)) {
            q = a;
            break;
        }
    if (!q)
        return sel;
    // Sorting changes the order of terms, so it is done on a copy, and a refusal leaves the user's
    // expression as it was.
    MENode* work = DropGrouping(Copy(q));
    MENode* num = Unwrapped(work->children[0]);
    MENode* den = Unwrapped(work->children[1]);
    if (!IsKind(num, kMEPlus) || !IsKind(den, kMEPlus)) {
        Free(work);
        return sel;
    }
    MENode* x = Copy(sel);
    SortTerms(num, x, true);
    SortTerms(den, x, true);
    const double m = DegreeIn(num->children[0], x), k = DegreeIn(den->children[0], x);
    // The denominator must really contain the variable, and the numerator's degree must not be
    // smaller. Written as a negated condition, this also refuses a degree that is not a number.
    if (!(k > 0 && m > 0 && m >= k)) {
        Free(work);
        Free(x);
        return sel;
    }
    // The quotient of the two leading terms is the next term of the result. For (x^2 + 3 x + 1) /
    // (x + 1) it is x.
    MENode* quotient = SimplifyTree(Over(Copy(num->children[0]), Copy(den->children[0])));
    std::vector<MENode*> rest;
    // Both leading terms are left out from here on, because the quotient times the denominator's
    // leading term cancels the numerator's leading term exactly.
    for (int32_t i = 1; i < num->childCount; ++i)
        rest.push_back(Copy(num->children[i]));
    std::vector<MENode*> drest;
    for (int32_t i = 1; i < den->childCount; ++i)
        drest.push_back(Copy(den->children[i]));
    MENode* dprime = Plus(std::move(drest));
    MENode* e = Times({Copy(quotient), dprime});
    // With several remaining terms the product has to be multiplied out, or like terms could not
    // combine with the rest. A single remaining term needs no expansion.
    if (IsKind(dprime, kMEPlus)) {
        SettingsScope scope;
        S().expandProducts = true;
        S().expandOnce = true;
        e = SimplifyNode(e);
    }
    // The new numerator is the rest minus the quotient times the denominator's lower terms. In the
    // example that is 3 x + 1 - x, so the result is x + (2 x + 1) / (x + 1) once tidied.
    rest.push_back(Neg(e));
    MENode* r = Plus({quotient, Over(Plus(std::move(rest)), Copy(den))});
    Free(work);
    Free(x);
    if (S().simplifyAfterCommand)
        r = Tidy(r);
    return Install(q, r);
}

MENode* Swap(MENode* sel, int32_t d)
{
    MENode* p = sel->parent;
    if (!p)
        return sel;
    // The parent's kind is not checked, so this exchanges children of any node; SolveFor uses it
    // for the two sides of an equation. A target outside the parent changes nothing.
    const int32_t a = sel->indexInParent, b = a + d;
    if (b < 0 || b >= p->childCount)
        return sel;
    std::swap(p->children[a], p->children[b]);
    p->children[a]->indexInParent = static_cast<int16_t>(a);
    p->children[b]->indexInParent = static_cast<int16_t>(b);
    return sel;
}

MENode* MoveVertical(MENode* sel, bool up)
{
    MENode* p = sel->parent;
    if (!p)
        return sel;
    // Child 0 is the base that carries the scripts, so only children from index 1 on can be raised
    // or lowered.
    if ((IsKind(p, kMEIndexes) || IsKind(p, kMETensor)) && sel->indexInParent > 0) {
        if (IsKind(p, kMEIndexes)) {
            // Lower scripts first, then the upper ones.
            uint32_t mask = 0;
            // An index node only stores how many scripts are lower, while a tensor stores one bit
            // per script. With columns = 2 and three scripts, only bit 2 is set, giving mask 4;
            // raising the first script then makes it 5.
            for (int32_t i = p->columns; i < p->childCount - 1; ++i)
                mask |= 1u << i;
            p->kind = kMETensor;
            MESetPayloadWord(p, mask);
        }
        uint32_t mask = MEPayloadWord(p);
        const uint32_t bit = 1u << (sel->indexInParent - 1);
        mask = up ? (mask | bit) : (mask & ~bit);
        MESetPayloadWord(p, mask);
        return sel;
    }
    auto inverse = [&](const MENode* s) { return CleanUpSigns(SimplifyNode(Pow(Copy(s), Num(-1)))); };
    // The selection must be a whole numerator or denominator, or a direct factor of one.
    MENode* q = IsKind(p, kMEOver) ? p : (IsKind(p, kMETimes) && IsKind(p->parent, kMEOver) ? p->parent : nullptr);
    if (!q)
        return sel;
    const bool inNumerator = (p == q ? sel->indexInParent : p->indexInParent) == 0;
    // Moving up from the numerator or down from the denominator leads nowhere.
    if (up == inNumerator)
        return sel;
    // The inverse has to be built first, because the steps below overwrite or free the selection.
    MENode* power = inverse(sel);
    if (!up) {
        // A whole numerator leaves 1 behind, so a / b becomes 1 / (b a^-1). A mere factor is taken
        // out of its row instead.
        MENode* den = q->children[1];
        if (p == q)
            Install(sel, Num(1));
        else
            Free(RemoveFromRow(sel));
        return InsertFactor(den, power, +1);
    }
    // When the whole denominator moves up, no quotient is left: a / b becomes a b^-1. The
    // numerator lies inside q and must be copied before q is overwritten.
    if (p == q) {
        MENode* numerator = q->children[0];
        MENode* content = MECopyTree(numerator);
        Install(q, content);
        return InsertFactor(q, power, +1);
    }
    // One factor of the denominator moves up and the quotient stays: a / (b c) with c selected
    // becomes a c^-1 / b.
    Free(RemoveFromRow(sel));
    return InsertFactor(q->children[0], power, +1);
}

namespace {

// In these parents an operand can change places with its neighbour. Under any other parent
// MoveOperand goes straight to Leave.
bool RowKind(const MENode* n)
{
    return IsKind(n, kMETimes) || IsKind(n, kMEPlus) || IsKind(n, kMEList) || IsKind(n, kMEEqual);
}

// The equation side that holds node as a direct child of the equation, or null.
bool NeighbourSide(const MENode* side, int32_t d)
{
    // True when side is a direct child of an equation and the equation has a further side in
    // direction d.
    const MENode* eq = side->parent;
    const int32_t j = side->indexInParent + d;
    return IsKind(eq, kMEEqual) && j >= 0 && j < eq->childCount;
}

MENode* Leave(MENode* sel, int32_t d)
{
    MENode* p = sel->parent;
    // Nothing is moved out of a minus or a grouping; the selection widens to the parent. For a
    // grouping, MoveOperand then dissolves the brackets.
    if (IsKind(p, kMEMinus) || IsKind(p, kMEId))
        return p;
    if ((IsKind(p, kMEInt) || IsKind(p, kMESum) || IsKind(p, kMEProd)) && sel->indexInParent == 0) {
        const MENode* v = BoundVariable(p);
        if (!v || !FreeOf(sel, v))
            return sel;
        // The body is replaced by 1 within its own record, so its content has to be copied before
        // it can stand outside.
        MENode* s = MECopyTree(sel);
        Install(sel, Num(1));
        return InsertFactor(p, s, d);
    }
    if (IsKind(p, kMEOver)) {
        MENode* s = MECopyTree(sel);
        // A denominator leaves as its reciprocal and the quotient collapses to its numerator: a /
        // b becomes (1 / b) a to the left or a (1 / b) to the right.
        if (sel->indexInParent == 1) {
            MENode* numerator = MECopyTree(p->children[0]);
            Install(p, numerator);
            return InsertFactor(p, Over(Num(1), s), d);
        }
        // A numerator leaves 1 behind: a / b becomes a (1 / b) when moved left.
        Install(sel, Num(1));
        return InsertFactor(p, s, d);
    }
    if (IsKind(p, kMEPower) && sel->indexInParent == 0) {
        MENode* e = p->children[1];
        // One factor is split off the power and the exponent drops by one to make up for it: x^3
        // becomes x x^2.
        Install(e, Tidy(Plus({MECopyTree(e), Neg(Num(1))})));
        return InsertFactor(p, MECopyTree(sel), d);
    }
    if (IsKind(p, kMEPlus)) {
        if (NeighbourSide(p, d)) {
            MENode* eq = p->parent;
            MENode* other = eq->children[p->indexInParent + d];
            // A term crosses the equals sign negated and lands next to the sign: in a + b = c,
            // moving b right gives a = -b + c.
            MENode* s = RemoveFromRow(sel);
            MENode* negated = CleanUpSigns(SimplifyNode(Neg(s)));
            if (IsKind(other, kMEPlus))
                MEInsertChildAt(other, d > 0 ? 0 : other->childCount, negated);
            else {
                MENode* content = MECopyTree(other);
                Install(other, d > 0 ? Plus({negated, content}) : Plus({content, negated}));
            }
            return p;
        }
        // Without a side to cross to, a term that leaves its sum is factored out of it, just as
        // FactorOut does.
        MENode* f = MECopyTree(sel);
        MENode* r = DivideTerms(p, f);
        Free(f);
        return r;
    }
    if (IsKind(p, kMETimes)) {
        MENode* g = p->parent;
        if (g && NeighbourSide(p, d)) {
            MENode* other = g->children[p->indexInParent + d];
            // A factor crosses as its reciprocal, again next to the equals sign: a x = b with x
            // moved right gives a = (1 / x) b.
            MENode* s = RemoveFromRow(sel);
            MENode* reciprocal = SimplifyTree(Over(Num(1), s));
            return InsertFactor(other, reciprocal, d > 0 ? -1 : +1);
        }
        // Inside a sum a factor cannot leave one term alone, so all terms are divided by it. A
        // minus sign between product and sum is looked through.
        MENode* sum = IsKind(g, kMEMinus) && IsKind(g->parent, kMEPlus) ? g->parent : (IsKind(g, kMEPlus) ? g : nullptr);
        if (sum) {
            MENode* f = MECopyTree(sel);
            MENode* r = DivideTerms(sum, f);
            Free(f);
            return r;
        }
        if (IsKind(g, kMEMinus)) {
            MENode* s = RemoveFromRow(sel);
            return InsertFactor(g, s, d);
        }
        if (IsKind(g, kMEOver)) {
            // From a denominator the factor leaves as a reciprocal: c / (a b) becomes (1 / a) (c /
            // b). From a numerator it leaves unchanged.
            const bool denominator = p->indexInParent == 1;
            MENode* s = RemoveFromRow(sel);
            return InsertFactor(g, denominator ? Over(Num(1), s) : s, d);
        }
        if (IsKind(g, kMESqrt) && g->childCount == 1) {
            MENode* s = RemoveFromRow(sel);
            return InsertFactor(g, Make(kMESqrt, {s}), d);
        }
        // This case must come before the plain grouping below, which would let the factor out
        // without the exponent. Here (a b)^n becomes a^n b^n.
        if (IsKind(g, kMEId) && IsKind(g->parent, kMEPower) && g->indexInParent == 0) {
            MENode* power = g->parent;
            MENode* s = RemoveFromRow(sel);
            MENode* raised = SimplifyTree(Pow(s, Copy(power->children[1])));
            return InsertFactor(power, raised, d);
        }
        if (IsKind(g, kMEId)) {
            MENode* s = RemoveFromRow(sel);
            MENode* content = MECopyTree(g->children[0]);
            Install(g, content);
            return InsertFactor(g, s, d);
        }
        if ((IsKind(g, kMEInt) || IsKind(g, kMESum) || IsKind(g, kMEProd)) && p->indexInParent == 0
            && sel->indexInParent == 0) {
            // As for a whole body, a factor may only pass the sign if it is free of the bound
            // variable.
            const MENode* v = BoundVariable(g);
            if (v && FreeOf(sel, v)) {
                MENode* s = RemoveFromRow(sel);
                return InsertFactor(g, s, d);
            }
        }
    }
    return sel;
}

} // namespace

MENode* MoveOperand(MENode* sel, int32_t d)
{
    MENode* p = sel->parent;
    if (!p)
        return sel;
    const int32_t a = sel->indexInParent;
    // Only an operand with no neighbour in the direction of movement has to leave its row;
    // otherwise it is reordered or absorbed within it.
    const bool atEdge = d < 0 ? a == 0 : a == p->childCount - 1;
    MENode* result = sel;
    if (RowKind(p) && !atEdge) {
        if (S().moveToEnd) {
            // Step by step, so that the row never loses a child on the way.
            while (sel->indexInParent + d >= 0 && sel->indexInParent + d < p->childCount)
                Swap(sel, d);
            result = sel;
        } else if (S().moveIntoNeighbour && IsKind(p, kMETimes)) {
            // The neighbour is fetched before the selection is removed, since the removal
            // renumbers the row; the pointer itself stays good.
            MENode* n = p->children[a + d];
            if (Absorbing(n) || IsKind(n, kMEId) || IsKind(n, kMEOver)) {
                MENode* f = RemoveFromRow(sel);
                MENode* content = MECopyTree(n);
                MENode* absorbed = nullptr;
                // A group is multiplied out only if it holds a sum or an equation. Other contents
                // just gain a factor, and the brackets are put back either way.
                if (IsKind(content, kMEId)) {
                    MENode* inner = Hoist(content, 0);
                    if (IsKind(inner, kMEPlus) || IsKind(inner, kMEEqual))
                        absorbed = AbsorbInto(inner, f, d > 0);
                    else
                        absorbed = d > 0 ? Times({f, inner}) : Times({inner, f});
                    absorbed = Make(kMEId, {absorbed});
                } else if (IsKind(content, kMEOver)) {
                    // A quotient takes the factor into its numerator: 2 (a / b) becomes (2 a) / b.
                    MENode* top = Take(content, 0);
                    PutChild(content, 0, d > 0 ? Times({f, top}) : Times({top, f}));
                    absorbed = content;
                } else
                    absorbed = AbsorbInto(content, f, d > 0);
                if (!absorbed)
                    throw MEAlgebraRefusal{""};
                result = Install(n, absorbed);
            } else {
                result = Swap(sel, d);
            }
        } else {
            result = Swap(sel, d);
        }
    } else {
        result = Leave(sel, d);
    }
    // Brackets around the answered node have no further use after the move and are dissolved,
    // unless they enclose a function's argument.
    if (IsKind(result, kMEId) && result->childCount == 1 && !MEIsFunctionArgument(result)) {
        MENode* content = MECopyTree(result->children[0]);
        Install(result, content);
    }
    return result;
}

namespace {

// This depends on the order of the kind constants: each function and its inverse lie six apart, in
// the trigonometric block and again in the hyperbolic one. Zero means there is no inverse.
int32_t InverseKind(int32_t kind)
{
    if (kind >= kMESin && kind <= kMESec)
        return kind + 6;
    if (kind >= kMEAsin && kind <= kMEAsec)
        return kind - 6;
    if (kind >= kMESinh && kind <= kMESech)
        return kind + 6;
    if (kind >= kMEAsinh && kind <= kMEAsech)
        return kind - 6;
    return 0;
}

// SolveFor relies on this list: kinds accepted here but without a case of their own in its switch
// must be ones that InverseKind knows.
bool Solvable(const MENode* n)
{
    const int32_t k = n->kind;
    return (k >= kMESin && k <= kMEAsech) || k == kMELog || k == kMEId || k == kMEPlus || k == kMETimes || k == kMEOver
        || k == kMEPower || k == kMEMinus || k == kMELn || k == kMESqrt;
}

// Everything of the row but child i.
MENode* Others(const MENode* row, int32_t i, bool product)
{
    std::vector<MENode*> c;
    for (int32_t k = 0; k < row->childCount; ++k)
        if (k != i)
            c.push_back(Copy(row->children[k]));
    return product ? Times(std::move(c)) : Plus(std::move(c));
}

} // namespace

MENode* SolveFor(MENode* sel)
{
    MENode* p = sel->parent;
    if (!p)
        return sel;
    // A selection that is already the whole right side is solved for; exchanging the sides is
    // enough.
    if (IsKind(p, kMEEqual) && p->childCount == 2 && sel->indexInParent == 1) {
        Swap(sel, -1);
        return sel;
    }
    MENode* eq = EnclosingOfKind(sel, kMEEqual);
    if (!eq || eq->childCount != 2)
        return sel;
    std::vector<MENode*> path; // from the side down to the selection
    for (MENode* a = sel; a != eq; a = a->parent)
        path.insert(path.begin(), a);
    // The selection itself is skipped, and the check runs outward from it. The innermost operation
    // that cannot be undone is answered, and nothing has been changed by then.
    for (size_t i = path.size() - 1; i-- > 0;)
        if (!Solvable(path[i]))
            return path[i];
    MENode* side = path.front();
    const int32_t sideIndex = side->indexInParent;
    MENode* o = Copy(eq->children[1 - sideIndex]);
    // Each round undoes the outermost remaining operation by applying its inverse to the other
    // side. For x in 2 x + 3 = 11, o runs from 11 over 11 - 3 to (11 - 3) / 2, which is 4.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        Step();
        const MENode* f = path[i];
        const MENode* g = path[i + 1];
        const int32_t gi = g->indexInParent;
        switch (f->kind) {
        case kMETimes: o = Over(o, Others(f, gi, true)); break;
        case kMEPlus: o = Plus({o, Neg(Others(f, gi, false))}); break;
        case kMEMinus: o = Neg(o); break;
        case kMEId: break;
        // With one operand the base is 10. Otherwise child 1 is the base b: log_b(y) = o gives y =
        // b^o, or b = y^(1/o) when the base is sought.
        case kMELog:
            if (f->childCount == 1)
                o = Pow(Num(10), o);
            else if (gi == 0)
                o = Pow(Copy(f->children[1]), o);
            else
                o = Pow(Copy(f->children[0]), Over(Num(1), o));
            break;
        // Child 1, if there is one, is the root's index. When the index is sought, it is 1 over
        // the logarithm of o to the base of the radicand: for a root of 8 that equals 2, this is 1
        // / log_8(2) = 3.
        case kMESqrt:
            if (f->childCount == 1)
                o = Pow(o, Num(2));
            else if (gi == 0)
                o = Pow(o, Copy(f->children[1]));
            else
                o = Over(Num(1), Make(kMELog, {o, Copy(f->children[0])}));
            break;
        case kMEOver:
            // From a / b = o follows a = o b, or b = a / o if the denominator is sought.
            o = gi == 0 ? Times({o, Copy(f->children[1])}) : Over(Copy(f->children[0]), o);
            break;
        case kMEPower:
            // A sought base needs the matching root of o, a sought exponent the logarithm of o to
            // the base, written as ln when the base is e.
            if (gi == 0)
                o = Pow(o, Over(Num(1), Copy(f->children[1])));
            else if (IsE(f->children[0]))
                o = Fn(kMELn, o);
            else
                o = Make(kMELog, {o, Copy(f->children[0])});
            break;
        case kMELn: o = Pow(Name("e"), o); break;
        default:
            o = Fn(InverseKind(f->kind), o);
            break;
        }
    }
    if (S().simplifyAfterCommand)
        o = Tidy(Tidy(o));
    // The selection lies inside the side that Install overwrites, so it is copied first. o was
    // built from copies alone and does not depend on that side either.
    MENode* s = MECopyTree(sel);
    Install(eq->children[1 - sideIndex], o);
    MENode* newSide = Install(side, s);
    // The unknown should end up on the left, so the sides change places if it was found on the
    // right.
    if (sideIndex == 1)
        Swap(newSide, -1);
    return newSide;
}

namespace {

// Holds either a single rule or a list of rules, as one tree owned here. Null means that no rule
// is remembered.
MENode* gRules = nullptr;

using Bindings = std::array<MENode*, 256>;

void ClearBindings(Bindings& b)
{
    // The slots own copies of the matched subtrees. They must be emptied before the next pattern
    // is tried, because a failed match can leave some of them filled.
    for (MENode*& n : b) {
        MEFreeTree(n);
        n = nullptr;
    }
}

bool Match(const MENode* t, const MENode* q, Bindings& b)
{
    Step();
    if (q->kind == kMEDummy) {
        MENode*& slot = b[q->code & 0xFF];
        // A variable without accents matches any subtree. Its first occurrence fixes the value and
        // later ones must equal it, so a pattern v + v fits x + x but not x + y.
        if (q->accents == 0) {
            if (!slot) {
                slot = Copy(t);
                return true;
            }
            return Equal(slot, t);
        }
        // An accented variable matches only a character that carries at least the same accents.
        // The character is bound without them: accent bits 3 against a pattern's 1 bind as 2, and
        // a later occurrence must again add up to 3.
        if (t->kind != kMEChar || (t->accents & q->accents) != q->accents)
            return false;
        if (!slot) {
            slot = Copy(t);
            slot->accents = static_cast<uint16_t>(t->accents & ~q->accents);
            return true;
        }
        return slot->kind == kMEChar && slot->code == t->code && (slot->accents | q->accents) == t->accents;
    }
    // The comparison is structural, with the same number of children in the same order: a pattern
    // of two terms does not fit a sum of three.
    if (q->kind != t->kind || q->childCount != t->childCount)
        return false;
    if (q->kind == kMENum)
        return IsNum(q) && IsNum(t) && Val(q) == Val(t);
    if (q->kind == kMEChar)
        return q->code == t->code && (q->accents & 0x1FF) == (t->accents & 0x1FF);
    if (q->kind == kMEString)
        return q->text == t->text;
    if (q->kind == kMEMatrix && (q->code != t->code || q->columns != t->columns))
        return false;
    for (int32_t i = 0; i < q->childCount; ++i)
        if (!Match(t->children[i], q->children[i], b))
            return false;
    return true;
}

// The replacement with every bound pattern variable substituted.
MENode* Instantiate(const MENode* replacement, const Bindings& b)
{
    MENode* r = Copy(replacement);
    for (int32_t code = 0; code < 256; ++code) {
        // Variables that the pattern did not bind stay in the replacement as they are.
        if (!b[code])
            continue;
        r = PostOrder(r, [&](MENode* m) {
            if (m->kind != kMEDummy || m->code != code)
                return m;
            Free(m);
            return Copy(b[code]);
        });
    }
    return r;
}

// Tries one rule at the node; answers the rewritten tree or null.
MENode* TryRule(const MENode* node, const MENode* rule)
{
    Bindings b{};
    std::vector<const MENode*> patterns;
    const MENode* replacement = nullptr;
    // For both arrows the left operand is the pattern and the right one the replacement.
    if ((IsKind(rule, kMERightarrow) || IsKind(rule, kMELeftarrow)) && rule->childCount == 2) {
        patterns.push_back(rule->children[0]);
        replacement = rule->children[1];
    } else if (IsKind(rule, kMEEqual) && rule->childCount >= 2) {
        // All sides but the last are patterns for the last: the rule a = b = c turns both a and b
        // into c, trying a first.
        for (int32_t i = 0; i + 1 < rule->childCount; ++i)
            patterns.push_back(rule->children[i]);
        replacement = rule->children[rule->childCount - 1];
    }
    for (const MENode* q : patterns) {
        ClearBindings(b);
        if (Match(node, q, b)) {
            MENode* r = Instantiate(replacement, b);
            ClearBindings(b);
            return r;
        }
    }
    ClearBindings(b);
    return nullptr;
}

MENode* ApplyAt(MENode* n)
{
    Step();
    const MENode* rules = gRules;
    const int32_t count = IsKind(rules, kMEList) ? rules->childCount : 1;
    // Rules are tried in list order, and the first that fits is the only one applied at this node.
    for (int32_t i = 0; i < count; ++i) {
        const MENode* rule = IsKind(rules, kMEList) ? rules->children[i] : rules;
        if (MENode* r = TryRule(n, rule)) {
            // The new tree is built from copies, so the old node can be freed. The result is not
            // visited again, so a rule whose result contains its own pattern cannot run on
            // forever.
            Free(n);
            return r; // the visit goes on after the new subtree
        }
    }
    // ApplyAt may free its argument and answer another node, so each child is detached first and
    // the answer put back in its place.
    for (int32_t i = 0; i < n->childCount; ++i)
        PutChild(n, i, ApplyAt(Take(n, i)));
    return n;
}

} // namespace

void RememberRule(const MENode* sel)
{
    // \name -> tree defines a macro that the name expands to when it is typed. The arrow the
    // rule key types (code 4115) is the table's leftarrow; both arrows make rules.
    if ((IsKind(sel, kMERightarrow) || IsKind(sel, kMELeftarrow)) && sel->childCount == 2
        && MEIsUnquotedString(sel->children[0])
        && sel->children[0]->text.size() > 1 && sel->children[0]->text[0] == '\\') {
        MEAddMacro(std::string_view(sel->children[0]->text).substr(1), sel->children[1]);
        return;
    }
    // The rules keep their own copy, so later edits of the selection do not affect them. A new
    // rule or list replaces the previous one entirely.
    MENode* copy = MECopyTree(sel);
    MEFreeTree(gRules);
    gRules = copy;
}

MENode* ApplyRules(MENode* n)
{
    if (!gRules)
        return n;
    // ApplyAt takes n over and may answer a different root, so callers must go on with the
    // answered tree.
    n = ApplyAt(n);
    return S().simplifyAfterCommand ? Tidy(n) : n;
}

void ClearRules()
{
    MEFreeTree(gRules);
    gRules = nullptr;
}

} // namespace mealg
