// The tree shapes of the layout tests.
#include "vl_MELayoutTestSupport.h"

#include "vl_MEOperatorTable.h"

// Recurses into the children, so the stack grows with the depth of the tree; the layout tests use
// it on shallow trees.
std::string MEShape(const MENode* node)
{
    switch (node->kind) {
    case kMEChar:
        return MEIsSymbolCode(node->code) ? MESymbolOf(node->code).name : std::string(1, static_cast<char>(node->code));
    case kMEString:
        return node->text;
    case kMENum:
        return node->number ? node->number->digits : "";
    case kMEPrompt:
        return "?";
    default:
        break;
    }
    // The test keeps kinds without an operator entry away from the lookup. A node without children
    // still shows its parentheses, as in "blank()".
    std::string shape = MEIsKind(node->kind) ? MEOperatorOf(node->kind).name : "blank";
    shape += "(";
    for (int32_t i = 0; i < node->childCount; ++i) {
        if (i > 0)
            shape += ",";
        shape += MEShape(node->children[i]);
    }
    return shape + ")";
}
