/*
 * Turns infix text into MENode trees and trees back into text, so that a test can state its input
 * and its expected result as strings. ParseAlgebra runs a recursive-descent parser that goes from
 * loosely to tightly binding operators, starts again at equations inside brackets, and links nodes
 * from the leaves up. ShowAlgebra walks a tree and adds parentheses where a child binds more
 * loosely than its place allows. The text is meant for comparison: some trees, such as integrals
 * and sums, show in a form that the parser does not read back as the same tree.
 */
#include "vl_MEAlgebraTestSupport.h"

#include "vl_MENode.h"
#include "vl_MENumberText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Links both ways: each child learns its parent and its position. A node must therefore be passed
// to one Make call only, since a second would overwrite its links while the first parent still
// pointed to it.
MENode* Make(int32_t kind, std::vector<MENode*> c)
{
    MENode* n = MENewNode(kind, static_cast<int32_t>(c.size()));
    for (size_t i = 0; i < c.size(); ++i) {
        n->children[i] = c[i];
        c[i]->parent = n;
        c[i]->indexInParent = static_cast<int16_t>(i);
    }
    return n;
}

// Keeps typed parentheses as a node of their own, so (a + b) + c stays distinct from a + b + c.
MENode* Grouped(MENode* a) { return Make(kMEId, {a}); }

const std::map<std::string, int32_t>& Functions()
{
    // Built once, on the first call. The loop relies on the kinds from kMESin to kMESgn being
    // consecutive and takes their names from the operator table; the four names after it are added
    // by hand.
    static const std::map<std::string, int32_t> f = [] {
        std::map<std::string, int32_t> m;
        for (int32_t k = kMESin; k <= kMESgn; ++k)
            m[MEOperatorOf(k).name] = k;
        m["log"] = kMELog;
        m["ln"] = kMELn;
        m["exp"] = kMEExp;
        m["abs"] = kMEAbs;
        return m;
    }();
    return f;
}

// One method per binding strength, each leaving p just after what it consumed. Errors are thrown
// as exceptions and end the whole parse. The text is held by reference, so it must outlive the
// parser.
class Parser {
public:
    explicit Parser(const std::string& t) : s(t) {}

    MENode* All()
    {
        MENode* n = Equation();
        Skip();
        // Without this check "2x" would pass as the number 2: there is no implied multiplication,
        // so the parse stops at position 1 and throws.
        if (p != s.size())
            throw std::runtime_error("unexpected text at " + std::to_string(p));
        return n;
    }

private:
    const std::string& s;
    size_t p = 0;

    void Skip()
    {
        while (p < s.size() && s[p] == ' ')
            ++p;
    }
    bool Eat(char c)
    {
        Skip();
        if (p < s.size() && s[p] == c) {
            ++p;
            return true;
        }
        return false;
    }
    void Need(char c)
    {
        if (!Eat(c))
            throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(p));
    }

    MENode* Equation()
    {
        // A chain such as a = b = c becomes one node with three sides, not nested equations; a
        // single side is returned without a wrapper.
        std::vector<MENode*> sides{Sum()};
        while (Eat('='))
            sides.push_back(Sum());
        return sides.size() == 1 ? sides[0] : Make(kMEEqual, sides);
    }
    MENode* Sum()
    {
        std::vector<MENode*> t{Product()};
        for (;;) {
            if (Eat('+'))
                t.push_back(Product());
            else if (Eat('-'))
                t.push_back(Make(kMEMinus, {Product()}));
            else
                break;
        }
        return t.size() == 1 ? t[0] : Make(kMEPlus, t);
    }
    MENode* Product()
    {
        MENode* a = Unary();
        std::vector<MENode*> f{a};
        for (;;) {
            if (Eat('*'))
                f.push_back(Unary());
            else if (Eat('/')) {
                // The quotient takes every factor read so far as its numerator, then becomes the
                // first factor of what follows. So a*b/c*d is ((a*b)/c)*d, and a/b/c is (a/b)/c.
                MENode* top = f.size() == 1 ? f[0] : Make(kMETimes, f);
                f = {Make(kMEOver, {top, Unary()})};
            } else
                break;
        }
        return f.size() == 1 ? f[0] : Make(kMETimes, f);
    }
    MENode* Unary()
    {
        // The sign is read outside the power, so -x^2 is -(x^2).
        if (Eat('-'))
            return Make(kMEMinus, {Unary()});
        return Power();
    }
    MENode* Power()
    {
        MENode* b = Postfix();
        // Reading the exponent through Unary allows x^-1 without parentheses and makes powers
        // group to the right: a^b^c is a^(b^c).
        if (Eat('^'))
            return Make(kMEPower, {b, Unary()});
        return b;
    }
    MENode* Postfix()
    {
        MENode* a = Atom();
        while (Eat('!'))
            a = Make(kMEFact, {a});
        if (p < s.size() && s[p] == '_') {
            ++p;
            MENode* i = Atom();
            MENode* n = Make(kMEIndexes, {a, i});
            n->code = 0;
            n->columns = 1;
            a = n;
        }
        return a;
    }
    std::vector<MENode*> Args()
    {
        std::vector<MENode*> a;
        Need('(');
        // An empty list is accepted here, but no form in Atom takes zero arguments, so f() ends as
        // an unknown form.
        if (Eat(')'))
            return a;
        // Arguments are full equations, which lets D(x, y = x^2) differentiate both sides.
        do
            a.push_back(Equation());
        while (Eat(','));
        Need(')');
        return a;
    }
    MENode* Atom()
    {
        Skip();
        if (p >= s.size())
            throw std::runtime_error("unexpected end");
        const char c = s[p];
        if (c == '(') {
            ++p;
            MENode* e = Equation();
            Need(')');
            return Grouped(e);
        }
        if (c == '[') {
            ++p;
            std::vector<MENode*> cells;
            int32_t rows = 1, cols = 0, inRow = 0;
            for (;;) {
                cells.push_back(Equation());
                ++inRow;
                if (Eat(','))
                    continue;
                if (Eat(';')) {
                    // In [1, 2, 3; 4, 5, 6] the semicolon stores a width of 3 and restarts the
                    // count for the second row.
                    cols = inRow;
                    inRow = 0;
                    ++rows;
                    continue;
                }
                Need(']');
                break;
            }
            // With no semicolon the width was never stored, so a single row takes its own cell
            // count.
            if (cols == 0)
                cols = inRow;
            MENode* m = Make(kMEMatrix, cells);
            m->code = static_cast<uint16_t>(rows);
            m->columns = static_cast<uint16_t>(cols);
            return m;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            size_t q = p;
            while (q < s.size() && (std::isdigit(static_cast<unsigned char>(s[q])) || s[q] == '.'))
                ++q;
            const std::string digits = s.substr(p, q - p);
            p = q;
            MENode* n = MENewNumber(std::stod(digits));
            MESetDigits(*n->number, digits);
            return n;
        }
        if (c == '?') {
            ++p;
            MENode* d = MENewChar(s[p++]);
            d->kind = kMEDummy;
            return d;
        }
        size_t q = p;
        while (q < s.size() && (std::isalnum(static_cast<unsigned char>(s[q]))))
            ++q;
        if (q == p)
            throw std::runtime_error("unexpected character at " + std::to_string(p));
        const std::string word = s.substr(p, q - p);
        p = q;
        if (word == "vec") {
            MENode* v = Atom();
            MENode* ch = MENewChar(v->text.empty() ? 'F' : v->text[0]);
            ch->accents = 1;
            MEFreeTree(v);
            return ch;
        }
        if (word == "pi")
            return MENewChar(kMESymbolPi);
        if (word == "i")
            return MENewChar(4876);
        if (word == "inf")
            return MENewChar(4902);
        if (word == "theta")
            return MENewChar(4884);
        if (word == "phi")
            return MENewChar(4872);
        Skip();
        // A word without an opening parenthesis is a plain name, so D, P or sin can also serve as
        // variables. With one, it must match a form below or the parse fails.
        if (p >= s.size() || s[p] != '(')
            return MENewString(word);
        std::vector<MENode*> a = Args();
        auto diff = [](MENode* x) { return Make(kMEDiff, {x}); };
        // The argument gets a grouping node, except for abs, which holds its argument directly.
        if (Functions().count(word) && a.size() == 1)
            return word == "abs" ? Make(kMEAbs, a) : Make(Functions().at(word), {Grouped(a[0])});
        if (word == "log" && a.size() == 2)
            return Make(kMELog, a);
        if (word == "sqrt" && a.size() == 1)
            return Make(kMESqrt, a);
        if (word == "root" && a.size() == 2)
            return Make(kMESqrt, a);
        if ((word == "D" || word == "P") && (a.size() == 2 || a.size() == 3)) {
            const int32_t op = word == "D" ? kMEOptotal : kMEOppartial;
            // The operator node holds the variable and, if given, the order; the function node
            // pairs it with the operand. D(x, 2, f) becomes an operator with children x and 2,
            // beside f.
            MENode* opNode = a.size() == 2 ? Make(op, {a[0]}) : Make(op, {a[0], a[1]});
            return Make(kMEFunction, {opNode, a.back()});
        }
        if (word == "int" && (a.size() == 2 || a.size() == 4)) {
            // The integrand is stored as a product with the differential, so int(x, x, 0, 1) has
            // the children x*dx, 0 and 1.
            MENode* body = Make(kMETimes, {a[0], diff(a[1])});
            return a.size() == 2 ? Make(kMEInt, {body}) : Make(kMEInt, {body, a[2], a[3]});
        }
        // The index and its lower bound are joined into one equation, so four arguments become
        // three children: sum(k, k, 1, 9) shows as sum(k, k = 1, 9).
        if ((word == "sum" || word == "prod") && a.size() == 4)
            return Make(word == "sum" ? kMESum : kMEProd, {a[0], Make(kMEEqual, {a[1], a[2]}), a[3]});
        if (word == "subst" && (a.size() == 3 || a.size() == 4)) {
            MENode* eq = Make(kMEEqual, {a[1], a[2]});
            return a.size() == 3 ? Make(kMESubstitution, {a[0], eq}) : Make(kMESubstitution, {a[0], eq, a[3]});
        }
        const std::map<std::string, std::pair<int32_t, size_t>> others = {{"choice", {kMEChoice, 2}},
            {"grad", {kMEGrad, 1}}, {"div", {kMEDiver, 1}}, {"curl", {kMECurl, 1}}, {"dot", {kMEBullet, 2}},
            {"cross", {kMECross, 2}}, {"rule", {kMERightarrow, 2}}};
        // The argument count must match too; dot(a) falls through to the error.
        if (auto it = others.find(word); it != others.end() && it->second.second == a.size())
            return Make(it->second.first, a);
        throw std::runtime_error("unknown form " + word);
    }
};

// Higher binds tighter. Kinds not listed get 9, the highest level asked for, and so are never
// parenthesised.
int32_t Precedence(const MENode* n)
{
    // A negative number ranks as a unary minus, so -1 as a base shows as (-1)^n.
    if (n->kind == kMENum && n->number->value < 0)
        return 4;
    switch (n->kind) {
    case kMEEqual: case kMERightarrow: return 1;
    case kMEPlus: return 2;
    case kMETimes: case kMEOver: return 3;
    case kMEMinus: return 4;
    case kMEPower: return 5;
    case kMEFact: return 6;
    default: return 9;
    }
}

std::string Show(const MENode* n);

std::string At(const MENode* n, int32_t level) { return Precedence(n) < level ? "(" + Show(n) + ")" : Show(n); }

std::string Join(const MENode* n, const char* sep, int32_t level, int32_t from = 0)
{
    std::string r;
    for (int32_t i = from; i < n->childCount; ++i) {
        if (i > from)
            r += sep;
        r += At(n->children[i], level);
    }
    return r;
}

std::string Show(const MENode* n)
{
    // Lets a test print the null that a failed parse returns.
    if (!n)
        return "<null>";
    switch (n->kind) {
    case kMENum: {
        char b[40];
        // Sixteen significant digits show whole numbers of up to 16 digits in full, without an
        // exponent.
        std::snprintf(b, sizeof b, "%.16g", n->number->value);
        return b;
    }
    case kMEPrompt: return "_";
    case kMEString: return n->text;
    case kMEChar:
    case kMEDummy: {
        std::string r = n->kind == kMEDummy ? "?" : "";
        if ((n->accents & 3) == 1)
            r += "vec ";
        if (n->code == kMESymbolPi) return r + "pi";
        if (n->code == 4876) return r + "i";
        if (n->code == 4902) return r + "inf";
        if (n->code == 4884) return r + "theta";
        if (n->code == 4872) return r + "phi";
        return r + static_cast<char>(n->code);
    }
    case kMEPlus: {
        std::string r = At(n->children[0], 2);
        // Later terms need level 3, so a sum nested there keeps its parentheses.
        for (int32_t i = 1; i < n->childCount; ++i)
            r += " + " + At(n->children[i], 3);
        return r;
    }
    case kMETimes: return Join(n, "*", 4);
    case kMEMinus: return "-" + At(n->children[0], 5);
    // A product on top is parenthesised, (a*b)/c, and so is a quotient, product or minus below.
    case kMEOver: return At(n->children[0], 4) + "/" + At(n->children[1], 5);
    case kMEPower: return At(n->children[0], 6) + "^" + At(n->children[1], 6);
    case kMEEqual: return Join(n, " = ", 2);
    case kMERightarrow: return "rule(" + Join(n, ", ", 0) + ")";
    case kMEFact: return At(n->children[0], 7) + "!";
    case kMEId:
        // The function's own parentheses stand for the grouping node; otherwise sin(x) would show
        // as sin((x)).
        if (n->parent && MEIsFunctionLikeKind(n->parent->kind))
            return Show(n->children[0]);
        return "(" + Show(n->children[0]) + ")";
    case kMESqrt: return (n->childCount == 1 ? "sqrt(" : "root(") + Join(n, ", ", 0) + ")";
    case kMEFunction:
        if (n->children[0]->kind == kMEOptotal || n->children[0]->kind == kMEOppartial) {
            const MENode* op = n->children[0];
            std::string r = op->kind == kMEOptotal ? "D(" : "P(";
            r += Join(op, ", ", 0) + ", " + Show(n->children[1]) + ")";
            return r;
        }
        break;
    case kMEDiff: return "d" + Show(n->children[0]);
    case kMEInt: return "int(" + Join(n, ", ", 0) + ")";
    case kMESum:
    case kMEProd:
    case kMESubstitution: {
        std::string r = n->kind == kMESum ? "sum(" : (n->kind == kMEProd ? "prod(" : "subst(");
        return r + Join(n, ", ", 0) + ")";
    }
    case kMEMatrix: {
        std::string r = "[";
        for (int32_t i = 0; i < n->childCount; ++i) {
            // A new row starts at each multiple of the width: with 3 columns, cell 3 follows a
            // semicolon. A width of 0 gives commas only.
            if (i > 0)
                r += (n->columns && i % n->columns == 0) ? "; " : ", ";
            r += Show(n->children[i]);
        }
        return r + "]";
    }
    case kMEIndexes: return At(n->children[0], 9) + "_" + Join(n, "_", 9, 1);
    case kMETensor: return "tensor" + std::to_string(MEPayloadWord(n)) + "(" + Join(n, ", ", 0) + ")";
    default: break;
    }
    std::string name = MEIsKind(n->kind) ? MEOperatorOf(n->kind).name : std::to_string(n->kind);
    // These two names are set by hand to match the words the parser accepts.
    if (n->kind == kMEDiver)
        name = "div";
    if (n->kind == kMEBullet)
        name = "dot";
    return name + "(" + Join(n, ", ", 0) + ")";
}

} // namespace

MENode* ParseAlgebra(const std::string& text)
{
    try {
        Parser parser(text);
        MENode* n = parser.All();
        // The root is nobody's child, so Make never set its index.
        n->indexInParent = -1;
        return n;
    } catch (const std::exception& e) {
        // The failure is not fatal and the test runs on, so callers must check for null before
        // using the tree. Catching std::exception also covers what std::stod throws.
        ADD_FAILURE() << "cannot parse \"" << text << "\": " << e.what();
        return nullptr;
    }
}

std::string ShowAlgebra(const MENode* n) { return Show(n); }
