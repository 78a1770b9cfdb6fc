// vl_MEAlgebraSupport: what the algebra commands share: the work bound, tree building and
// taking apart, the kinds of leaves the rules recognise, exact whole-number arithmetic, and
// the simplifier's entry points. Internal to the formula editor's algebra files.
#pragma once

#include "vl_MEAlgebra.h"
#include "vl_MENode.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Thrown when a command passes its bounds; the dispatcher puts the expression back as it
// was and reports the message.
struct MEAlgebraRefusal {
    std::string message;
};

namespace mealg {

// --- The work bound of the running command.
void ResetBudget();
// Counts steps; throws MEAlgebraRefusal past kMEAlgebraMaxSteps.
void Step(int64_t steps = 1);
// Counts new nodes; throws past kMEAlgebraMaxNodes.
void Grow(int64_t nodes);
// Throws when a tree has more than limit nodes.
void CheckSize(const MENode* n, int64_t limit);

// --- Settings changed for the length of a scope (restored also when a refusal unwinds).
class SettingsScope {
public:
    SettingsScope();
    ~SettingsScope();
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

private:
    MEAlgebraSettings mSaved;
};
inline MEAlgebraSettings& S() { return MEGetAlgebraSettings(); }

// --- Building. Every tree below is parentless and owned by the caller.
MENode* Num(double v);
MENode* Make(int32_t kind, std::vector<MENode*> children);
MENode* Copy(const MENode* n);
MENode* Name(const char* text);
// A one-operand function; the operand goes into a grouping node as typed ones do, except
// for roots.
MENode* Fn(int32_t kind, MENode* argument);
MENode* Neg(MENode* a);
MENode* Pow(MENode* a, MENode* b);
MENode* Over(MENode* a, MENode* b);
MENode* Times(std::vector<MENode*> f);
MENode* Plus(std::vector<MENode*> t);
MENode* MakeMatrix(int32_t rows, int32_t columns, std::vector<MENode*> cells);
void Free(MENode* n);

// --- Walking.
inline bool IsKind(const MENode* n, int32_t kind) { return n && n->kind == kind; }
// Puts c into slot i of p.
void PutChild(MENode* p, int32_t i, MENode* c);
// Children first, then f on the node; f answers the node's replacement (owned trees).
MENode* PostOrder(MENode* n, const std::function<MENode*(MENode*)>& f);

// --- Taking apart.
// Detaches child i, leaving its slot null.
MENode* Take(MENode* p, int32_t i);
// Detaches every child; the node keeps its kind and payload and has no children.
std::vector<MENode*> TakeAll(MENode* p);
// Gives the node these children (it must have none).
void SetChildren(MENode* p, std::vector<MENode*> c);
// Detaches child i and frees the rest of p.
MENode* Hoist(MENode* p, int32_t i);
// The operand of a function, looking through its grouping node.
const MENode* Arg(const MENode* f);
MENode* TakeArg(MENode* f);
// Replaces node (which stays where it is in its tree) by the content of source.
void ReplaceInPlace(MENode* node, MENode* source);

// --- Leaves.
bool IsNum(const MENode* n);
double Val(const MENode* n);
bool NumIs(const MENode* n, double v);
// A plain number that is whole and exactly representable (|v| <= 2^53).
bool IsWhole(const MENode* n);
bool IsWholeValue(double v);
// A letter or symbol: a char or pattern variable, or an unquoted name.
bool IsSymbol(const MENode* n);
bool IsE(const MENode* n);
bool IsPi(const MENode* n);
bool IsImaginary(const MENode* n);
bool IsInfinity(const MENode* n);
bool IsDerivative(const MENode* n); // a function node applying d/dx or a partial
bool Equal(const MENode* a, const MENode* b);
bool FreeOf(const MENode* tree, const MENode* x);
// Holds a vector-styled or matrix-styled symbol, a derivative operator, a matrix, a bra or
// a ket: a factor that does not commute.
bool NonCommuting(const MENode* n);

// --- Exact arithmetic on whole numbers (Boost.Multiprecision underneath). Each answers
// false when the result is not a whole number of at most 2^53 in magnitude.
bool ExactAdd(double a, double b, double& r);
bool ExactMul(double a, double b, double& r);
bool ExactPow(double a, int64_t n, double& r);
double Gcd(double a, double b); // |gcd| of whole values; gcd(a, 0) = |a|
bool Binomial(int32_t n, int32_t k, double& r);

// --- Simplifier (vl_MESimplify.cpp). Each takes an owned tree and answers the owned result.
MENode* SimplifyNode(MENode* n);
MENode* SimplifyShallow(MENode* n);
MENode* SimplifyTree(MENode* n);
MENode* CleanUpSigns(MENode* n);
MENode* DropGrouping(MENode* n);
MENode* Ungroup(MENode* n);
MENode* DivisionsToPowers(MENode* n, bool topOnly);
MENode* PowersToDivisions(MENode* n, bool topOnly);
bool CanonicalBefore(const MENode* a, const MENode* b);
double DegreeIn(const MENode* term, const MENode* x);
// Simplify as a tree, then clean up signs (the usual tidy-up of a command's result).
MENode* Tidy(MENode* n);

// --- Calculus (vl_MECalculus.cpp).
MENode* EvaluateDerivatives(MENode* n, bool oneStep);
MENode* IntegrateAll(MENode* n);
MENode* IntegrateNode(MENode* integral);
MENode* EvaluateSubstitutions(MENode* n);
MENode* EvaluateSubstitution(MENode* s);
MENode* Substitute(MENode* tree, const MENode* x, const MENode* v);
MENode* PeelSums(MENode* n);
MENode* ExpandFiniteSums(MENode* n);
MENode* SpecialForms(MENode* n);
MENode* ToSinesAndCosines(MENode* n);
MENode* ToExponentials(MENode* n);
MENode* TaylorSeries(MENode* n);

// --- Rearranging (vl_MERearrange.cpp): each acts on the selection in its tree and answers
// the node to select afterwards (the selection itself when nothing changed).
MENode* DistributeOverEquations(MENode* n);
MENode* Distribute(MENode* sel);
MENode* FactorOut(MENode* sel);
MENode* CollectFactor(MENode* sel);
MENode* PolynomialDivisionStep(MENode* sel);
MENode* SortByDegree(MENode* sel, bool descending);
MENode* Swap(MENode* sel, int32_t d);
MENode* MoveVertical(MENode* sel, bool up);
MENode* MoveOperand(MENode* sel, int32_t d);
MENode* SolveFor(MENode* sel);
void RememberRule(const MENode* sel);
MENode* ApplyRules(MENode* n);
void ClearRules();

// --- Matrices and vectors (vl_MEMatrixAlgebra.cpp).
MENode* Transpose(MENode* n);
MENode* MatrixArithmetic(MENode* n);
MENode* VectorComponents(MENode* n);
MENode* VectorCalculus(MENode* n, int32_t system); // 0 Cartesian, 1 spherical, 2 cylindrical
MENode* ConvertCoordinates(MENode* n, int32_t code);

} // namespace mealg
