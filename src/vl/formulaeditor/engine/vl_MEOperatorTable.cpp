// vl_MEOperatorTable: the constant operator and symbol tables.
#include "vl_MEOperatorTable.h"

#include <array>
#include <cassert>

namespace {

using C = MEOpClass;
constexpr C kS = kMEClassStructure, kB = kMEClassBinary, kPost = kMEClassPostfix,
            kPre = kMEClassPrefix, kEnc = kMEClassEnclosing, kRow = kMEClassRow, kAtom = kMEClassAtom;
// A marker, not a count: code that makes operands from the arity has to compare with it first.
constexpr uint8_t kAny = kMEAnyArity;

// Rows in kind order; the row index plus 4096 is the kind. Glyphs of font 0 are codes of
// the symbol set: "notequal" and "leq" are its not-equal and less-or-equal signs, and
// "cdot", like "times", is the text font's centred dot; "gg" and "ll" are the much-greater
// and much-less signs.
constexpr std::array<MEOperator, kMEOperatorCount> kOperators{{
    {"num", 0, kAtom, 0, 0}, {"prompt", 0, kAtom, 0, 0}, {"char", 0, kAtom, 0, 0},
    {"dummy", 0, kAtom, 0, 0}, {"string", 0, kAtom, 0, 0},
    {"indexes", kAny, kS, 0, 0}, {"chem", kAny, kS, 0, 0}, {"tensor", kAny, kS, 0, 0},
    {"matrix", kAny, kS, 0, 0}, {"atop", kAny, kRow, 0, 0},
    {"list", kAny, kRow, 1, 0x00}, {"times", kAny, kRow, 1, 0xE1}, {"function", 2, kB, 0, 0},
    {"plus", kAny, kRow, 1, 0x2B}, {"equal", kAny, kRow, 1, 0x3D}, {"comma", kAny, kRow, 0, 0x2C},
    {"jotdot", kAny, kRow, 0, 0xE0}, {"otimes", kAny, kRow, 0, 0xC4}, {"oplus", kAny, kRow, 0, 0xC5},
    {"leftarrow", kAny, kRow, 0, 0xAC}, {"rightarrow", kAny, kRow, 0, 0xAE},
    {"lrarrow", kAny, kRow, 0, 0xAB}, {"Leftarrow", kAny, kRow, 0, 0xDC},
    {"Rightarrow", kAny, kRow, 0, 0xDE}, {"LRarrow", kAny, kRow, 0, 0xDB},
    {"notequal", kAny, kRow, 0, 0xB9}, {"lessthan", kAny, kRow, 0, 0x3C}, {"leq", kAny, kRow, 0, 0xA3},
    {"greaterthan", kAny, kRow, 0, 0x3E}, {"geq", kAny, kRow, 0, 0xB3}, {"gg", kAny, kRow, 1, 0x226B},
    {"ll", kAny, kRow, 1, 0x226A}, {"equiv", kAny, kRow, 0, 0xBA}, {"propto", kAny, kRow, 0, 0xB5},
    {"approx", kAny, kRow, 0, 0xBB}, {"cong", kAny, kRow, 0, 0x40}, {"sim", kAny, kRow, 0, 0x7E},
    {"perp", kAny, kRow, 0, 0x5E}, {"parallel", kAny, kRow, 0, 0x7C}, {"cap", kAny, kRow, 0, 0xC7},
    {"cup", kAny, kRow, 0, 0xC8}, {"supset", kAny, kRow, 0, 0xC9}, {"supseteq", kAny, kRow, 0, 0xCA},
    {"subset", kAny, kRow, 0, 0xCC}, {"subseteq", kAny, kRow, 0, 0xCD},
    {"notsubset", kAny, kRow, 0, 0xCB}, {"in", kAny, kRow, 0, 0xCE}, {"notin", kAny, kRow, 0, 0xCF},
    {"wedge", kAny, kRow, 1, 0xD9}, {"vee", kAny, kRow, 1, 0xDA}, {"ni", kAny, kRow, 0, 0x27},
    {"cdot", kAny, kRow, 1, 0xE1}, {"substitution", kAny, kPost, 0, 0},
    {"fact", 1, kPost, 1, 0x21}, {"dagger", 1, kPost, 0, 0}, {"ast", 1, kPost, 0, 0},
    {"pm", 1, kPre, 0, 0xB1}, {"mp", 1, kPre, 0, 0xB1}, {"minus", 1, kPre, 0, 0x2D},
    {"sin", 1, kPre, 0, 0}, {"cos", 1, kPre, 0, 0}, {"tan", 1, kPre, 0, 0}, {"cot", 1, kPre, 0, 0},
    {"csc", 1, kPre, 0, 0}, {"sec", 1, kPre, 0, 0}, {"asin", 1, kPre, 0, 0}, {"acos", 1, kPre, 0, 0},
    {"atan", 1, kPre, 0, 0}, {"acot", 1, kPre, 0, 0}, {"acsc", 1, kPre, 0, 0}, {"asec", 1, kPre, 0, 0},
    {"sinh", 1, kPre, 0, 0}, {"cosh", 1, kPre, 0, 0}, {"tanh", 1, kPre, 0, 0}, {"coth", 1, kPre, 0, 0},
    {"csch", 1, kPre, 0, 0}, {"sech", 1, kPre, 0, 0}, {"asinh", 1, kPre, 0, 0},
    {"acosh", 1, kPre, 0, 0}, {"atanh", 1, kPre, 0, 0}, {"acoth", 1, kPre, 0, 0},
    {"acsch", 1, kPre, 0, 0}, {"asech", 1, kPre, 0, 0}, {"sgn", 1, kPre, 0, 0},
    {"log", kAny, kPre, 0, 0}, {"sqrt", kAny, kPre, 0, 0}, {"grad", kAny, kPre, 0, 0},
    {"diver", 1, kPre, 0, 0xB7}, {"curl", 1, kPre, 0, 0xB4}, {"lap", 1, kPre, 0, 0},
    {"box", 1, kPre, 0, 0}, {"boxdot", 1, kPre, 0, 0}, {"box2", 1, kPre, 0, 0},
    {"uequal", 1, kPre, 1, 0x3D}, {"angle", 1, kPre, 0, 0xD0}, {"neg", 1, kPre, 0, 0xC2},
    {"therefore", 1, kPre, 0, 0x5C}, {"forall", 1, kPre, 0, 0x22}, {"exist", 1, kPre, 0, 0x24},
    {"diff", 1, kPre, 1, 0x64}, {"var", 1, kPre, 0, 0x64}, {"partial", 1, kPre, 0, 0xB6},
    {"change", 1, kPre, 0, 0x44}, {"ucomma", 1, kPre, 1, 0x2C}, {"semicolon", 1, kPre, 1, 0x3B},
    {"optotal", kAny, kPre, 1, 0x64}, {"oppartial", kAny, kPre, 0, 0xB6},
    {"sum", kAny, kPre, 0, 0xE5}, {"prod", kAny, kPre, 0, 0xD5}, {"int", kAny, kPre, 0, 0xF2},
    {"oint", kAny, kPre, 0, 0xF2}, {"bigcup", kAny, kPre, 0, 0xC8}, {"bigcap", kAny, kPre, 0, 0xC7},
    {"lparen", 1, kPre, 0, 0}, {"rparen", 1, kPost, 0, 0}, {"upbrace", 1, kEnc, 0, 0},
    {"downbrace", 1, kEnc, 0, 0}, {"id", 1, kEnc, 0, 0}, {"abs", 1, kEnc, 0, 0},
    {"norm", 1, kEnc, 0, 0}, {"dangle", 1, kEnc, 0, 0}, {"bra", 1, kEnc, 0, 0},
    {"ket", 1, kEnc, 0, 0}, {"overline", 1, kEnc, 0, 0}, {"over", 2, kB, 0, 0x2F},
    {"power", 2, kB, 1, 0x5E}, {"sn", 2, kB, 0, 0}, {"lim", 2, kB, 0, 0}, {"choice", 2, kB, 0, 0},
    {"cmut", 2, kB, 0, 0}, {"acmut", 2, kB, 0, 0}, {"bket", 2, kB, 0, 0}, {"inprod", 2, kB, 0, 0},
    {"bullet", 2, kB, 0, 0xB7}, {"cross", 2, kB, 0, 0xB4}, {"div", 2, kB, 0, 0xB8},
    {"fract", 2, kB, 0, 0x2F}, {"floor", 1, kEnc, 0, 0}, {"ceil", 1, kEnc, 0, 0},
    {"ln", 1, kPre, 0, 0}, {"exp", 1, kPre, 0, 0}, {"arg", 1, kPre, 0, 0}, {"imag", 1, kPre, 0, 0},
    {"real", 1, kPre, 0, 0}, {"customfxn", 1, kPre, 0, 0}, {"aggfxn", 0, kPre, 0, 0},
    {"if", 3, kEnc, 0, 0}, {"switch", kAny, kEnc, 0, 0}, {"infix", kAny, kRow, 1, 0x23},
    {"prefix", 1, kPre, 1, 0x40}, {"postfix", 1, kPost, 1, 0x24}, {"extended", kAny, kPre, 1, 0x2B},
    {"fxnlike", 1, kPre, 0, 0},
}};

// A row's place fixes its code, so a row put in the middle renumbers those after it: "pi" is row
// 18, which is what kMESymbolPi (4864 + 18 = 4882) relies on. New rows belong at the end, with
// kMESymbolCount raised to match. The characters are codes of the symbol font, not Unicode: 0x61
// stands for alpha there.
constexpr std::array<MESymbol, kMESymbolCount> kSymbols{{
    {"alpha", 0x61}, {"beta", 0x62}, {"chi", 0x63}, {"delta", 0x64}, {"Delta", 0x44},
    {"epsilon", 0x65}, {"phi", 0x66}, {"varphi", 0x6A}, {"Phi", 0x46}, {"gamma", 0x67},
    {"Gamma", 0x47}, {"eta", 0x68}, {"iota", 0x69}, {"kappa", 0x6B}, {"lambda", 0x6C},
    {"Lambda", 0x4C}, {"mu", 0x6D}, {"nu", 0x6E}, {"pi", 0x70}, {"Pi", 0x50}, {"theta", 0x71},
    {"vartheta", 0x4A}, {"Theta", 0x51}, {"rho", 0x72}, {"sigma", 0x73}, {"varsigma", 0x56},
    {"Sigma", 0x53}, {"tau", 0x74}, {"upsilon", 0x75}, {"Upsilon", 0xA1}, {"omega", 0x77},
    {"varpi", 0x76}, {"Omega", 0x57}, {"xi", 0x78}, {"Xi", 0x58}, {"psi", 0x79}, {"Psi", 0x59},
    {"zeta", 0x7A}, {"infty", 0xA5}, {"bot", 0x5E}, {"ldots", 0xBC}, {"aleph", 0xC0},
    {"Im", 0xC1}, {"Re", 0xC2}, {"wp", 0xC3}, {"emptyset", 0xC6}, {"cpartial", 0xB6},
    {"nabla", 0xD1}, {"prime", 0xA2}, {"pprime", 0xB2}, {"degree", 0xB0},
}};

// The enumeration and the table are separate lists joined only by position, so a row added to or
// dropped from one of them shifts the meaning of later kinds. These checks sample a few places at
// compile time.
static_assert(kOperators[kMEId - kMEFirstKind].arity == 1);
// The rows on either side hold 0xC5 and 0xAE, so a shift by one row in either direction up to here
// fails the build.
static_assert(kOperators[kMELeftarrow - kMEFirstKind].glyphChar == 0xAC);
// The next row, "aggfxn", has arity 0, so a row lost above this one shows here.
static_assert(kOperators[kMECustomfxn - kMEFirstKind].arity == 1);
// This is the last row. If the table had too few rows, the array would end in a zero-filled entry
// of the structure class, and this would fail.
static_assert(kOperators[kMEFxnlike - kMEFirstKind].opClass == kMEClassPrefix);
// Holds the enumeration to the same length: 4248 - 4096 + 1 = 153.
static_assert(kMELastKind - kMEFirstKind + 1 == kMEOperatorCount);

} // namespace

const MEOperator& MEOperatorOf(int32_t kind)
{
    // The array access itself is not checked, and the assert disappears when NDEBUG is defined, so
    // callers test MEIsKind first, as MEClassOf does. Kind 4115 gives row 19, "leftarrow".
    assert(MEIsKind(kind));
    return kOperators[static_cast<size_t>(kind - kMEFirstKind)];
}

int16_t MEFindOperatorByName(std::string_view name)
{
    // A linear search that compares case: "leftarrow" gives 4115 and "Leftarrow" 4118. Since kinds
    // start at 4096, 0 is free to mean that nothing matched, which is also the answer for an empty
    // name.
    for (size_t row = 0; row < kOperators.size(); ++row)
        if (name == kOperators[row].name)
            return static_cast<int16_t>(kMEFirstKind + static_cast<int32_t>(row));
    return 0;
}

const MESymbol& MESymbolOf(int32_t code)
{
    assert(MEIsSymbolCode(code));
    // Code 4882 gives row 18, "pi". As with the operators, the range has to be checked by the
    // caller.
    return kSymbols[static_cast<size_t>(code - kMEFirstSymbol)];
}

int32_t MEFindSymbolByName(std::string_view name)
{
    // Case separates the Greek letters: "delta" is 4867 and "Delta" 4868.
    for (size_t row = 0; row < kSymbols.size(); ++row)
        if (name == kSymbols[row].name)
            return kMEFirstSymbol + static_cast<int32_t>(row);
    return 0;
}

MEOpClass MEClassOf(int32_t kind)
{
    // The test comes before the lookup, so 0 or a symbol code never reaches the table.
    return MEIsKind(kind) ? MEOperatorOf(kind).opClass : kMEClassStructure;
}

bool MEIsNamedFunctionKind(int32_t kind)
{
    // The groups from here on are ranges of the enumeration, so a kind inserted inside a range
    // joins its group. The first range ends at sgn (4179), just short of log and sqrt; the second
    // holds the five kinds ln to real and stops before customfxn.
    return (kind >= kMESin && kind <= kMESgn) || (kind >= kMELn && kind <= kMEReal) || kind == kMEFxnlike;
}

bool MEIsFunctionLikeKind(int32_t kind)
{
    // Unlike the named functions, this range runs on through log and sqrt, while arg, imag, real
    // and fxnlike stay out.
    return (kind >= kMESin && kind <= kMESqrt) || kind == kMELn || kind == kMEExp
        || (kind >= kMECustomfxn && kind <= kMESwitch);
}

// Eight neighbouring kinds; lparen follows directly and is not one of them.
bool MEIsBigOperatorKind(int32_t kind) { return kind >= kMEOptotal && kind <= kMEBigcap; }

// The twelve circular kinds are followed by their hyperbolic forms in the same order, so each pair
// lies 12 apart: sin 4155 and sinh 4167, asec 4166 and asech 4178. Reordering one block without
// the other breaks that pairing.
bool MEIsCircularKind(int32_t kind) { return kind >= kMESin && kind <= kMEAsec; }
