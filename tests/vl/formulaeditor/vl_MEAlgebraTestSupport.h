// vl_MEAlgebraTestSupport: a small infix notation for the algebra tests. Parse builds the
// trees typing makes (letters as names, pi as the symbol, function arguments in grouping
// nodes, a - b as a + -(b)); Show writes a tree back in the same notation, so that a test
// reads as "input, command, expected".
//
// Notation: numbers; names; pi, i (the imaginary unit), inf, theta, phi; ?u a pattern
// variable; vec F a vector-styled F; + - * / ^ = and unary -; n! ; (a) a grouping node;
// f(a) for sin..asech, sgn, log, ln, exp, abs; sqrt(a); root(a, n); log(a, b);
// D(x, f) and D(x, n, f) the total derivative of order n, P(x, f) the partial one;
// int(f, x) and int(f, x, a, b); sum(b, k, a, z) and prod(...); subst(e, x, v) and
// subst(e, x, a, b); choice(n, k); grad(f), div(F), curl(F); dot(a, b), cross(a, b);
// rule(p, r) a rewriting rule; [a, b; c, d] a matrix; F_1 an indexed symbol.
#pragma once

#include <string>

struct MENode;

// Parses the notation; fails the running test (and answers null) on a syntax error.
MENode* ParseAlgebra(const std::string& text);
std::string ShowAlgebra(const MENode* n);
