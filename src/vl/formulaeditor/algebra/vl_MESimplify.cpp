// vl_MESimplify: the algebra simplifier: a local rewriter that looks at one node with its
// already simplified children, and the passes built on it (whole trees, sign clean-up,
// ungrouping and the conversions between quotients and negative powers). Numbers combine
// exactly while they are whole (Boost.Multiprecision underneath, vl_MEAlgebraSupport.cpp);
// a whole result past 2^53 is left as written, since the digits could not hold it.
#include "vl_MEAlgebraSupport.h"

#include <algorithm>
#include <cmath>

namespace mealg {

namespace {

// A numeric constant p/q with whole p and q > 0: a whole number, a quotient of whole
// numbers, or the negation of either.
bool Rational(const MENode* n, double& p, double& q)
{
    bool negative = false;
    // One leading negation is stripped and remembered, so -(3/4) gives p = -3 and q = 4. A second
    // negation below it finds neither branch and gives false, with p and q left as they were.
    if (IsKind(n, kMEMinus) && n->childCount == 1) {
        negative = true;
        n = n->children[0];
    }
    if (IsWhole(n)) {
        p = Val(n);
        q = 1;
    } else if (IsKind(n, kMEOver) && IsWhole(n->children[0]) && IsWhole(n->children[1]) && Val(n->children[1]) != 0) {
        p = Val(n->children[0]);
        q = Val(n->children[1]);
        // The sign moves into p to keep q > 0, so 3/(-4) comes out as -3 over 4.
        if (q < 0) {
            p = -p;
            q = -q;
        }
    } else {
        return false;
    }
    if (negative)
        p = -p;
    return true;
}

// p1/q1 + p2/q2 reduced, exactly; false when a part passes 2^53.
bool AddRational(double p1, double q1, double p2, double q2, double& p, double& q)
{
    // Dividing by the common divisor before multiplying keeps the intermediate values small. For
    // 1/6 + 1/3, d is 3, the numerators become 1 and 2, p is 3 and the denominator 6; the last
    // reduction by 3 gives 1/2.
    const double d = Gcd(q1, q2);
    double a = 0, b = 0, den = 0;
    // The sum goes straight into p, and the denominator can still fail after that. A caller may
    // therefore use p and q only when the result is true, which is why SimplifyPlus passes scratch
    // variables.
    if (!ExactMul(p1, q2 / d, a) || !ExactMul(p2, q1 / d, b) || !ExactAdd(a, b, p) || !ExactMul(q1, q2 / d, den))
        return false;
    q = den;
    const double g = Gcd(p, q);
    if (g > 1) {
        p /= g;
        q /= g;
    }
    return true;
}

// The sign is placed outside the quotient, so -3 and 4 become the negation of 3/4 and both parts
// stay positive. Expects q > 0, as Rational and AddRational deliver it.
MENode* RationalNode(double p, double q)
{
    if (q == 1)
        return Num(p);
    if (p < 0)
        return Neg(Over(Num(-p), Num(q)));
    return Over(Num(p), Num(q));
}

// The base and the exponent of a factor (the exponent null for 1).
const MENode* BaseOf(const MENode* f) { return IsKind(f, kMEPower) ? f->children[0] : f; }
// The pointer is borrowed from the factor and dies with it; ExponentCopy gives a node that the
// caller owns.
const MENode* ExponentOf(const MENode* f) { return IsKind(f, kMEPower) ? f->children[1] : nullptr; }

// Writes the implied exponent out as 1, so that x and x^2 can be merged by the same addition, 1 +
// 2.
MENode* ExponentCopy(const MENode* f)
{
    const MENode* e = ExponentOf(f);
    return e ? Copy(e) : Num(1);
}

// m + n for exponents: numbers added (exactly while whole), else a simplified sum.
MENode* AddExponents(MENode* m, MENode* n)
{
    // Both nodes are consumed. Exponents that are quotients are not plain numbers and go through
    // SimplifyPlus instead, where 1/2 + 1/2 folds to 1, so two square roots of x merge to x.
    if (IsNum(m) && IsNum(n)) {
        double r = 0;
        if (!ExactAdd(Val(m), Val(n), r))
            r = Val(m) + Val(n);
        Free(m);
        Free(n);
        return Num(r);
    }
    return SimplifyNode(Plus({m, n}));
}

// Consumes e and returns its negation, already simplified, ready to be handed to AddExponents.
MENode* NegateExponent(MENode* e)
{
    if (IsNum(e)) {
        const double v = -Val(e);
        Free(e);
        return Num(v);
    }
    return SimplifyNode(Neg(e));
}

// Factors of a product, or the node alone.
std::vector<MENode*> FactorsOf(MENode* n)
{
    // The emptied product node is not freed here. The caller still holds it and must free it, but
    // must not free a node that was returned as its own single factor.
    if (IsKind(n, kMETimes))
        return TakeAll(n);
    return {n};
}

MENode* WithSign(MENode* n, bool negate)
{
    if (!negate)
        return n;
    return SimplifyNode(Neg(n));
}

// Cancels equal bases of numerator and denominator factors.
void CancelFactors(std::vector<MENode*>& num, std::vector<MENode*>& den)
{
    for (size_t i = 0; i < num.size(); ++i) {
        for (size_t j = 0; j < den.size(); ++j) {
            Step();
            // Numbers are left out because SimplifyOver has already divided the leading ones by
            // their common divisor.
            if (IsNum(num[i]) || !Equal(BaseOf(num[i]), BaseOf(den[j])))
                continue;
            MENode* m = ExponentCopy(num[i]);
            MENode* n = ExponentCopy(den[j]);
            // The base and both exponents are copied before the factors are freed, since BaseOf
            // points into them.
            MENode* base = Copy(BaseOf(num[i]));
            Free(num[i]);
            Free(den[j]);
            den.erase(den.begin() + static_cast<std::ptrdiff_t>(j));
            // The result stays in the numerator, whatever the sign of the exponent: x^3 over x
            // leaves x^2 there, x over x^3 leaves x^(-2), and x over x leaves 1. Each success also
            // removes one denominator factor, which SimplifyOver reads as the sign of progress.
            num[i] = SimplifyNode(Pow(base, AddExponents(m, NegateExponent(n))));
            break;
        }
    }
}

MENode* SimplifyTimes(MENode* n);
MENode* SimplifyPlus(MENode* n);

MENode* MergePowers(std::vector<MENode*>& f)
{
    for (size_t i = 0; i < f.size(); ++i) {
        const bool nonCommuting = NonCommuting(f[i]);
        for (size_t j = i + 1; j < f.size(); ++j) {
            Step();
            // A pair with a non-commuting factor in it may merge only when the two stand side by
            // side, since moving one past another factor would change the product.
            if ((nonCommuting || NonCommuting(f[j])) && j != i + 1)
                break;
            if (IsNum(f[i]) || !Equal(BaseOf(f[i]), BaseOf(f[j])))
                continue;
            // The merged power takes the later place and the earlier one is removed. From x, y,
            // x^2 the pair at 0 and 2 gives x^3, and the list becomes y, x^3.
            MENode* e = AddExponents(ExponentCopy(f[i]), ExponentCopy(f[j]));
            MENode* base = Copy(BaseOf(f[j]));
            Free(f[i]);
            Free(f[j]);
            f[j] = SimplifyNode(Pow(base, e));
            f.erase(f.begin() + static_cast<std::ptrdiff_t>(i));
            j = i; // compare the merged factor again from the same place
            if (i >= f.size())
                break;
        }
    }
    return nullptr;
}

// A product taken apart: its non-numeric factors in order, its sign and its numeric
// coefficient.
struct ProductParts {
    // The nodes in this list are owned by the holder of the struct, which has to move them into a
    // new product or free them.
    std::vector<MENode*> factors;
    // Counts unary minuses by parity, apart from the coefficient, so -x is held as negate with
    // coefficient 1. Whoever builds the result has to apply it with WithSign.
    bool negate = false;
    double coefficient = 1;
    bool hasCoefficient = false;
};

// Multiplies numbers into the coefficient, exactly where the result is exact. Takes the
// node.
void MultiplyCoefficient(ProductParts& p, MENode* number)
{
    double r = 0;
    if (!ExactMul(p.coefficient, Val(number), r))
        r = p.coefficient * Val(number);
    p.coefficient = r;
    p.hasCoefficient = true;
    Free(number);
}

// Flattens nested products and pulls out negations and numbers. A number stays a factor
// where multiplying it in gives no finite result, or a result that is not whole from two
// whole numbers.
ProductParts TakeProductApart(std::vector<MENode*> in)
{
    // The list grows while it is walked: the parts of a nested product go in right behind the
    // current position and are visited next. Nesting of any depth is flattened this way and the
    // factor order survives, which matters for factors that do not commute.
    ProductParts p;
    for (size_t i = 0; i < in.size(); ++i) {
        Step();
        MENode* x = in[i];
        if (IsKind(x, kMETimes)) {
            std::vector<MENode*> inner = TakeAll(x);
            Free(x);
            in.insert(in.begin() + static_cast<std::ptrdiff_t>(i) + 1, inner.begin(), inner.end());
            continue;
        }
        if (IsKind(x, kMEMinus) && x->childCount == 1) {
            // Only the sign is recorded; the operand is queued as the next entry, so a product or
            // number under the minus is still taken apart. Two nested minuses flip the flag twice
            // and cancel.
            p.negate = !p.negate;
            in.insert(in.begin() + static_cast<std::ptrdiff_t>(i) + 1, Hoist(x, 0));
            continue;
        }
        if (IsNum(x)) {
            double r = 0;
            if (!ExactMul(p.coefficient, Val(x), r))
                r = p.coefficient * Val(x);
            // With 0.5 and 3 the result 1.5 is accepted because one operand is not whole. Two
            // whole numbers whose product is no longer an exact whole number stay separate, which
            // keeps their digits.
            if (std::isfinite(r) && (IsWholeValue(r) || !IsWholeValue(p.coefficient) || !IsWholeValue(Val(x)))) {
                p.coefficient = r;
                p.hasCoefficient = true;
                Free(x);
                continue;
            }
        }
        p.factors.push_back(x);
    }
    return p;
}

// The product of factors with the coefficient in front; a coefficient of -1 flips the
// sign instead.
MENode* BuildProduct(ProductParts& p, std::vector<MENode*> factors)
{
    // Read p.negate only after this call, because the flip here is not part of the returned
    // product. With no factors left, -1 goes in as an ordinary number, as there is nothing for the
    // sign to attach to.
    if (p.hasCoefficient && p.coefficient == -1 && !factors.empty()) {
        p.negate = !p.negate;
    } else if (p.hasCoefficient && p.coefficient != 1) {
        factors.insert(factors.begin(), Num(p.coefficient));
    }
    return Times(std::move(factors));
}

// More than a test: on true the remaining factors have been freed, so the caller must return its
// zero at once and not touch p.factors again.
bool IsZeroProduct(ProductParts& p)
{
    if (!(p.hasCoefficient && p.coefficient == 0))
        return false;
    for (MENode* x : p.factors)
        Free(x);
    return true;
}

// Multiplies out the sum at factor i: one product per term, the term in the sum's place.
MENode* ExpandSumFactor(ProductParts& p, size_t i)
{
    MEAlgebraSettings& s = S();
    // Switched off before the simplification below, so that sums which appear in the new products
    // are not multiplied out as well.
    if (s.expandOnce)
        s.expandProducts = false;
    std::vector<MENode*>& f = p.factors;
    MENode* sum = f[i];
    // After the removal, i is the position where each term has to be inserted. For x (a + b) y the
    // list is x, y with i = 1, which gives x a y and x b y.
    f.erase(f.begin() + static_cast<std::ptrdiff_t>(i));
    std::vector<MENode*> terms = TakeAll(sum);
    Free(sum);
    std::vector<MENode*> products;
    for (MENode* t : terms) {
        std::vector<MENode*> g;
        for (size_t k = 0; k < f.size(); ++k) {
            if (k == i)
                g.push_back(t);
            g.push_back(Copy(f[k]));
        }
        // The sum was the last factor, so the loop never reached its place and the term goes at
        // the end.
        if (i >= f.size())
            g.push_back(t);
        // Every product needs the coefficient, as 2 (a + b) is 2 a + 2 b. The sign is applied
        // once, to the finished sum.
        if (p.hasCoefficient && p.coefficient != 1)
            g.insert(g.begin(), Num(p.coefficient));
        products.push_back(Times(std::move(g)));
    }
    for (MENode* x : f)
        Free(x);
    // The whole tree is simplified because the products are new. Other sums among the copied
    // factors are multiplied out in this call too, as long as expandProducts is still on.
    MENode* expanded = SimplifyTree(Plus(std::move(products)));
    return WithSign(expanded, p.negate);
}

// A product with quotients among its factors as one quotient: the numerators over the
// product of the denominators.
MENode* CombineQuotients(ProductParts& p)
{
    // For 2 (x/4) the numerators are x and the denominators 4. The coefficient joins the top to
    // give 2 x over 4, and SimplifyOver reduces that to x/2.
    std::vector<MENode*> num, den;
    for (MENode* x : p.factors) {
        if (IsKind(x, kMEOver)) {
            num.push_back(Take(x, 0));
            den.push_back(Take(x, 1));
            Free(x);
        } else {
            num.push_back(x);
        }
    }
    MENode* top = BuildProduct(p, std::move(num));
    // Top and bottom are simplified before the quotient, since SimplifyNode expects finished
    // children.
    MENode* q = Over(SimplifyNode(top), SimplifyNode(Times(std::move(den))));
    q = SimplifyNode(q);
    return WithSign(q, p.negate);
}

// Bubble sort into canonical order; two factors neither of which comes before the other
// keep their places.
void SortFactorsCanonically(std::vector<MENode*>& f)
{
    // Only neighbours are swapped, and CanonicalBefore is false both ways for two non-commuting
    // factors. These drift to the end behind the commuting ones but keep their order among
    // themselves.
    for (size_t pass = 0; pass < f.size(); ++pass) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < f.size(); ++i) {
            Step();
            if (CanonicalBefore(f[i + 1], f[i]) && !CanonicalBefore(f[i], f[i + 1])) {
                std::swap(f[i], f[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

// The order of steps matters. Flattening comes first so that later steps see every factor;
// expansion and quotients return early with a rebuilt expression that is simplified again;
// sorting, merging and folding of numbers run only on a product with neither left to handle.
MENode* SimplifyTimes(MENode* n)
{
    if (n->childCount == 1)
        return Hoist(n, 0);
    std::vector<MENode*> in = TakeAll(n);
    Free(n);
    ProductParts p = TakeProductApart(std::move(in));
    std::vector<MENode*>& f = p.factors;
    if (IsZeroProduct(p))
        return Num(0);
    const MEAlgebraSettings& s = S();
    if (s.expandProducts) {
        for (size_t i = 0; i < f.size(); ++i) {
            // Only the first sum is taken here. The returned expression has been simplified as a
            // whole, so nothing below may run on p afterwards.
            if (IsKind(f[i], kMEPlus))
                return ExpandSumFactor(p, i);
        }
    }
    if (!s.keepFractionsApart && std::any_of(f.begin(), f.end(), [](MENode* x) { return IsKind(x, kMEOver); }))
        return CombineQuotients(p);
    if (s.canonicalFactorOrder)
        SortFactorsCanonically(f);
    if (s.mergePowers)
        MergePowers(f);
    // Merged powers may have become numbers (x^0 is 1).
    for (size_t i = 0; i < f.size();) {
        if (IsNum(f[i])) {
            MultiplyCoefficient(p, f[i]);
            f.erase(f.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (IsZeroProduct(p))
        return Num(0);
    MENode* product = BuildProduct(p, std::move(f)); // may flip the sign
    return WithSign(product, p.negate);
}

// The leading numeric coefficient of a term and the rest's factors (borrowed).
struct TermParts {
    double coefficient = 1;
    // These pointers point into the term and are valid only while it lives; CollectLikeTerms
    // copies them before it frees its terms.
    std::vector<const MENode*> rest;
};

// For -(3 x y) the minus gives -1 and the leading 3 makes it -3, with x and y as the rest. A bare
// x gives 1 and itself. Only a number in first place counts as the coefficient, where
// SimplifyTimes puts it.
TermParts PartsOf(const MENode* t)
{
    TermParts parts;
    if (IsKind(t, kMEMinus) && t->childCount == 1) {
        parts.coefficient = -1;
        t = t->children[0];
    }
    if (IsKind(t, kMETimes)) {
        int32_t i = 0;
        if (IsNum(t->children[0])) {
            parts.coefficient *= Val(t->children[0]);
            i = 1;
        }
        for (; i < t->childCount; ++i)
            parts.rest.push_back(t->children[i]);
    } else {
        parts.rest.push_back(t);
    }
    return parts;
}

// Compares factor by factor in order, so x y and y x count as different here unless the products
// were sorted beforehand.
bool SameRest(const TermParts& a, const TermParts& b)
{
    if (a.rest.size() != b.rest.size())
        return false;
    for (size_t i = 0; i < a.rest.size(); ++i)
        if (!Equal(a.rest[i], b.rest[i]))
            return false;
    return true;
}

void CollectLikeTerms(std::vector<MENode*>& t)
{
    for (size_t i = 0; i < t.size(); ++i) {
        for (size_t j = i + 1; j < t.size(); ++j) {
            Step();
            // Plain numbers are no like terms in this sense; SimplifyPlus gathers them in its own
            // constant.
            if (IsNum(t[i]) || IsNum(t[j]))
                continue;
            const TermParts a = PartsOf(t[i]), b = PartsOf(t[j]);
            if (!SameRest(a, b))
                continue;
            double c = 0;
            if (!ExactAdd(a.coefficient, b.coefficient, c))
                c = a.coefficient + b.coefficient;
            // The factors are copied while both terms still exist, because b.rest borrows from
            // t[j].
            std::vector<MENode*> factors;
            for (const MENode* r : b.rest)
                factors.push_back(Copy(r));
            MENode* term = nullptr;
            if (c == 0)
                term = nullptr;
            else if (c == 1)
                term = Times(std::move(factors));
            else if (c == -1)
                term = Neg(Times(std::move(factors)));
            else {
                factors.insert(factors.begin(), Num(c));
                term = Times(std::move(factors));
            }
            // When the terms cancel, the copies were not moved into a new term and have to be
            // freed here.
            if (c == 0)
                for (MENode* x : factors)
                    Free(x);
            Free(t[i]);
            Free(t[j]);
            // 3 x + 2 x leaves 5 x in the later place, while x + y - x loses both entries and
            // leaves y.
            if (term) {
                t[j] = term;
                t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                // The higher index is erased first, since erasing i would shift the entry at j.
                t.erase(t.begin() + static_cast<std::ptrdiff_t>(j));
                t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
            }
            // A different term now stands at i, so the scan starts over behind it. The check that
            // follows covers the case where no term is left at that place.
            j = i;
            if (i >= t.size())
                return;
        }
    }
}

// Adds two neighbouring terms when either is a quotient; false when none is.
bool CombineOnce(std::vector<MENode*>& t)
{
    for (size_t i = 0; i < t.size(); ++i) {
        // A negated quotient is written with the negation in its numerator first.
        if (IsKind(t[i], kMEMinus) && IsKind(t[i]->children[0], kMEOver)) {
            // Turns -(a/b) into (-a)/b, so that the pair loop below has to recognize only plain
            // quotients.
            MENode* q = Hoist(t[i], 0);
            MENode* a = Take(q, 0);
            q->children[0] = nullptr;
            MENode* d = Take(q, 1);
            Free(q);
            t[i] = Over(Neg(a), d);
        }
    }
    for (size_t i = 1; i < t.size(); ++i) {
        MENode* g = t[i - 1];
        MENode* f = t[i];
        if (!IsKind(g, kMEOver) && !IsKind(f, kMEOver))
            continue;
        Step();
        MENode* result = nullptr;
        // The term without a denominator is brought over the other's: a/b + f becomes (a + f b)/b.
        // Here f moves into the result, and g is only an empty shell that is freed below.
        if (IsKind(g, kMEOver) && !IsKind(f, kMEOver)) {
            MENode* a = Take(g, 0);
            MENode* b = Take(g, 1);
            result = Over(Plus({a, Times({f, Copy(b)})}), b);
        } else if (IsKind(g, kMEOver) && IsKind(f, kMEOver) && Equal(g->children[1], f->children[1])) {
            // Equal denominators are kept once, so a/b + c/b becomes (a + c)/b and not a quotient
            // over b b.
            result = Over(Plus({Take(g, 0), Take(f, 0)}), Take(g, 1));
            Free(f);
        } else if (IsKind(g, kMEOver)) {
            MENode* a = Take(g, 0);
            MENode* b = Take(g, 1);
            MENode* c = Take(f, 0);
            MENode* d = Take(f, 1);
            Free(f);
            // Cross-multiplied: 1/x + 1/y becomes (1 y + 1 x)/(x y), which the simplification
            // below tidies.
            result = Over(Plus({Times({a, Copy(d)}), Times({c, Copy(b)})}), Times({b, d}));
        } else {
            MENode* c = Take(f, 0);
            MENode* d = Take(f, 1);
            Free(f);
            result = Over(Plus({Times({g, Copy(d)}), c}), d);
            // In this branch g itself has become a factor of the new numerator, so it must not be
            // freed below.
            g = nullptr;
        }
        if (g)
            Free(g);
        // One pair is folded per call and the list gets shorter by one, so the loop in
        // SimplifyPlus comes to an end.
        t[i - 1] = SimplifyTree(result);
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

MENode* SimplifyPlus(MENode* n)
{
    if (n->childCount == 1)
        return Hoist(n, 0);
    std::vector<MENode*> in = TakeAll(n);
    Free(n);
    std::vector<MENode*> t;
    // The constant is kept in two parts: p/q collects whole numbers and fractions exactly, and
    // decimal collects the rest in floating point. This way 1/2 + 1/3 stays the exact 5/6.
    double p = 0, q = 1, decimal = 0;
    bool hasConstant = false, hasDecimal = false;
    for (size_t i = 0; i < in.size(); ++i) {
        Step();
        MENode* x = in[i];
        if (IsKind(x, kMEPlus)) {
            std::vector<MENode*> inner = TakeAll(x);
            Free(x);
            in.insert(in.begin() + static_cast<std::ptrdiff_t>(i) + 1, inner.begin(), inner.end());
            continue;
        }
        double xp = 0, xq = 1, rp = 0, rq = 1;
        // If the exact sum does not fit, p and q keep their last good value. A number then goes to
        // the decimal part, and a quotient remains an ordinary term.
        if (Rational(x, xp, xq) && AddRational(p, q, xp, xq, rp, rq)) {
            p = rp;
            q = rq;
            hasConstant = true;
            Free(x);
            continue;
        }
        if (IsNum(x)) {
            decimal += Val(x);
            hasDecimal = true;
            Free(x);
            continue;
        }
        t.push_back(x);
    }
    // The constant is not in t yet, so 1/x + 1 stays two terms here. Fractions are combined before
    // like terms are collected, so the terms that come out of it are compared as well.
    if (S().combineFractions)
        while (t.size() > 1 && CombineOnce(t)) {
        }
    if (S().collectLikeTerms)
        CollectLikeTerms(t);
    MENode* constant = nullptr;
    if (hasDecimal) {
        // With 0.5 and 1/3 this gives (0.5 * 3 + 1)/3, that is 2.5/3: the exact denominator is
        // kept and only the numerator becomes a decimal.
        constant = q == 1 ? Num(decimal + p) : Over(Num(decimal * q + p), Num(q));
    } else if (hasConstant && p != 0) {
        constant = RationalNode(p, q);
    }
    if (constant)
        t.push_back(constant);
    return Plus(std::move(t));
}

// The leading number of a numerator or denominator: the node itself or a product's first
// factor.
MENode* LeadingNumber(MENode* n)
{
    // The result is a borrowed pointer into n, or null when no number leads. SimplifyOver and
    // TakeSign change the number through it in place.
    if (IsNum(n))
        return n;
    if (IsKind(n, kMETimes) && IsNum(n->children[0]))
        return n->children[0];
    return nullptr;
}

// Removes one minus sign and reports whether there was one. The node is passed by reference
// because removing the sign can replace it.
bool TakeSign(MENode*& n)
{
    if (IsKind(n, kMEMinus) && n->childCount == 1) {
        n = Hoist(n, 0);
        return true;
    }
    if (MENode* k = LeadingNumber(n); k && Val(k) < 0) {
        k->number->value = -k->number->value;
        ReplaceInPlace(k, Num(Val(k)));
        // A factor of -1 has just become 1, and simplifying the product again drops it.
        if (IsKind(n, kMETimes))
            n = SimplifyNode(n);
        return true;
    }
    return false;
}

MENode* SimplifyOver(MENode* n)
{
    MENode* a = Take(n, 0);
    MENode* b = Take(n, 1);
    Free(n);
    bool negate = TakeSign(a);
    // The comparison works as an exclusive or: two signs cancel, so (-a)/(-b) is a/b, while a
    // single one is moved in front of the whole quotient.
    negate = TakeSign(b) != negate;
    if (negate)
        return SimplifyNode(Neg(SimplifyOver(Over(a, b))));
    // (a/b)/(c/d) becomes (a d)/(b c). The two cases below do the same when only one side is a
    // quotient. The new products are unsimplified children, hence SimplifyShallow.
    if (IsKind(a, kMEOver) && IsKind(b, kMEOver)) {
        MENode* q = Over(Times({Take(a, 0), Take(b, 1)}), Times({Take(a, 1), Take(b, 0)}));
        Free(a);
        Free(b);
        return SimplifyShallow(q);
    }
    if (IsKind(a, kMEOver)) {
        MENode* q = Over(Take(a, 0), Times({Take(a, 1), b}));
        Free(a);
        return SimplifyShallow(q);
    }
    if (IsKind(b, kMEOver)) {
        MENode* q = Over(Times({a, Take(b, 1)}), Take(b, 0));
        Free(b);
        return SimplifyShallow(q);
    }
    MENode* ka = LeadingNumber(a);
    MENode* kb = LeadingNumber(b);
    if (ka && kb && IsWhole(ka) && IsWhole(kb) && Val(kb) != 0) {
        // 6 x over 4 has the common divisor 2 and becomes 3 x over 2. The numbers are replaced in
        // place, so a and b remain valid even when they are the numbers themselves.
        const double g = Gcd(Val(ka), Val(kb));
        if (g > 1) {
            ReplaceInPlace(ka, Num(Val(ka) / g));
            ReplaceInPlace(kb, Num(Val(kb) / g));
            // The reduced number may be 1, as in 2 x over 4, and the product has to be simplified
            // again to lose it.
            if (IsKind(a, kMETimes))
                a = SimplifyNode(a);
            if (IsKind(b, kMETimes))
                b = SimplifyNode(b);
        }
    }
    // Stands after the reduction so that 6/3, by now 2/1, ends as plain 2.
    if (NumIs(a, 0) || NumIs(b, 1)) {
        Free(b);
        return a;
    }
    if (S().mergePowers) {
        std::vector<MENode*> num = FactorsOf(a);
        std::vector<MENode*> den = FactorsOf(b);
        // A product was emptied into the list and its shell is freed below. Any other node is
        // itself in the list, so the pointer is cleared to avoid freeing it twice.
        if (!IsKind(a, kMETimes))
            a = nullptr;
        if (!IsKind(b, kMETimes))
            b = nullptr;
        const size_t before = den.size();
        CancelFactors(num, den);
        const bool cancelled = before != den.size();
        if (a)
            Free(a);
        if (b)
            Free(b);
        MENode* top = SimplifyNode(Times(std::move(num)));
        MENode* bottom = den.empty() ? Num(1) : SimplifyNode(Times(std::move(den)));
        // Everything below the line has cancelled, as in x^3 over x, and the numerator stands
        // alone.
        if (NumIs(bottom, 1)) {
            Free(bottom);
            return top;
        }
        MENode* q = Over(top, bottom);
        // Simplified again only after a cancellation. Without one the same quotient would come
        // straight back here and the recursion would not end.
        return cancelled ? SimplifyNode(q) : q;
    }
    return Over(a, b);
}

// C(n, i) a^(n-i) r^i for i from 0 to n, each simplified.
MENode* ExpandBinomial(MENode* sum, int32_t n)
{
    // The sum is split into its first term a and the sum r of the others, so (a + b + c)^2 is
    // treated as (a + r)^2. Powers of r contain one term less, which bounds any further expansion.
    MENode* a = Take(sum, 0);
    std::vector<MENode*> rest;
    for (int32_t i = 1; i < sum->childCount; ++i)
        rest.push_back(Take(sum, i));
    Free(sum);
    MENode* r = Plus(std::move(rest));
    std::vector<MENode*> terms;
    for (int32_t i = 0; i <= n; ++i) {
        double c = 1;
        mealg::Binomial(n, i, c);
        std::vector<MENode*> f;
        // Factors equal to 1 are left out. (x + 1)^2 gives x^2, then 2 x 1, then 1^2, and after
        // simplification x^2 + 2 x + 1.
        if (c != 1)
            f.push_back(Num(c));
        if (n - i > 0)
            f.push_back(Pow(Copy(a), Num(n - i)));
        if (i > 0)
            f.push_back(Pow(Copy(r), Num(i)));
        terms.push_back(SimplifyTree(Times(std::move(f))));
    }
    Free(a);
    Free(r);
    return SimplifyNode(Plus(std::move(terms)));
}

// Takes a power whose base and exponent are already simplified. The tests run from plain values to
// rewrites, and a later case relies on the earlier ones having returned.
MENode* SimplifyPower(MENode* n)
{
    MENode* a = n->children[0];
    MENode* e = n->children[1];
    if (NumIs(e, 1))
        return Hoist(n, 0);
    if (NumIs(e, 0)) {
        Free(n);
        return Num(1);
    }
    if (IsNum(a) && IsWhole(e) && Val(e) > 0) {
        double r = 0;
        if (IsWhole(a)) {
            // A whole base is raised only if the result is exact: 2^10 becomes 1024, while 3^40
            // passes 2^53 and stays a power.
            if (!ExactPow(Val(a), static_cast<int64_t>(Val(e)), r))
                return n;
        } else {
            r = std::pow(Val(a), Val(e));
            if (!std::isfinite(r))
                return n;
        }
        Free(n);
        return Num(r);
    }
    // Exponents 2 to 23 are multiplied out, so a sum of two terms yields at most 24 products;
    // larger powers keep their form.
    if (S().expandProducts && IsKind(a, kMEPlus) && IsWhole(e) && Val(e) > 1 && Val(e) < 24) {
        const int32_t k = static_cast<int32_t>(Val(e));
        MENode* sum = Take(n, 0);
        Free(n);
        return ExpandBinomial(sum, k);
    }
    if (IsImaginary(a) && IsWhole(e)) {
        // The powers of i repeat every four. The remainder in C++ can be negative, and adding 4
        // corrects that: for -1 it is -1, then 3, and i^(-1) is -i.
        const int64_t k = ((static_cast<int64_t>(Val(e)) % 4) + 4) % 4;
        MENode* i = Take(n, 0);
        Free(n);
        if (k == 0) {
            Free(i);
            return Num(1);
        }
        if (k == 1)
            return i;
        if (k == 2) {
            Free(i);
            return Num(-1);
        }
        return Neg(i);
    }
    if (NumIs(a, 1) || NumIs(a, 0)) {
        // The value is read out first because a belongs to n and is freed with it.
        const double v = Val(a);
        Free(n);
        return Num(v);
    }
    // Reached for exponents that are not positive whole numbers: (-4)^(1/2) becomes (-1)^(1/2)
    // 4^(1/2). The test is against -1 and not 0, so that the factor with base -1 is not split
    // again without end.
    if (IsNum(a) && Val(a) < -1) {
        MENode* p = Times({Pow(Num(-1), Copy(e)), Pow(Num(-Val(a)), Take(n, 1))});
        Free(n);
        return SimplifyShallow(p);
    }
    if (IsKind(a, kMETimes)) {
        // The factors are taken out before n is freed, and each gets its own copy of the exponent;
        // the emptied product goes away with n.
        std::vector<MENode*> f = TakeAll(a);
        for (MENode*& x : f)
            x = Pow(x, Copy(e));
        Free(n);
        return SimplifyShallow(Times(std::move(f)));
    }
    if (IsKind(a, kMEMinus) && a->childCount == 1) {
        MENode* p = Times({Pow(Num(-1), Copy(e)), Pow(Take(a, 0), Copy(e))});
        Free(n);
        return SimplifyShallow(p);
    }
    if (IsKind(a, kMEOver)) {
        MENode* q = Over(Pow(Take(a, 0), Copy(e)), Pow(Take(a, 1), Copy(e)));
        Free(n);
        return SimplifyShallow(q);
    }
    if (IsKind(a, kMEPower)) {
        MENode* base = Take(a, 0);
        MENode* m = Take(a, 1);
        // (x^2)^3 becomes x^6. The exponent product is simplified first, since SimplifyNode
        // expects finished children. The outer exponent is moved out of n, not copied.
        MENode* p = Pow(base, SimplifyNode(Times({m, Take(n, 1)})));
        Free(n);
        return SimplifyNode(p);
    }
    return n;
}

MENode* SimplifyRoot(MENode* n)
{
    if (n->childCount == 1) {
        MENode* x = n->children[0];
        if (IsWhole(x) && Val(x) >= 0) {
            // Squaring the rounded root decides whether it is exact: 9 gives 3, while 8 rounds to
            // 3 and fails as 9 is not 8.
            const double r = std::round(std::sqrt(Val(x)));
            if (r * r == Val(x)) {
                Free(n);
                return Num(r);
            }
        }
        // Other roots are written as powers, so they merge with powers of the same base.
        // CleanUpSigns turns an exponent of 1/2 back into a root sign.
        MENode* p = Pow(Take(n, 0), Over(Num(1), Num(2)));
        Free(n);
        return SimplifyNode(p);
    }
    if (n->childCount == 2) {
        MENode* x = n->children[0];
        MENode* k = n->children[1];
        if (IsWhole(x) && IsWhole(k) && Val(x) >= 0 && Val(k) >= 1 && Val(k) <= 64) {
            // The floating-point root may be slightly off, as for 27 and 3, so it is rounded and
            // then confirmed by raising it exactly to the power again.
            const double r = std::round(std::pow(Val(x), 1.0 / Val(k)));
            double back = 0;
            if (ExactPow(r, static_cast<int64_t>(Val(k)), back) && back == Val(x)) {
                Free(n);
                return Num(r);
            }
        }
        MENode* p = Pow(Take(n, 0), Over(Num(1), Take(n, 1)));
        Free(n);
        return SimplifyNode(p);
    }
    return n;
}

// k when the node is k * pi with a whole k, or pi itself (k = 1).
bool PiMultiple(const MENode* a, double& k)
{
    if (IsPi(a)) {
        k = 1;
        return true;
    }
    // Relies on the number standing in front of pi, the place SimplifyTimes gives a coefficient.
    if (IsKind(a, kMETimes) && a->childCount == 2 && IsWhole(a->children[0]) && IsPi(a->children[1])) {
        k = Val(a->children[0]);
        return true;
    }
    return false;
}

MENode* SimplifyTrig(MENode* n, bool sine)
{
    const MENode* a = Arg(n);
    if (!a)
        return n;
    double k = 0;
    double value = 0;
    bool known = false;
    if (NumIs(a, 0)) {
        value = sine ? 0 : 1;
        known = true;
    } else if (PiMultiple(a, k)) {
        // At whole multiples of pi the sine is 0 and the cosine alternates: k = 2 gives 1, k = 3
        // gives -1. The absolute value makes the parity test work for negative k.
        value = sine ? 0 : (std::fmod(std::fabs(k), 2) == 0 ? 1 : -1);
        known = true;
    } else if (IsKind(a, kMEOver) && NumIs(a->children[1], 2) && IsKind(a->children[0], kMETimes)
        && PiMultiple(a->children[0], k)) {
        // Brings k into 0 to 4 exclusive, also when it is negative. For 3 pi/2, m is 3 and the
        // sine is -1; for 5 pi/2, m is 1 and the sine is 1. Only odd k are accepted.
        const double m = std::fmod(std::fmod(k, 4) + 4, 4);
        value = sine ? (m == 1 ? 1 : -1) : 0;
        known = std::fmod(std::fabs(k), 2) == 1;
    }
    if (!known)
        return n;
    Free(n);
    return Num(value);
}

MENode* SimplifyNegation(MENode* n)
{
    MENode* a = n->children[0];
    if (IsNum(a)) {
        const double v = -Val(a);
        Free(n);
        return Num(v);
    }
    if (IsKind(a, kMETimes) && IsNum(a->children[0])) {
        MENode* k = a->children[0];
        // The minus goes into the coefficient, so -(3 x) becomes a product led by -3 with no
        // negation node around it. CleanUpSigns later brings the sign out again for display.
        ReplaceInPlace(k, Num(-Val(k)));
        MENode* p = Hoist(n, 0);
        // A coefficient of 1 or -1 should not remain as a factor; SimplifyTimes drops it or turns
        // it back into a sign.
        return NumIs(p->children[0], 1) || NumIs(p->children[0], -1) ? SimplifyNode(p) : p;
    }
    if (IsKind(a, kMEPlus)) {
        std::vector<MENode*> t = TakeAll(a);
        Free(n);
        // The sign is distributed and each term simplified separately, so -(a - b) becomes -a + b
        // and like terms can be found.
        for (MENode*& x : t)
            x = SimplifyNode(Neg(x));
        return SimplifyShallow(Plus(std::move(t)));
    }
    if (IsKind(a, kMEMinus) && a->childCount == 1) {
        MENode* inner = Take(a, 0);
        Free(n);
        return inner;
    }
    return n;
}

void FlattenSame(MENode* n)
{
    for (int32_t i = 0; i < n->childCount; ++i) {
        // After a splice the first inserted child stands at i, so the index steps back to look at
        // it too; deeper nesting of the same kind is flattened in the same loop.
        if (n->children[i]->kind == n->kind && MESpliceChild(n, i))
            --i;
    }
}

} // namespace

// Takes ownership of n and returns the node that replaces it, which may be a different one, so
// callers must go on with the result. The children must already be simplified, because the rules
// look only at this node and the shapes directly below it.
MENode* SimplifyNode(MENode* n)
{
    Step();
    // A rewrite that restarts on its own result nests; a chain this deep is no progress.
    struct Nesting {
        int32_t& depth;
        explicit Nesting(int32_t& d) : depth(d)
        {
            if (++depth > 400)
                throw MEAlgebraRefusal{"The command was stopped: the expression does not settle."};
        }
        ~Nesting() { --depth; }
    };
    // One counter is shared by all nested calls, since the rewrites re-enter this function through
    // many different helpers.
    static int32_t depth = 0;
    const Nesting nesting(depth);
    // Leaves have no rule, and the cases below may count on at least one child.
    if (n->childCount == 0)
        return n;
    switch (n->kind) {
    case kMETimes:
        return SimplifyTimes(n);
    case kMEPlus:
        return SimplifyPlus(n);
    case kMEEqual:
    case kMEList:
        FlattenSame(n);
        return n;
    case kMEId:
        // Parentheses around a single leaf group nothing.
        if (n->childCount == 1 && n->children[0]->childCount == 0 && !MEIsPrompt(n->children[0]))
            return Hoist(n, 0);
        return n;
    case kMEFact:
        if (IsWhole(n->children[0]) && Val(n->children[0]) >= 0 && Val(n->children[0]) <= 4) {
            // Factorials are evaluated only from 0 to 4; 5! and above stay as written.
            static const double f[] = {1, 1, 2, 6, 24};
            const double v = f[static_cast<int>(Val(n->children[0]))];
            Free(n);
            return Num(v);
        }
        return n;
    case kMEMinus:
        // Only the unary form is handled; a kMEMinus node with more children passes through
        // unchanged.
        return n->childCount == 1 ? SimplifyNegation(n) : n;
    case kMESin:
    case kMECos:
        return SimplifyTrig(n, n->kind == kMESin);
    case kMELog:
        if (n->childCount == 1 && NumIs(Arg(n), 1)) {
            Free(n);
            return Num(0);
        }
        return n;
    case kMELn:
        if (IsE(Arg(n)) || NumIs(Arg(n), 1)) {
            // The value has to be worked out before n is freed, because the argument is part of n.
            const double v = IsE(Arg(n)) ? 1 : 0;
            Free(n);
            return Num(v);
        }
        return n;
    case kMESqrt:
        return SimplifyRoot(n);
    case kMEOptotal:
    case kMEOppartial:
        if (n->childCount == 2 && NumIs(n->children[1], 1))
            MEDeleteChild(n, 1);
        return n;
    case kMEOver:
        return n->childCount == 2 ? SimplifyOver(n) : n;
    case kMEPower:
        return n->childCount == 2 ? SimplifyPower(n) : n;
    case kMESn:
        if (n->childCount == 2 && IsNum(n->children[0]) && IsNum(n->children[1])) {
            // The two children are read as mantissa and power of ten, so 1.5 and 3 give 1500. If
            // the result overflows, the node is kept.
            const double v = Val(n->children[0]) * std::pow(10.0, Val(n->children[1]));
            if (std::isfinite(v)) {
                Free(n);
                return Num(v);
            }
        }
        return n;
    default:
        return n;
    }
}

// For rewrites that build a node with fresh children out of finished parts. It simplifies just
// those two levels and spares the walk through the whole tree that SimplifyTree makes.
MENode* SimplifyShallow(MENode* n)
{
    for (int32_t i = 0; i < n->childCount; ++i) {
        MENode* c = Take(n, i);
        c = SimplifyNode(c);
        PutChild(n, i, c);
    }
    return SimplifyNode(n);
}

MENode* SimplifyTree(MENode* n)
{
    Step();
    for (int32_t i = 0; i < n->childCount; ++i) {
        // Children go first, which establishes what SimplifyNode requires. The child is detached
        // meanwhile and the returned node put in its place, since simplifying may replace it.
        MENode* c = SimplifyTree(Take(n, i));
        PutChild(n, i, c);
    }
    return SimplifyNode(n);
}

// Undoes for display what the simplifier folds for computing: negative numbers become negations,
// and signs move out in front of products and quotients. Children go first, so a factor -3 is
// already the negation of 3 when its product is examined.
MENode* CleanUpSigns(MENode* n)
{
    for (int32_t i = 0; i < n->childCount; ++i) {
        MENode* c = CleanUpSigns(Take(n, i));
        PutChild(n, i, c);
    }
    Step();
    if (IsNum(n) && Val(n) < 0) {
        MENode* positive = Num(-Val(n));
        Free(n);
        return Neg(positive);
    }
    if (IsKind(n, kMETimes) && IsKind(n->children[0], kMEMinus) && IsNum(n->children[0]->children[0])) {
        MENode* k = TakeArg(n->children[0]);
        // Frees the bare minus node and leaves the first place of the product empty; both paths
        // below have to deal with that gap.
        Free(Take(n, 0));
        if (NumIs(k, 1)) {
            Free(k);
            std::vector<MENode*> f = TakeAll(n);
            // Drops the entry of the emptied first place, so -1 times x becomes simply -x.
            f.erase(f.begin());
            Free(n);
            return Neg(Times(std::move(f)));
        }
        // The number is put back by hand, so the parent and index links have to be set here as
        // well. -3 times x ends as the negation of 3 x.
        n->children[0] = k;
        k->parent = n;
        k->indexInParent = 0;
        return Neg(n);
    }
    if (IsKind(n, kMEPower) && IsKind(n->children[1], kMEOver) && NumIs(n->children[1]->children[0], 1)
        && NumIs(n->children[1]->children[1], 2)) {
        MENode* base = Take(n, 0);
        Free(n);
        return Make(kMESqrt, {base});
    }
    if (IsKind(n, kMEOver) && IsKind(n->children[0], kMEMinus) && n->children[0]->childCount == 1) {
        MENode* a = Hoist(Take(n, 0), 0);
        MENode* b = Take(n, 1);
        Free(n);
        return Neg(Over(a, b));
    }
    return n;
}

MENode* DropGrouping(MENode* n)
{
    MEDropIdentityNodes(n);
    return n;
}

MENode* Ungroup(MENode* n)
{
    for (int32_t i = 0; i < n->childCount; ++i) {
        // The result can be ignored because Ungroup changes the node in place and returns the same
        // pointer.
        Ungroup(n->children[i]);
        Step();
    }
    if (MEIsKind(n->kind) && (MEClass(n) == kMEClassRow)) {
        // Parentheses around a row of the same kind are looked through.
        for (int32_t i = 0; i < n->childCount; ++i) {
            MENode* c = n->children[i];
            // In (a + b) + c the parentheses are replaced by the inner sum, which FlattenSame then
            // splices into the outer one. A group of another kind, such as a sum inside a product,
            // keeps its parentheses.
            if (c->kind == kMEId && c->childCount == 1 && c->children[0]->kind == n->kind)
                MEHoistNode(Take(c, 0), c);
        }
        FlattenSame(n);
    }
    return n;
}

namespace {

MENode* ToPowers(MENode* n, bool recurse)
{
    if (recurse)
        for (int32_t i = 0; i < n->childCount; ++i) {
            MENode* c = ToPowers(Take(n, i), true);
            PutChild(n, i, c);
        }
    if (IsKind(n, kMEOver) && n->childCount == 2) {
        // a/b becomes a times b^(-1), left unsimplified; DivisionsToPowers simplifies the tree
        // afterwards.
        MENode* p = Times({Take(n, 0), Pow(Take(n, 1), Num(-1))});
        Free(n);
        return p;
    }
    return n;
}

// Both spellings are needed: the simplifier keeps -2 as a number, while CleanUpSigns writes it as
// the negation of 2.
bool NegativeExponent(const MENode* e)
{
    return (IsNum(e) && Val(e) < 0) || (IsKind(e, kMEMinus) && e->childCount == 1);
}

MENode* ToQuotients(MENode* n, bool recurse)
{
    if (recurse)
        for (int32_t i = 0; i < n->childCount; ++i) {
            MENode* c = ToQuotients(Take(n, i), true);
            PutChild(n, i, c);
        }
    // Powers of e are excluded, so e^(-x) keeps its form while x^(-2) becomes 1/x^2.
    if (IsKind(n, kMEPower) && n->childCount == 2 && !IsE(n->children[0]) && NegativeExponent(n->children[1])) {
        MENode* base = Take(n, 0);
        MENode* e = Take(n, 1);
        Free(n);
        MENode* positive = nullptr;
        if (IsNum(e)) {
            positive = Num(-Val(e));
            Free(e);
        } else {
            positive = TakeArg(e);
            Free(e);
        }
        // An exponent that is now 1 is freed and the bare base used, so x^(-1) gives 1/x.
        return Over(Num(1), NumIs(positive, 1) ? (Free(positive), base) : Pow(base, positive));
    }
    return n;
}

} // namespace

MENode* DivisionsToPowers(MENode* n, bool topOnly)
{
    // Simplifying first settles nested quotients, so fewer forms reach the conversion; the second
    // pass folds the new powers into the surrounding products.
    n = SimplifyTree(n);
    n = ToPowers(n, !topOnly);
    return SimplifyTree(n);
}

MENode* PowersToDivisions(MENode* n, bool topOnly)
{
    n = Tidy(n);
    // Each negative power becomes its own quotient, so x y^(-1) is x (1/y) at this point. The last
    // Tidy can join that into x/y.
    n = ToQuotients(n, !topOnly);
    SettingsScope scope;
    S().mergePowers = false; // cancelling would turn the quotients back into powers
    return Tidy(n);
}

// Signs are cleaned up last, since SimplifyTree would fold the negation of 3 back into the number
// -3.
MENode* Tidy(MENode* n) { return CleanUpSigns(SimplifyTree(n)); }

bool CanonicalBefore(const MENode* a, const MENode* b)
{
    const bool na = NonCommuting(a), nb = NonCommuting(b);
    // A non-commuting factor never comes before anything, not even another of its sort, while
    // commuting ones go before it. Sorting therefore cannot reorder two non-commuting factors.
    if (na)
        return false;
    if (nb)
        return true;
    // Powers are placed by their base, so x^2 and x tie and both stand before y^3.
    if (IsKind(a, kMEPower) && IsKind(b, kMEPower))
        return CanonicalBefore(a->children[0], b->children[0]);
    if (IsKind(a, kMEPower))
        return CanonicalBefore(a->children[0], b) || (!CanonicalBefore(b, a->children[0]) && false);
    if (IsKind(b, kMEPower))
        return CanonicalBefore(a, b->children[0]);
    if (IsNum(a) != IsNum(b))
        return IsNum(a);
    const bool sa = IsSymbol(a), sb = IsSymbol(b);
    if (sa && sb) {
        auto rank = [](const MENode* s) -> int64_t {
            if (IsE(s))
                return 1 << 30; // e after every other symbol
            // The cast to unsigned keeps bytes above 127 from becoming negative and sorting in
            // front of the others.
            const int64_t code = s->kind == kMEChar || s->kind == kMEDummy ? s->code
                                                                             : static_cast<unsigned char>(s->text[0]);
            return MEIsSymbolCode(static_cast<int32_t>(code)) ? code - 10000 : code;
        };
        const int64_t ra = rank(a), rb = rank(b);
        if (ra != rb)
            return ra < rb;
        // Names that begin with the same character have equal rank and are compared by their full
        // text.
        if (MEIsUnquotedString(a) && MEIsUnquotedString(b))
            return a->text < b->text;
        return false;
    }
    if (a->kind != b->kind)
        return a->kind < b->kind;
    if (a->childCount > 0 && b->childCount > 0) {
        // Nodes of one kind are ordered by their first child, and by the second only if the first
        // ones are equal.
        if (a->childCount > 1 && b->childCount > 1 && Equal(a->children[0], b->children[0]))
            return CanonicalBefore(a->children[1], b->children[1]);
        return CanonicalBefore(a->children[0], b->children[0]);
    }
    return false;
}

double DegreeIn(const MENode* t, const MENode* x)
{
    // Looks through at most three layers of negation and quotient and follows the numerator, so
    // -(x^2/3) is judged by x^2 and gives 2.
    for (int guard = 0; guard < 3; ++guard) {
        if (IsKind(t, kMEMinus) && t->childCount == 1)
            t = t->children[0];
        else if (IsKind(t, kMEOver))
            t = t->children[0];
        else
            break;
    }
    if (IsKind(t, kMETimes)) {
        for (int32_t i = 0; i < t->childCount; ++i) {
            const double d = DegreeIn(t->children[i], x);
            // The first factor with a degree other than 0 decides, so 3 x^2 y gives 2 for x. This
            // counts on powers of x having been merged into one factor.
            if (d != 0)
                return d;
        }
        return 0;
    }
    if (Equal(t, x))
        return 1;
    if (IsKind(t, kMEPower) && Equal(t->children[0], x)) {
        const MENode* e = t->children[1];
        if (IsNum(e))
            return Val(e);
        // Accepts the form CleanUpSigns leaves behind, so x^(-2) gives -2 both before and after
        // that pass. Exponents that are not numbers fall through to 0.
        if (IsKind(e, kMEMinus) && IsNum(e->children[0]))
            return -Val(e->children[0]);
    }
    return 0;
}

} // namespace mealg
