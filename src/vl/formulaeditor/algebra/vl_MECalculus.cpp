// vl_MECalculus: the calculus commands of the algebra: derivatives written in the formula,
// integrals of simple integrands, substitutions, sums and products with bounds, the
// trigonometric rewrites, power series and the special forms.
#include "vl_MEAlgebraSupport.h"

#include <cmath>

namespace mealg {

namespace {

// log10(e), which is also 1/ln 10. It turns the derivative of a one-argument log into
// kLog10E·u'/u.
constexpr double kLog10E = 0.4342944819032518;

// Applies one differentiation rule per node, with respect to x. It borrows x and the operand and
// builds results from copies, so the caller still owns and frees what it passed in. With oneStep
// set, the outermost rule is applied and the derivatives it calls for stay written in the formula.
struct Differentiator {
    const MENode* x;
    bool partial;
    bool oneStep;

    // Builds the unevaluated d/dx or partial applied to a copy of f. It is both the inner result
    // in one-step mode and the fallback for forms that no rule covers.
    MENode* Shown(const MENode* f) const
    {
        return Make(kMEFunction, {Make(partial ? kMEOppartial : kMEOptotal, {Copy(x)}), Copy(f)});
    }
    // The single place where the two modes part. For x·sin x, one-step mode gives x·(d/dx sin x) +
    // sin x·(d/dx x), while full mode recurses and gives x·cos x + sin x.
    MENode* Inner(const MENode* f) const { return oneStep ? Shown(f) : D(f); }

    // The chain rule: takes ownership of outer, the derivative already formed at u, and multiplies
    // it by the derivative of u.
    MENode* Chain(MENode* outer, const MENode* u) const { return Times({outer, Inner(u)}); }

    // Derivatives of the one-argument functions. The result is nullptr for a kind without a rule,
    // which D turns into a shown derivative. The lambdas copy u on each use because a node can
    // have only one parent.
    MENode* Function(const MENode* f) const
    {
        const MENode* u = Arg(f);
        auto fn = [&](int32_t kind) { return Fn(kind, Copy(u)); };
        auto sq = [](MENode* a) { return Pow(a, Num(2)); };
        auto minusU2 = [&]() { return Plus({Num(1), Neg(sq(Copy(u)))}); };
        switch (f->kind) {
        case kMESin: return Chain(fn(kMECos), u);
        case kMECos: return Neg(Chain(fn(kMESin), u));
        case kMETan: return Chain(sq(fn(kMESec)), u);
        case kMECot: return Neg(Chain(sq(fn(kMECsc)), u));
        case kMECsc: return Neg(Times({fn(kMECsc), fn(kMECot), Inner(u)}));
        case kMESec: return Times({fn(kMESec), fn(kMETan), Inner(u)});
        case kMESinh: return Chain(fn(kMECosh), u);
        case kMECosh: return Chain(fn(kMESinh), u);
        case kMETanh: return Chain(sq(fn(kMESech)), u);
        case kMECoth: return Neg(Chain(sq(fn(kMECsch)), u));
        case kMECsch: return Neg(Times({fn(kMECsch), fn(kMECoth), Inner(u)}));
        case kMESech: return Neg(Times({fn(kMESech), fn(kMETanh), Inner(u)}));
        case kMEAsin: return Over(Inner(u), Make(kMESqrt, {minusU2()}));
        case kMEAcos: return Neg(Over(Inner(u), Make(kMESqrt, {minusU2()})));
        case kMEAtan: return Over(Inner(u), Plus({Num(1), sq(Copy(u))}));
        case kMEAcot: return Neg(Over(Inner(u), Plus({Num(1), sq(Copy(u))})));
        // The absolute value belongs to the formula: the arccosecant falls on both branches, so
        // -u'/(|u|·sqrt(u² - 1)) has the right sign for negative u too.
        case kMEAcsc:
            return Neg(Over(Inner(u), Times({fn(kMEAbs), Make(kMESqrt, {Plus({sq(Copy(u)), Neg(Num(1))})})})));
        case kMEAsec:
            return Over(Inner(u), Times({fn(kMEAbs), Make(kMESqrt, {Plus({sq(Copy(u)), Neg(Num(1))})})}));
        case kMEAsinh: return Over(Inner(u), Make(kMESqrt, {Plus({Num(1), sq(Copy(u))})}));
        case kMEAcosh: return Over(Inner(u), Make(kMESqrt, {Plus({sq(Copy(u)), Neg(Num(1))})}));
        case kMEAtanh: return Over(Inner(u), minusU2());
        case kMEAcoth: return Over(Inner(u), Neg(Plus({sq(Copy(u)), Neg(Num(1))})));
        case kMEAcsch:
            return Neg(Over(Inner(u), Times({fn(kMEAbs), Make(kMESqrt, {Plus({Num(1), sq(Copy(u))})})})));
        case kMEAsech: return Neg(Over(Inner(u), Times({Copy(u), Make(kMESqrt, {minusU2()})})));
        case kMEExp: return Chain(fn(kMEExp), u);
        case kMEAbs: return Chain(fn(kMESgn), u);
        default: return nullptr;
        }
    }

    // Returns a new tree for the derivative of f and leaves f untouched. The tests before the
    // switch handle operands that need no rule; their order matters, since the variable itself has
    // to give 1 before any constant test sees it.
    MENode* D(const MENode* f) const
    {
        Step();
        // The variable may be a compound expression. It is matched as a whole here, because the
        // symbol test further down would not catch it.
        if (!IsSymbol(x) && Equal(f, x))
            return Num(1);
        // This shortcut is limited to partials. In a total derivative another symbol may depend on
        // x, so being free of x does not make an operand constant.
        if (partial && !oneStep && FreeOf(f, x))
            return Num(0);
        if (IsNum(f))
            return Num(0);
        if (IsSymbol(f)) {
            if (Equal(f, x))
                return Num(1);
            // For a total d/dx, y stays as the shown dy/dx, while e, pi and the imaginary unit
            // give 0. A partial treats other symbols as constants.
            if (IsE(f) || IsPi(f) || IsImaginary(f) || partial)
                return Num(0);
            return Shown(f);
        }
        MENode* r = nullptr;
        switch (f->kind) {
        case kMEId:
            // Grouping is looked through with D rather than Inner, so a pair of parentheses does
            // not use up the one step.
            return f->childCount == 1 ? D(f->children[0]) : Shown(f);
        case kMETimes: {
            // A leading number is pulled out before the product rule, which would otherwise add a
            // term with the derivative of that number. 3·x·y becomes 3 times the derivative of
            // x·y.
            if (IsNum(f->children[0])) {
                std::vector<MENode*> rest;
                for (int32_t i = 1; i < f->childCount; ++i)
                    rest.push_back(Copy(f->children[i]));
                MENode* v = Times(std::move(rest));
                r = Times({Copy(f->children[0]), Inner(v)});
                Free(v);
                break;
            }
            std::vector<MENode*> rest;
            for (int32_t i = 1; i < f->childCount; ++i)
                rest.push_back(Copy(f->children[i]));
            // A product of several factors is split into the first factor u and the product v of
            // the others; Inner(v) then splits v again in full mode. v is a temporary, freed once
            // the copies have been made.
            MENode* v = Times(std::move(rest));
            const MENode* u = f->children[0];
            r = Plus({Times({Copy(u), Inner(v)}), Times({Copy(v), Inner(u)})});
            Free(v);
            break;
        }
        case kMEPlus: {
            std::vector<MENode*> t;
            for (int32_t i = 0; i < f->childCount; ++i)
                t.push_back(Inner(f->children[i]));
            r = Plus(std::move(t));
            break;
        }
        case kMEMinus:
            // Only the one-operand sign is differentiated; any other minus node remains a shown
            // derivative.
            if (f->childCount != 1)
                return Shown(f);
            r = Neg(Inner(f->children[0]));
            break;
        // The sign function is constant on either side of its jump, so its derivative is taken as
        // 0.
        case kMESgn:
            return Num(0);
        case kMELog:
            // A second child is the base of the logarithm, and such a logarithm is left as a shown
            // derivative. SpecialForms can rewrite it as a quotient of two one-argument
            // logarithms.
            if (f->childCount != 1)
                return Shown(f);
            r = Over(Times({Num(kLog10E), Inner(Arg(f))}), Copy(Arg(f)));
            break;
        case kMELn:
            r = Over(Inner(Arg(f)), Copy(Arg(f)));
            break;
        case kMESqrt:
            if (f->childCount != 1)
                return Shown(f);
            r = Over(Inner(Arg(f)), Times({Num(2), Make(kMESqrt, {Copy(Arg(f))})}));
            break;
        case kMESum:
            if (f->childCount != 3)
                return Shown(f);
            // The derivative moves inside the sum and stays shown there even in full mode; the
            // index equation and the upper bound are copied unchanged.
            r = Make(kMESum, {Shown(f->children[0]), Copy(f->children[1]), Copy(f->children[2])});
            break;
        case kMEOver: {
            const MENode* u = f->children[0];
            const MENode* v = f->children[1];
            // The quotient rule, (v·u' - u·v')/v². The order of the two products fixes the sign.
            r = Over(Plus({Times({Copy(v), Inner(u)}), Neg(Times({Copy(u), Inner(v)}))}), Pow(Copy(v), Num(2)));
            break;
        }
        case kMEPower: {
            const MENode* u = f->children[0];
            const MENode* w = f->children[1];
            // The base e comes first: e^w gives e^w·w', without the ln e factor that the general
            // rule would bring in.
            if (IsE(u)) {
                r = Times({Copy(f), Inner(w)});
            } else if (IsNum(w)) {
                MENode* lower = Pow(Copy(u), Num(Val(w) - 1));
                // x³ becomes 3·x². The factor u' is left out when the base is the variable itself,
                // so one-step mode does not leave a needless dx/dx behind.
                r = Equal(u, x) ? Times({Num(Val(w)), lower}) : Times({Num(Val(w)), lower, Inner(u)});
            } else if (!IsSymbol(x) || !FreeOf(w, x)) {
                // Variable exponent: (u^w)' = u^w·(ln u·w' + w/u·u'). For x^x the bracket is ln
                // x·1 + (x/x)·1. A compound variable takes this route as well, whatever the
                // exponent contains.
                r = Times({Copy(f),
                    Plus({Times({Fn(kMELn, Copy(u)), Inner(w)}), Times({Over(Copy(w), Copy(u)), Inner(u)})})});
            } else {
                // A symbolic exponent free of x is treated as constant, so x^n gives n·x^(n - 1).
                MENode* lower = Pow(Copy(u), Plus({Copy(w), Neg(Num(1))}));
                r = Equal(u, x) ? Times({Copy(w), lower}) : Times({Copy(w), lower, Inner(u)});
            }
            break;
        }
        default:
            r = Function(f);
            if (!r)
                return Shown(f);
        }
        return SimplifyShallow(r);
    }
};

// A shown derivative: the function node of d/dx or a partial, applied to its operand.
MENode* EvaluateShown(MENode* n, bool oneStep)
{
    // Takes n over and returns its replacement. A node that is not a derivative, or whose operator
    // names no variable, comes back unchanged.
    if (!IsDerivative(n))
        return n;
    MENode* op = n->children[0];
    if (op->childCount < 1)
        return n;
    const bool partial = op->kind == kMEOppartial;
    // The differentiator borrows the variable from inside n, so n must outlive the call to D.
    Differentiator d{op->children[0], partial, oneStep};
    MENode* operand = n->children[1];
    if (op->childCount >= 2) {
        // A higher derivative: one command evaluates one order.
        MENode* inner = d.D(operand);
        MENode* order = Take(op, 1);
        // The order drops by one while the operand is replaced by its derivative: the second
        // derivative of x³ becomes the derivative of order 1 of 3·x². The new operand is computed
        // before the old one is freed.
        PutChild(op, 1, SimplifyNode(Plus({order, Neg(Num(1))})));
        Free(Take(n, 1));
        PutChild(n, 1, inner);
        return SimplifyShallow(n);
    }
    MENode* r = d.D(operand);
    Free(n);
    return r;
}

// The first "diff" node of the subtree in preorder.
MENode* FirstDiff(MENode* tree)
{
    // The result still belongs to the tree. Without a diff node the integration variable is
    // unknown, and IntegrateNode then leaves the integral alone.
    for (MENode* n = tree; n; n = MEPreorderNextWithin(n, tree))
        if (n->kind == kMEDiff && n->childCount == 1)
            return n;
    return nullptr;
}

MENode* Integral(MENode* integrand) { return Make(kMEInt, {integrand}); }

} // namespace

MENode* EvaluateDerivatives(MENode* n, bool oneStep)
{
    // Grouping is dropped and the tree simplified first, so that the rules meet plain operands,
    // such as a number at the front of a product. The post-order walk then evaluates nested
    // derivatives before those that contain them.
    n = SimplifyTree(DropGrouping(n));
    n = PostOrder(n, [oneStep](MENode* m) { return EvaluateShown(m, oneStep); });
    return Tidy(n);
}

// Takes one integral over and applies one rule. Bounds become a substitution; an indefinite
// integral is solved or broken into smaller integrals. An integral that fits no rule is returned
// unchanged.
MENode* IntegrateNode(MENode* in)
{
    // Child 0 is the integrand with its diff, child 1 the lower bound or single point, child 2 the
    // upper bound. The integral of x dx from 0 to 1 becomes the indefinite integral with x = 0 and
    // 1 attached, still to be integrated and then evaluated by EvaluateSubstitution.
    if (in->childCount == 2 || in->childCount == 3) {
        MENode* d = FirstDiff(in->children[0]);
        if (!d)
            return in;
        MENode* x = Copy(d->children[0]);
        MENode* indefinite = Integral(Take(in, 0));
        MENode* first = Take(in, 1);
        MENode* second = in->childCount == 3 ? Take(in, 2) : nullptr;
        Free(in);
        if (second)
            return Make(kMESubstitution, {indefinite, Make(kMEEqual, {x, first}), second});
        return Make(kMESubstitution, {indefinite, Make(kMEEqual, {x, first})});
    }
    if (in->childCount != 1)
        return in;
    MENode* d0 = FirstDiff(in->children[0]);
    if (!d0)
        return in;
    MENode* dx = Copy(d0);
    // The work is done on a copy in which the diff is replaced by 1, so x·dx simplifies to x. The
    // original stays intact in case no rule fits.
    MENode* g = Copy(in->children[0]);
    ReplaceInPlace(FirstDiff(g), Num(1));
    g = SimplifyTree(g);
    const MENode* x = dx->children[0];
    MENode* r = nullptr;
    // A constant integrand c gives c·x. Testing this first also means that the product rule below
    // has at least one factor containing x.
    if (FreeOf(g, x)) {
        r = Times({g, Copy(x)});
    } else if (Equal(g, x)) {
        Free(g);
        r = Over(Pow(Copy(x), Num(2)), Num(2));
    } else if (IsKind(g, kMETimes)) {
        std::vector<MENode*> f = TakeAll(g);
        Free(g);
        std::vector<MENode*> outside, rest;
        // Constant factors move out: for 3·x, 3 goes outside and x stays under a new integral with
        // its own dx.
        for (MENode* c : f)
            (FreeOf(c, x) ? outside : rest).push_back(c);
        // With no constant factor to move out, the result would be the same integral again, so the
        // factors are freed and r stays null.
        if (outside.empty()) {
            for (MENode* c : rest)
                Free(c);
        } else {
            rest.push_back(Copy(dx));
            outside.push_back(Integral(Times(std::move(rest))));
            r = Times(std::move(outside));
        }
    } else if (IsKind(g, kMEPlus)) {
        std::vector<MENode*> t = TakeAll(g);
        Free(g);
        // Each term gets its own integral with its own copy of dx; the new integrals are not
        // solved in this call.
        for (MENode*& c : t)
            c = Integral(Times({c, Copy(dx)}));
        r = Plus(std::move(t));
    } else if (IsKind(g, kMEMinus) && g->childCount == 1) {
        r = Neg(Integral(Times({Hoist(g, 0), Copy(dx)})));
    } else if (IsKind(g, kMEPower) && Equal(g->children[0], x) && FreeOf(g->children[1], x)) {
        MENode* e = SimplifyTree(Copy(g->children[1]));
        // The exponent -1 must be caught before the power rule, where e + 1 would put 0 in the
        // denominator.
        if (NumIs(e, -1)) {
            Free(e);
            r = Fn(kMELn, Copy(x));
        } else {
            // x³ gives x⁴/4. A symbolic exponent n is accepted too and gives x^(n + 1)/(n + 1).
            // The sum takes e over, and up is needed twice, hence the copy.
            MENode* up = SimplifyNode(Plus({e, Num(1)}));
            r = Over(Pow(Copy(x), Copy(up)), up);
        }
        Free(g);
    } else {
        Free(g);
    }
    // x points into dx, so dx is freed only after the result has been built.
    Free(dx);
    if (!r)
        return in;
    Free(in);
    return r;
}

MENode* IntegrateAll(MENode* n)
{
    n = PostOrder(n, [](MENode* m) { return IsKind(m, kMEInt) ? IntegrateNode(m) : m; });
    return Tidy(n);
}

// Replaces nodes of the tree that equal x, which may be a compound expression, by copies of v. It
// takes over the tree but only borrows x and v, so neither may lie inside the tree: matching nodes
// are freed during the walk.
MENode* Substitute(MENode* tree, const MENode* x, const MENode* v)
{
    return PostOrder(tree, [x, v](MENode* m) {
        if (!Equal(m, x))
            return m;
        Free(m);
        return Copy(v);
    });
}

MENode* EvaluateSubstitution(MENode* s)
{
    // Expected shape: expression, equation "variable = value", and optionally a second value.
    // Anything else is returned untouched.
    if (!IsKind(s, kMESubstitution) || s->childCount < 2 || !IsKind(s->children[1], kMEEqual)
        || s->children[1]->childCount != 2)
        return s;
    // Two values mean upper minus lower: x² between x = 0 and 2 becomes (x² at x = 2) - (x² at x =
    // 0). Both parts are returned as one-value substitutions that are not yet evaluated.
    if (s->childCount == 3) {
        MENode* e = Take(s, 0);
        MENode* eq = Take(s, 1);
        MENode* b = Take(s, 2);
        Free(s);
        MENode* upper = Make(kMESubstitution, {Copy(e), Make(kMEEqual, {Copy(eq->children[0]), b})});
        MENode* lower = Make(kMESubstitution, {e, eq});
        return Plus({upper, Neg(lower)});
    }
    // The expression is detached while the equation stays in s, so the variable and value remain
    // valid until Substitute has finished.
    MENode* e = Take(s, 0);
    const MENode* eq = s->children[1];
    e = Substitute(e, eq->children[0], eq->children[1]);
    Free(s);
    return S().simplifyAfterCommand ? Tidy(e) : e;
}

MENode* EvaluateSubstitutions(MENode* n)
{
    n = PostOrder(n, [](MENode* m) { return IsKind(m, kMESubstitution) ? EvaluateSubstitution(m) : m; });
    return S().simplifyAfterCommand ? Tidy(n) : n;
}

namespace {

// The shape that Peel and ExpandFinite rely on: body, equation "index = lower bound", upper bound.
// Both index into these children without further tests.
bool BoundedOperator(const MENode* n)
{
    return (IsKind(n, kMESum) || IsKind(n, kMEProd)) && n->childCount == 3 && IsKind(n->children[1], kMEEqual)
        && n->children[1]->childCount == 2;
}

// The body with the index replaced by value, tidied. It takes value over but leaves the operator
// unchanged, so it can be called repeatedly on the same sum.
MENode* TermAt(const MENode* op, MENode* value)
{
    MENode* t = Substitute(Copy(op->children[0]), op->children[1]->children[0], value);
    Free(value);
    return Tidy(t);
}

// Splits off the first term: the sum of k² from k = 1 to n becomes 1 plus the sum from k = 2 to n.
// Products work the same way with a factor.
MENode* Peel(MENode* n)
{
    if (!BoundedOperator(n))
        return n;
    MENode* lower = n->children[1]->children[1];
    // With equal bounds a single term is left, and it replaces the operator.
    if (Equal(lower, n->children[2])) {
        MENode* t = TermAt(n, Copy(lower));
        Free(n);
        return t;
    }
    // The term has to be built before the lower bound is raised, because TermAt reads the body and
    // index from n.
    MENode* first = TermAt(n, Copy(lower));
    ReplaceInPlace(lower, SimplifyTree(Plus({Copy(lower), Num(1)})));
    return n->kind == kMESum ? Plus({first, n}) : Times({first, n});
}

MENode* ExpandFinite(MENode* n)
{
    if (!BoundedOperator(n))
        return n;
    const MENode* a = n->children[1]->children[1];
    const MENode* b = n->children[2];
    // Both bounds must be numbers at most 100 apart, which limits the expansion to 101 terms.
    // Bounds 1 and 101 still expand; 0 and 101 do not.
    if (!IsNum(a) || !IsNum(b) || Val(b) - Val(a) > 100)
        return n;
    if (Val(b) < Val(a)) {
        Free(n);
        return Num(0);
    }
    std::vector<MENode*> terms;
    for (double k = Val(a); k <= Val(b); k += 1)
        terms.push_back(TermAt(n, Num(k)));
    const bool sum = n->kind == kMESum;
    Free(n);
    return sum ? Plus(std::move(terms)) : Times(std::move(terms));
}

// Expects x >= 0, which the caller checks. Whole values below 30 are multiplied out, with 0 and 1
// giving 1 because the loop does not run; others use gamma(x + 1), so 0.5 gives about 0.886. A
// result too large for a double, as from 171 on, returns nullptr.
MENode* Factorial(double x)
{
    if (IsWholeValue(x) && x < 30) {
        double r = 1;
        for (double k = 2; k <= x; k += 1)
            r *= k;
        return Num(r);
    }
    const double g = std::tgamma(x + 1);
    return std::isfinite(g) ? Num(g) : nullptr;
}

// Takes u over. The common logarithm gets its argument wrapped in a grouping node, the natural one
// is built by Fn.
MENode* LogOf(int32_t kind, MENode* u) { return kind == kMELog ? Make(kMELog, {Make(kMEId, {u})}) : Fn(kMELn, u); }

} // namespace

MENode* PeelSums(MENode* n)
{
    n = PostOrder(n, [](MENode* m) { return Peel(m); });
    if (S().simplifyAfterCommand)
        n = Tidy(DropGrouping(n));
    return n;
}

MENode* ExpandFiniteSums(MENode* n)
{
    n = PostOrder(n, [](MENode* m) { return ExpandFinite(m); });
    return S().simplifyAfterCommand ? Tidy(n) : n;
}

// Evaluates the derivatives of the whole tree, then rewrites the top node only. The switch looks
// at the kind left after that evaluation, which may differ from the kind passed in.
MENode* SpecialForms(MENode* n)
{
    n = EvaluateDerivatives(n, false);
    switch (n->kind) {
    case kMESubstitution:
        return EvaluateSubstitution(n);
    case kMEFact:
        if (IsNum(n->children[0]) && Val(n->children[0]) >= 0)
            if (MENode* f = Factorial(Val(n->children[0]))) {
                Free(n);
                return f;
            }
        return n;
    case kMELog:
    case kMELn: {
        if (n->kind == kMELog && n->childCount == 2) {
            MENode* u = Take(n, 0);
            MENode* b = Take(n, 1);
            Free(n);
            // Change of base: child 0 is the argument and child 1 the base, so log₂ 8 becomes log
            // 8 / log 2.
            return Over(LogOf(kMELog, u), LogOf(kMELog, b));
        }
        const MENode* u = Arg(n);
        // A product becomes a sum of logarithms, one per factor; a power brings its exponent to
        // the front. Both keep the kind of logarithm they started from.
        if (IsKind(u, kMETimes)) {
            std::vector<MENode*> t;
            for (int32_t i = 0; i < u->childCount; ++i)
                t.push_back(LogOf(n->kind, Copy(u->children[i])));
            Free(n);
            return Plus(std::move(t));
        }
        if (IsKind(u, kMEPower)) {
            MENode* r = Times({Copy(u->children[1]), LogOf(n->kind, Copy(u->children[0]))});
            Free(n);
            return r;
        }
        return n;
    }
    case kMESum:
    case kMEProd:
        return Peel(n);
    case kMEAbs: {
        const MENode* m = Arg(n);
        // Bars around a square matrix mean its determinant. It is written out for one and two
        // rows; larger ones stay as they are.
        if (!IsKind(m, kMEMatrix) || m->code != m->columns)
            return n;
        MENode* r = nullptr;
        if (m->code == 1) {
            r = Copy(m->children[0]);
        } else if (m->code == 2) {
            r = Plus({Times({Copy(m->children[0]), Copy(m->children[3])}),
                Neg(Times({Copy(m->children[1]), Copy(m->children[2])}))});
            if (S().simplifyAfterCommand)
                r = Tidy(r);
        }
        if (!r)
            return n;
        Free(n);
        return r;
    }
    case kMEPower:
        // A whole exponent from 1 to 19 is written out as factors: u³ becomes u·u·u. The exponent
        // is read before n is freed, and the original u serves as the last factor after k - 1
        // copies.
        if (IsWhole(n->children[1]) && Val(n->children[1]) >= 1 && Val(n->children[1]) <= 19) {
            const int32_t k = static_cast<int32_t>(Val(n->children[1]));
            MENode* u = Take(n, 0);
            Free(n);
            std::vector<MENode*> f;
            for (int32_t i = 1; i < k; ++i)
                f.push_back(Copy(u));
            f.push_back(u);
            return Times(std::move(f));
        }
        return n;
    case kMEChoice: {
        if (n->childCount != 2)
            return n;
        MENode* a = Take(n, 0);
        MENode* b = Take(n, 1);
        Free(n);
        // a over b becomes a!/(b!·(a - b)!). The difference is built from copies first, since a
        // and b are then handed to their own factorials.
        MENode* rest = Make(kMEFact, {SimplifyTree(Plus({Copy(a), Neg(Copy(b))}))});
        return Over(Make(kMEFact, {a}), Times({Make(kMEFact, {b}), rest}));
    }
    default:
        return n;
    }
}

namespace {

MENode* Ratio(int32_t top, int32_t bottom, const MENode* u) { return Over(Fn(top, Copy(u)), Fn(bottom, Copy(u))); }
MENode* Inverse(int32_t kind, const MENode* u) { return Over(Num(1), Fn(kind, Copy(u))); }

MENode* Exp(MENode* w) { return Pow(Name("e"), w); }

MENode* ImaginaryUnit()
{
    MENode* i = MENewChar(4876);
    Grow(1);
    return i;
}

} // namespace

// Post-order, so a function inside an argument is rewritten before the one around it. Hyperbolic
// functions become sinh and cosh; the replacements copy the argument, after which the old node can
// be freed.
MENode* ToSinesAndCosines(MENode* n)
{
    return PostOrder(n, [](MENode* m) {
        const MENode* u = Arg(m);
        MENode* r = nullptr;
        switch (m->kind) {
        case kMETan: r = Ratio(kMESin, kMECos, u); break;
        case kMECot: r = Ratio(kMECos, kMESin, u); break;
        case kMETanh: r = Ratio(kMESinh, kMECosh, u); break;
        case kMECoth: r = Ratio(kMECosh, kMESinh, u); break;
        case kMECsc: r = Inverse(kMESin, u); break;
        case kMESec: r = Inverse(kMECos, u); break;
        case kMECsch: r = Inverse(kMESinh, u); break;
        case kMESech: r = Inverse(kMECosh, u); break;
        default: return m;
        }
        Free(m);
        return r;
    });
}

// Euler's formulas for sin, cos and tan and the definitions of their hyperbolic counterparts. The
// reciprocal functions and cotangents pass unchanged; ToSinesAndCosines first brings them into a
// form handled here.
MENode* ToExponentials(MENode* n)
{
    return PostOrder(n, [](MENode* m) {
        const MENode* u = Arg(m);
        auto iu = [&]() { return Times({ImaginaryUnit(), Copy(u)}); };
        MENode* r = nullptr;
        switch (m->kind) {
        case kMESin:
            r = Over(Plus({Exp(iu()), Neg(Exp(Neg(iu())))}), Times({Num(2), ImaginaryUnit()}));
            break;
        case kMECos: r = Over(Plus({Exp(iu()), Exp(Neg(iu()))}), Num(2)); break;
        case kMETan:
            // The factor 1/i of the sine has become -i, which puts the imaginary unit in the
            // numerator with a minus sign.
            r = Neg(Over(Times({ImaginaryUnit(), Plus({Exp(iu()), Neg(Exp(Neg(iu())))})}),
                Plus({Exp(iu()), Exp(Neg(iu()))})));
            break;
        case kMESinh: r = Over(Plus({Exp(Copy(u)), Neg(Exp(Neg(Copy(u))))}), Num(2)); break;
        case kMECosh: r = Over(Plus({Exp(Copy(u)), Exp(Neg(Copy(u)))}), Num(2)); break;
        case kMETanh:
            r = Over(Plus({Exp(Copy(u)), Neg(Exp(Neg(Copy(u))))}), Plus({Exp(Copy(u)), Exp(Neg(Copy(u)))}));
            break;
        default: return m;
        }
        Free(m);
        return r;
    });
}

// Rewrites e^u, sin u or cos u as a sum over k from 0 to infinity, for any argument u. Other nodes
// are returned unchanged.
MENode* TaylorSeries(MENode* n)
{
    MENode* u = nullptr;
    int32_t form = -1;
    if (IsKind(n, kMEPower) && IsE(n->children[0])) {
        u = Copy(n->children[1]);
        form = 0;
    } else if ((IsKind(n, kMESin) || IsKind(n, kMECos)) && Arg(n)) {
        u = Copy(Arg(n));
        form = IsKind(n, kMESin) ? 1 : 2;
    }
    if (form < 0)
        return n;
    auto k = [] { return Name("k"); };
    MENode* body = nullptr;
    if (form == 0) {
        body = Over(Pow(u, k()), Make(kMEFact, {k()}));
    } else {
        // The exponent is 2k + 1 for sine and 2k for cosine. It appears in both the power and the
        // factorial, so each call builds a fresh tree. For sine, k = 1 gives -u³/3!.
        auto power = [&] { return form == 1 ? Plus({Times({Num(2), k()}), Num(1)}) : Times({Num(2), k()}); };
        body = Over(Times({Pow(Num(-1), k()), Pow(u, power())}), Make(kMEFact, {power()}));
    }
    MENode* infinity = MENewChar(4902);
    Grow(1);
    Free(n);
    return Make(kMESum, {body, Make(kMEEqual, {k(), Num(0)}), infinity});
}

} // namespace mealg
