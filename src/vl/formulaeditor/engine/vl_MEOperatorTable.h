// vl_MEOperatorTable: the element kinds of the formula editor's expression trees and the
// symbols a character node may hold.
#pragma once

#include <cstdint>
#include <string_view>

// Every node of an expression tree (vl_MENode.h) has a kind: 4096 plus the row of its
// element in the operator table. The row gives the element's name (its node name in the
// formula text), the number of operands it is made with, its syntactic class and the glyph
// its drawing shows. The table is constant; any thread may read it.

// Kinds, in table order (kind = 4096 + row). The names follow the formula text's names.
enum MEKind : int16_t {
    kMENum = 4096, kMEPrompt, kMEChar, kMEDummy, kMEString, kMEIndexes, kMEChem, kMETensor,
    kMEMatrix, kMEAtop, kMEList, kMETimes, kMEFunction, kMEPlus, kMEEqual, kMEComma,
    kMEJotdot, kMEOtimes, kMEOplus, kMELeftarrow, kMERightarrow, kMELrarrow, kMELeftArrowDouble,
    kMERightArrowDouble, kMELRArrowDouble, kMENotequal, kMELessthan, kMELeq, kMEGreaterthan,
    kMEGeq, kMEGg, kMELl, kMEEquiv, kMEPropto, kMEApprox, kMECong, kMESim, kMEPerp,
    kMEParallel, kMECap, kMECup, kMESupset, kMESupseteq, kMESubset, kMESubseteq,
    kMENotsubset, kMEIn, kMENotin, kMEWedge, kMEVee, kMENi, kMECdot, kMESubstitution,
    kMEFact, kMEDagger, kMEAst, kMEPm, kMEMp, kMEMinus,
    kMESin, kMECos, kMETan, kMECot, kMECsc, kMESec, kMEAsin, kMEAcos, kMEAtan, kMEAcot,
    kMEAcsc, kMEAsec, kMESinh, kMECosh, kMETanh, kMECoth, kMECsch, kMESech, kMEAsinh,
    kMEAcosh, kMEAtanh, kMEAcoth, kMEAcsch, kMEAsech, kMESgn,
    kMELog, kMESqrt, kMEGrad, kMEDiver, kMECurl, kMELap, kMEBox, kMEBoxdot, kMEBox2,
    kMEUequal, kMEAngle, kMENeg, kMETherefore, kMEForall, kMEExist, kMEDiff, kMEVar,
    kMEPartial, kMEChange, kMEUcomma, kMESemicolon, kMEOptotal, kMEOppartial, kMESum,
    kMEProd, kMEInt, kMEOint, kMEBigcup, kMEBigcap, kMELparen, kMERparen, kMEUpbrace,
    kMEDownbrace, kMEId, kMEAbs, kMENorm, kMEDangle, kMEBra, kMEKet, kMEOverline, kMEOver,
    kMEPower, kMESn, kMELim, kMEChoice, kMECmut, kMEAcmut, kMEBket, kMEInprod, kMEBullet,
    kMECross, kMEDiv, kMEFract, kMEFloor, kMECeil, kMELn, kMEExp, kMEArg, kMEImag, kMEReal,
    kMECustomfxn, kMEAggfxn, kMEIf, kMESwitch, kMEInfix, kMEPrefix, kMEPostfix, kMEExtended,
    kMEFxnlike,
    kMEFirstKind = kMENum,
    kMELastKind = kMEFxnlike
};

// Syntactic classes of the table's rows.
enum MEOpClass : uint8_t {
    kMEClassStructure = 0, // a base with attached scripts, or a grid
    kMEClassBinary = 1,    // a two-operand form
    kMEClassPostfix = 2,
    kMEClassPrefix = 3,    // prefix operators and functions
    kMEClassEnclosing = 4, // fences, braces, conditionals
    kMEClassRow = 5,       // an infix list: operands separated by an operator glyph
    kMEClassAtom = 6       // a leaf
};

// The arity of a row that takes any number of operands.
constexpr uint8_t kMEAnyArity = 9;

// One row of the operator table. glyphFont 1 draws the glyph in the editor's text font
// (Unicode, but for 0xE1, the centred dot), 0 in the symbol font (a code of the symbol set);
// glyphChar 0 means the element draws no table glyph.
struct MEOperator {
    const char* name;
    uint8_t arity;
    MEOpClass opClass;
    uint8_t glyphFont;
    uint16_t glyphChar;
};

constexpr int32_t kMEOperatorCount = 153;

// The symbol table: a character node whose code is 4864 + r shows row r.
constexpr int32_t kMEFirstSymbol = 4864;
constexpr int32_t kMESymbolCount = 51;
constexpr int32_t kMELastSymbol = kMEFirstSymbol + kMESymbolCount - 1;
constexpr int32_t kMESymbolPi = 4882;

struct MESymbol {
    const char* name;
    uint8_t symbolChar; // the character in the symbol font
};

// Whether a value is a kind of the table (4096 to 4248).
constexpr bool MEIsKind(int32_t kind) { return kind >= kMEFirstKind && kind <= kMELastKind; }
constexpr bool MEIsSymbolCode(int32_t code) { return code >= kMEFirstSymbol && code <= kMELastSymbol; }

// The row of a kind; kind must satisfy MEIsKind.
const MEOperator& MEOperatorOf(int32_t kind);
// The kind whose name is exactly the text (case-sensitive), or 0 when there is none.
int16_t MEFindOperatorByName(std::string_view name);
// The symbol of a code (MEIsSymbolCode must hold).
const MESymbol& MESymbolOf(int32_t code);
// The code (4864 + row) of the symbol of that name (case-sensitive), or 0 when there is none.
int32_t MEFindSymbolByName(std::string_view name);

// Groups of kinds that the editing rules name.
// The class of a kind (the structure class for a value that is not a kind).
MEOpClass MEClassOf(int32_t kind);
// sin .. sgn, ln, exp, arg, imag, real and fxnlike: the kinds drawn as a named function.
bool MEIsNamedFunctionKind(int32_t kind);
// The kinds whose argument sits in an "id" node: sin .. sqrt (4155-4181), ln, exp, and
// customfxn, aggfxn, if, switch.
bool MEIsFunctionLikeKind(int32_t kind);
// The big operators optotal .. bigcap.
bool MEIsBigOperatorKind(int32_t kind);
// The circular functions sin .. asec, which "h" turns into sinh .. asech.
bool MEIsCircularKind(int32_t kind);
