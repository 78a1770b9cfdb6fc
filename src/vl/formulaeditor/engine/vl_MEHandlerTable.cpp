// vl_MEHandlerTable: which handler lays out and draws each element kind.
#include "vl_MEHandlers.h"

#include <array>

namespace {

// Both ends are inclusive, so a range with first equal to last covers one kind. A wider range also
// takes in whatever kinds are numbered between its ends, so renumbering or inserting kinds can
// change which handler they get.
struct SRange {
    int32_t first, last;
    MEHandler handler;
};

// Kinds by handler, as ranges of the table's rows.
constexpr SRange kRanges[] = {
    {kMENum, kMENum, HandleNumber},
    {kMEPrompt, kMEPrompt, HandlePrompt},
    {kMEChar, kMEDummy, HandleCharacter},
    {kMEString, kMEString, HandleString},
    {kMEIndexes, kMEIndexes, HandleIndexes},
    {kMEChem, kMEChem, HandleChem},
    {kMETensor, kMETensor, HandleTensor},
    {kMEMatrix, kMEMatrix, HandleMatrix},
    {kMEAtop, kMEAtop, HandleAtop},
    {kMEList, kMETimes, HandleInfix},
    {kMEFunction, kMEFunction, HandleApply},
    {kMEPlus, kMECdot, HandleInfix},
    {kMEInfix, kMEInfix, HandleInfix},
    {kMEBullet, kMEFract, HandleInfix},
    {kMESubstitution, kMESubstitution, HandleSubstitution},
    {kMEFact, kMEFact, HandlePostfixGlyph},
    {kMEPostfix, kMEPostfix, HandlePostfixGlyph},
    {kMEDagger, kMEDagger, HandleDagger},
    {kMEAst, kMEAst, HandleAsterisk},
    {kMEPm, kMEMinus, HandleSign},
    {kMESin, kMESgn, HandleNamedFunction},
    {kMELn, kMEReal, HandleNamedFunction},
    {kMEFxnlike, kMEFxnlike, HandleNamedFunction},
    {kMELog, kMELog, HandleLog},
    {kMESqrt, kMESqrt, HandleRoot},
    {kMEGrad, kMEGrad, HandleGradient},
    {kMEDiver, kMECurl, HandlePrefixGlyph},
    {kMEUequal, kMESemicolon, HandlePrefixGlyph},
    {kMEPrefix, kMEPrefix, HandlePrefixGlyph},
    {kMELap, kMELap, HandleLaplacian},
    {kMEBox, kMEBox2, HandleBox},
    {kMEOptotal, kMEOppartial, HandleDerivative},
    {kMESum, kMEBigcap, HandleBigOperator},
    {kMEExtended, kMEExtended, HandleBigOperator},
    {kMELparen, kMERparen, HandleParenthesis},
    {kMEId, kMEId, HandleParenthesis},
    {kMEChoice, kMEChoice, HandleParenthesis},
    {kMEUpbrace, kMEUpbrace, HandleUpBrace},
    {kMEDownbrace, kMEDownbrace, HandleDownBrace},
    {kMEAbs, kMEAbs, HandleAbs},
    {kMENorm, kMENorm, HandleNorm},
    {kMEDangle, kMEDangle, HandleAngleBrackets},
    {kMEBra, kMEBra, HandleBra},
    {kMEKet, kMEKet, HandleKet},
    {kMEOverline, kMEOverline, HandleOverline},
    {kMEOver, kMEOver, HandleFraction},
    {kMEPower, kMEPower, HandlePower},
    {kMESn, kMESn, HandleScientific},
    {kMELim, kMELim, HandleLimit},
    {kMECmut, kMEAcmut, HandleBracketPair},
    {kMEInprod, kMEInprod, HandleBracketPair},
    {kMEBket, kMEBket, HandleBraket},
    {kMEFloor, kMEFloor, HandleFloor},
    {kMECeil, kMECeil, HandleCeiling},
    {kMECustomfxn, kMEAggfxn, HandleCustomFunction},
    {kMEIf, kMEIf, HandleIf},
    {kMESwitch, kMESwitch, HandleSwitch},
};

// Expands the ranges into one slot per kind, indexed by distance from kMEFirstKind: a range from
// kMEFirstKind + 2 to kMEFirstKind + 4 fills slots 2, 3 and 4. The index is not checked, so each
// range must stay inside the table. If two ranges overlapped, the later one would win.
std::array<MEHandler, kMEOperatorCount> MakeTable()
{
    // The empty braces set each slot to null, which MEHandlerOf relies on to recognise a kind that
    // no range covers.
    std::array<MEHandler, kMEOperatorCount> table{};
    for (const SRange& range : kRanges)
        for (int32_t kind = range.first; kind <= range.last; ++kind)
            table[static_cast<size_t>(kind - kMEFirstKind)] = range.handler;
    return table;
}

// A node of a kind outside the table (a blank node) measures as an empty box.
void HandleNothing(MENode* node, int32_t action)
{
    if (action != kMEMeasure)
        return;
    node->width = node->ascent = node->descent = 0;
    node->onBaseline = 1;
    // Children get zero offsets so that they hold defined positions, but their own sizes add
    // nothing to this node's box.
    for (int32_t i = 0; i < node->childCount; ++i)
        node->children[i]->dx = node->children[i]->dy = 0;
}

} // namespace

// The result is never null, so a caller can invoke it without a check.
MEHandler MEHandlerOf(int32_t kind)
{
    // Built once, on the first call, and only read afterwards; the language makes this
    // initialisation thread-safe.
    static const std::array<MEHandler, kMEOperatorCount> table = MakeTable();
    // This test has to precede the lookup: a kind of kMEFirstKind - 1 would give -1, which becomes
    // a huge index when cast to size_t.
    if (!MEIsKind(kind))
        return HandleNothing;
    const MEHandler handler = table[static_cast<size_t>(kind - kMEFirstKind)];
    return handler ? handler : HandleNothing;
}
