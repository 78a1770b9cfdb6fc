// vl_MEMatrixAlgebra: the matrix and vector commands of the algebra: transposing, matrix
// and vector arithmetic, the components of vector symbols, grad, div and curl in
// Cartesian, spherical and cylindrical coordinates, and conversions of position vectors.
#include "vl_MEAlgebraSupport.h"


namespace mealg {

namespace {

// A matrix node keeps its row count in code and its cells row by row, so cell (i, j) is child
// i·columns + j. The count test makes that index valid for the functions that rely on it.
bool IsMatrix(const MENode* n) { return IsKind(n, kMEMatrix) && n->childCount == n->code * n->columns && n->childCount > 0; }
bool IsVector(const MENode* n) { return IsMatrix(n) && (n->code == 1 || n->columns == 1); }

// The caller has checked that a->columns equals b->code. Cell (i, j) sums a(i, l)·b(l, j) over l.
// Products are simplified in either case, their sum only when the setting asks for it. Both
// operands are only read.
MENode* MatrixProduct(const MENode* a, const MENode* b)
{
    const int32_t n = a->code, k = a->columns, m = b->columns;
    std::vector<MENode*> cells;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < m; ++j) {
            std::vector<MENode*> terms;
            for (int32_t l = 0; l < k; ++l)
                terms.push_back(SimplifyTree(Times({Copy(a->children[i * k + l]), Copy(b->children[l * m + j])})));
            MENode* sum = Plus(std::move(terms));
            cells.push_back(S().simplifyAfterCommand ? SimplifyTree(sum) : sum);
        }
    return MakeMatrix(n, m, std::move(cells));
}

// The inverse of a square matrix of one to three rows: the adjugate over the determinant,
// each element simplified; a determinant that simplifies to 0 leaves the power.
MENode* Inverse(MENode* n)
{
    // n is the power node and m its matrix, already checked as square. The lambdas copy cells out
    // of m, so n can be returned intact when there is no inverse and must not be freed before the
    // end.
    const MENode* m = n->children[0];
    const int32_t k = m->code;
    auto a = [&](int32_t i, int32_t j) { return Copy(m->children[i * k + j]); };
    auto minor2 = [&](int32_t i0, int32_t i1, int32_t j0, int32_t j1) {
        return Plus({Times({a(i0, j0), a(i1, j1)}), Neg(Times({a(i0, j1), a(i1, j0)}))});
    };
    std::vector<MENode*> cofactors; // cofactor (i, j) at i * k + j
    if (k == 1) {
        cofactors.push_back(Num(1));
    } else if (k == 2) {
        cofactors = {a(1, 1), Neg(a(1, 0)), Neg(a(0, 1)), a(0, 0)};
    } else {
        for (int32_t i = 0; i < 3; ++i)
            for (int32_t j = 0; j < 3; ++j) {
                // The two rows and columns left after striking out row i and column j: index 0
                // leaves 1 and 2, index 1 leaves 0 and 2, index 2 leaves 0 and 1.
                const int32_t r0 = i == 0 ? 1 : 0, r1 = i == 2 ? 1 : 2;
                const int32_t c0 = j == 0 ? 1 : 0, c1 = j == 2 ? 1 : 2;
                MENode* minor = minor2(r0, r1, c0, c1);
                cofactors.push_back((i + j) % 2 ? Neg(minor) : minor);
            }
    }
    std::vector<MENode*> terms;
    // Expansion along the first row, whose cofactors already carry their signs. For rows (1, 2)
    // and (3, 4) the cofactors are 4, -3, -2, 1 and the determinant is 1·4 + 2·(-3) = -2.
    for (int32_t j = 0; j < k; ++j)
        terms.push_back(k == 1 ? a(0, 0) : Times({a(0, j), Copy(cofactors[static_cast<size_t>(j)])}));
    MENode* det = Tidy(Plus(std::move(terms)));
    if (NumIs(det, 0)) {
        Free(det);
        for (MENode* c : cofactors)
            Free(c);
        return n;
    }
    std::vector<MENode*> cells;
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < k; ++j) // the adjugate is the transposed cofactors
            cells.push_back(Tidy(Over(Copy(cofactors[static_cast<size_t>(j * k + i)]), Copy(det))));
    for (MENode* c : cofactors)
        Free(c);
    Free(det);
    Free(n);
    return MakeMatrix(k, k, std::move(cells));
}

// The exponent -1 can be a negative number or a minus node around 1, and both forms are accepted.
bool IsMinusOne(const MENode* e)
{
    return NumIs(e, -1) || (IsKind(e, kMEMinus) && e->childCount == 1 && NumIs(e->children[0], 1));
}

// Performs one matrix operation on n if its operands have fitting shapes; otherwise n is returned
// unchanged. It takes n over and returns the node that replaces it.
MENode* Arithmetic(MENode* n)
{
    if (IsKind(n, kMEPower) && n->childCount == 2 && IsMatrix(n->children[0]) && IsMinusOne(n->children[1])
        && n->children[0]->code == n->children[0]->columns && n->children[0]->code <= 3)
        return Inverse(n);
    if (IsKind(n, kMEMinus) && n->childCount == 1 && IsMatrix(n->children[0])) {
        MENode* m = Hoist(n, 0);
        for (int32_t i = 0; i < m->childCount; ++i)
            PutChild(m, i, Neg(Take(m, i)));
        return m;
    }
    // Handles products of exactly two factors: matrix by matrix when the inner sizes agree, or
    // matrix by another factor, cell by cell.
    if (IsKind(n, kMETimes) && n->childCount == 2) {
        MENode* a = n->children[0];
        MENode* b = n->children[1];
        if (IsMatrix(a) && IsMatrix(b)) {
            if (a->columns != b->code)
                return n;
            MENode* r = MatrixProduct(a, b);
            Free(n);
            return S().simplifyAfterCommand ? SimplifyTree(r) : r;
        }
        if (IsMatrix(a) != IsMatrix(b)) {
            const bool matrixFirst = IsMatrix(a);
            MENode* m = Take(n, matrixFirst ? 0 : 1);
            MENode* c = Take(n, matrixFirst ? 1 : 0);
            Free(n);
            for (int32_t i = 0; i < m->childCount; ++i) {
                MENode* e = Take(m, i);
                // The factor stays on the side where it was written, so the order is kept in every
                // cell. Each cell gets its own copy, and the original factor is freed after the
                // loop.
                PutChild(m, i, matrixFirst ? Times({e, Copy(c)}) : Times({Copy(c), e}));
            }
            Free(c);
            return m;
        }
        return n;
    }
    if (IsKind(n, kMEPlus)) {
        // Adds neighbouring matrices of equal size by folding the left one into the right one. In
        // A + B + C, the cells of B become A + B, and i stays put so that this result meets C
        // next. Matrices with another term between them are not brought together.
        for (int32_t i = 0; i + 1 < n->childCount;) {
            MENode* a = n->children[i];
            MENode* b = n->children[i + 1];
            if (IsMatrix(a) && IsMatrix(b) && a->code == b->code && a->columns == b->columns) {
                for (int32_t k = 0; k < b->childCount; ++k)
                    PutChild(b, k, Plus({Take(a, k), Take(b, k)}));
                Free(MEDetachChild(n, i)); // its cells moved into the next term
                // Detaching a term can leave n as something other than a sum, so its kind is
                // checked before its children are read as terms again.
                if (!IsKind(n, kMEPlus))
                    return n;
            } else {
                ++i;
            }
        }
        return n;
    }
    // Rows and columns may be mixed in a dot product; only the number of components has to match.
    if (IsKind(n, kMEBullet) && n->childCount == 2 && IsVector(n->children[0]) && IsVector(n->children[1])
        && n->children[0]->childCount == n->children[1]->childCount) {
        std::vector<MENode*> t;
        for (int32_t i = 0; i < n->children[0]->childCount; ++i)
            t.push_back(Times({Copy(n->children[0]->children[i]), Copy(n->children[1]->children[i])}));
        Free(n);
        return Plus(std::move(t));
    }
    if (IsKind(n, kMECross) && n->childCount == 2 && IsMatrix(n->children[0]) && IsMatrix(n->children[1])
        && n->children[0]->childCount == 3 && n->children[1]->childCount == 3) {
        const MENode* a = n->children[0];
        const MENode* b = n->children[1];
        auto term = [&](int32_t i, int32_t j) {
            return Plus({Times({Copy(a->children[i]), Copy(b->children[j])}),
                Neg(Times({Copy(a->children[j]), Copy(b->children[i])}))});
        };
        // The components are a1·b2 - a2·b1, a2·b0 - a0·b2 and a0·b1 - a1·b0, counting from 0. The
        // result takes the row or column shape of the right operand.
        MENode* r = MakeMatrix(b->code, b->columns, {term(1, 2), term(2, 0), term(0, 1)});
        Free(n);
        return r;
    }
    return n;
}

// Writes a partial derivative of u by q without evaluating it, and takes both over. The node has
// the same shape as the one that Differentiator::Shown builds, so EvaluateDerivatives can work it
// out later.
MENode* D(MENode* u, MENode* q) { return Make(kMEFunction, {Make(kMEOppartial, {q}), u}); }
MENode* Sym(const char* name) { return Name(name); }
MENode* Greek(int32_t code)
{
    Grow(1);
    return MENewChar(code);
}
constexpr int32_t kTheta = 4884;
constexpr int32_t kPhi = 4872;

MENode* Col(MENode* a, MENode* b, MENode* c) { return MakeMatrix(3, 1, {a, b, c}); }
MENode* Inv(MENode* a) { return Over(Num(1), a); }
MENode* SinTheta() { return Fn(kMESin, Greek(kTheta)); }
MENode* RSinTheta() { return Times({Sym("r"), SinTheta()}); }

// Writes grad, div or curl out in partial derivatives: system 0 is Cartesian, 1 spherical, any
// other value cylindrical. n is only read. The result is nullptr when there is no operand, or when
// div or curl is applied to something other than a three-cell matrix.
MENode* Expand(const MENode* n, int32_t system)
{
    const MENode* u = Arg(n);
    if (!u)
        return nullptr;
    auto c = [&](int32_t i) { return Copy(u->children[i]); };
    // A row or a column will do. The gradient skips this test because it applies to a scalar
    // expression.
    const bool threeVector = IsMatrix(u) && u->childCount == 3;
    if (system == 0) {
        auto x = [] { return Sym("x"); };
        auto y = [] { return Sym("y"); };
        auto z = [] { return Sym("z"); };
        if (n->kind == kMEGrad)
            return Col(D(Copy(u), x()), D(Copy(u), y()), D(Copy(u), z()));
        if (!threeVector)
            return nullptr;
        if (n->kind == kMEDiver)
            return Plus({D(c(0), x()), D(c(1), y()), D(c(2), z())});
        return Col(Plus({D(c(2), y()), Neg(D(c(1), z()))}), Plus({D(c(0), z()), Neg(D(c(2), x()))}),
            Plus({D(c(1), x()), Neg(D(c(0), y()))}));
    }
    auto r = [] { return Sym("r"); };
    auto th = [] { return Greek(kTheta); };
    // Components are ordered r, theta, phi, with theta measured from the polar axis; this is why
    // sin theta appears in the phi terms. ConvertCoordinates uses the same order.
    if (system == 1) {
        auto ph = [] { return Greek(kPhi); };
        if (n->kind == kMEGrad)
            return Col(D(Copy(u), r()), Times({Inv(r()), D(Copy(u), th())}), Times({Inv(RSinTheta()), D(Copy(u), ph())}));
        if (!threeVector)
            return nullptr;
        // The factors r² and sin theta stand inside the derivatives as well as in front of them,
        // since the coordinate surfaces grow with r and theta. Moving them out of the derivative
        // would lose terms.
        if (n->kind == kMEDiver)
            return Plus({Times({Inv(Pow(r(), Num(2))), D(Times({Pow(r(), Num(2)), c(0)}), r())}),
                Times({Inv(RSinTheta()), D(Times({c(1), SinTheta()}), th())}), Times({Inv(RSinTheta()), D(c(2), ph())})});
        return Col(Times({Inv(RSinTheta()), Plus({D(Times({c(2), SinTheta()}), th()), Neg(D(c(1), ph()))})}),
            Times({Inv(RSinTheta()), Plus({D(c(0), ph()), Neg(Times({SinTheta(), D(Times({r(), c(2)}), r())}))})}),
            Times({Inv(r()), Plus({D(Times({r(), c(1)}), r()), Neg(D(c(0), th()))})}));
    }
    // Components are ordered r, theta, z, and theta is now the angle around the z axis.
    auto z = [] { return Sym("z"); };
    if (n->kind == kMEGrad)
        return Col(D(Copy(u), r()), Times({Inv(r()), D(Copy(u), th())}), D(Copy(u), z()));
    if (!threeVector)
        return nullptr;
    if (n->kind == kMEDiver)
        return Plus({Times({Inv(r()), D(Times({r(), c(0)}), r())}), Times({Inv(r()), D(c(1), th())}), D(c(2), z())});
    // The curl is what remains here, because VectorCalculus lets only grad, div and curl through.
    return Col(Plus({Times({Inv(r()), D(c(2), th())}), Neg(D(c(1), z()))}), Plus({D(c(0), z()), Neg(D(c(2), r()))}),
        Times({Inv(r()), Plus({D(Times({r(), c(1)}), r()), Neg(D(c(0), th()))})}));
}

} // namespace

// Reuses the node and moves its cells instead of copying them. Rows (a, b, c) and (d, e, f) are
// stored as a, d, b, e, c, f with three rows and two columns. The old sizes are saved first
// because the index i·cols + j needs them.
MENode* Transpose(MENode* n)
{
    if (!IsMatrix(n))
        return n;
    const int32_t rows = n->code, cols = n->columns;
    std::vector<MENode*> cells = TakeAll(n);
    std::vector<MENode*> t;
    for (int32_t j = 0; j < cols; ++j)
        for (int32_t i = 0; i < rows; ++i)
            t.push_back(cells[static_cast<size_t>(i * cols + j)]);
    n->code = static_cast<uint16_t>(cols);
    n->columns = static_cast<uint16_t>(rows);
    SetChildren(n, std::move(t));
    return n;
}

// Post-order, so inner results are available to the operation around them: in A·B + C the product
// is already a matrix when the sum is reached.
MENode* MatrixArithmetic(MENode* n) { return PostOrder(n, Arithmetic); }

// Replaces a marked character, one whose two low accent bits equal 1, by a column of that
// character with the indexes 1, 2 and 3.
MENode* VectorComponents(MENode* n)
{
    return PostOrder(n, [](MENode* m) {
        if (m->kind != kMEChar || (m->accents & 3) != 1)
            return m;
        std::vector<MENode*> cells;
        for (int32_t i = 1; i <= 3; ++i) {
            MENode* base = Copy(m);
            // The mark is cleared on the copies, so a component no longer counts as a vector
            // symbol; the other accent bits are kept.
            base->accents = static_cast<uint16_t>(base->accents & ~3u);
            MENode* indexed = Make(kMEIndexes, {base, Num(i)});
            indexed->code = 0;
            indexed->columns = 1;
            cells.push_back(indexed);
        }
        Free(m);
        return MakeMatrix(3, 1, std::move(cells));
    });
}

MENode* VectorCalculus(MENode* n, int32_t system)
{
    if (!IsKind(n, kMEGrad) && !IsKind(n, kMEDiver) && !IsKind(n, kMECurl))
        return n;
    MENode* r = Expand(n, system);
    // Expand has only read n, so an expression it cannot write out is returned whole.
    if (!r)
        return n;
    Free(n);
    return r;
}

// Converts a three-cell position vector and returns a column even for a row. Cells are copied, as
// most are used more than once, and n is freed only at the end; an unknown code returns it
// unchanged.
MENode* ConvertCoordinates(MENode* n, int32_t code)
{
    if (!IsMatrix(n) || n->childCount != 3)
        return n;
    auto c = [&](int32_t i) { return Copy(n->children[i]); };
    auto sq = [](MENode* a) { return Pow(a, Num(2)); };
    MENode* r = nullptr;
    switch (code) {
    case kMEAlgSphericalToCartesian:
        r = Col(Times({c(0), Fn(kMESin, c(1)), Fn(kMECos, c(2))}), Times({c(0), Fn(kMESin, c(1)), Fn(kMESin, c(2))}),
            Times({c(0), Fn(kMECos, c(1))}));
        break;
    case kMEAlgCartesianToSpherical:
        // Gives r = sqrt(x² + y² + z²), theta = atan(sqrt(x² + y²)/z) and phi = atan(y/x), left as
        // formulas.
        r = Col(Make(kMESqrt, {Plus({sq(c(0)), sq(c(1)), sq(c(2))})}),
            Fn(kMEAtan, Over(Make(kMESqrt, {Plus({sq(c(0)), sq(c(1))})}), c(2))), Fn(kMEAtan, Over(c(1), c(0))));
        break;
    case kMEAlgCylindricalToCartesian:
        r = Col(Times({c(0), Fn(kMECos, c(1))}), Times({c(0), Fn(kMESin, c(1))}), c(2));
        break;
    case kMEAlgCartesianToCylindrical:
        // The point (3, 4, 5) gives sqrt(3² + 4²), atan(4/3) and 5; the root is not worked out
        // here.
        r = Col(Make(kMESqrt, {Plus({sq(c(0)), sq(c(1))})}), Fn(kMEAtan, Over(c(1), c(0))), c(2));
        break;
    default:
        return n;
    }
    Free(n);
    return r;
}

} // namespace mealg
