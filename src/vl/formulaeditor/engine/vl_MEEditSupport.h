// vl_MEEditSupport: small helpers shared by the engine's editing files.
#pragma once

#include "vl_MEExpression.h"

#include <cstring>

inline MEExpression& MEE() { return *MEGetCurrentExpression(); }
inline bool MEIs(const MENode* n, MEOpClass c) { return n && MEClass(n) == c; }
inline int32_t MEDigitCount(const MENode* n)
{
    return n && n->number ? static_cast<int32_t>(std::strlen(n->number->digits)) : 0;
}
// Whether the caret stands after the node (kSelAfter or kSelAfterFactor).
inline bool MECaretAfter(int32_t kind) { return kind == kSelAfter || kind == kSelAfterFactor; }
// The row-like nodes: rows, and bullet, cross, div and fract, whose sign sits between two
// operands.
inline bool MEIsRowLike(const MENode* n)
{
    return MEIs(n, kMEClassRow) || MEIsKindOf(n, kMEBullet) || MEIsKindOf(n, kMECross)
        || MEIsKindOf(n, kMEDiv) || MEIsKindOf(n, kMEFract);
}
// A node that names a function applied to its first child: named functions, customfxn, ln
// (named already), and log.
inline bool MEIsApplyingParent(const MENode* n)
{
    return n && (MEIsNamedFunctionKind(n->kind) || n->kind == kMECustomfxn || n->kind == kMELog);
}
