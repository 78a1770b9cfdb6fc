// vl_METypedText: writes an expression tree as the keys that build it.
#include "vl_METypedText.h"

#include "vl_MEClientCallbacks.h"
#include "vl_MEFormulaText.h"
#include "vl_MENode.h"
#include "vl_MENumberText.h"

#include "qel_UUtf8.h"

namespace {

// How tightly a node holds its operands when typed, loosest first. A node written where a
// tighter one is expected is put in parentheses. Rows bind their operands one level
// tighter than themselves, because typing flattens a row into a row of the same kind.
enum ELevel : int32_t {
    kLevelAny = 0,
    kLevelOr,
    kLevelAnd,
    kLevelNot,
    kLevelCompare,
    kLevelSum,
    kLevelProduct,
    kLevelUnary,
    kLevelPostfix,
    kLevelPower,
    kLevelAtom
};

constexpr char kMoveRight = 11; // the caret leaves the box it is in
constexpr char kNextBox = '\t';

bool IsComparison(int32_t kind)
{
    return kind == kMEEqual || kind == kMELessthan || kind == kMEGreaterthan;
}

bool IsCallKind(int32_t kind)
{
    return kind == kMECustomfxn || kind == kMELog || (MEIsNamedFunctionKind(kind) && kind != kMEFxnlike);
}

void AppendChar(std::string& out, char32_t c) { qel_UUtf8::Append(out, c); }

class Writer {
public:
    explicit Writer(METypedTextUse use)
        : mKeys(use == METypedTextUse::kKeystrokes), mClient(MEClientCallbacks::Get())
    {
    }

    void Write(const MENode* n, int32_t minLevel);
    std::string& Out() { return mOut; }

private:
    int32_t Level(const MENode* n) const;
    bool Typeable(const MENode* n) const;
    bool TypeableName(std::string_view name) const;
    void WriteNode(const MENode* n);
    void WriteRow(const MENode* n, std::string_view op, int32_t childLevel);
    void WriteSum(const MENode* n);
    void WriteProduct(const MENode* n);
    void WriteBox(const MENode* n, int32_t readingLevel);
    void WriteCall(const MENode* n, std::string_view name);
    void WriteNumber(const MENode* n);
    void WriteString(const MENode* n);
    void WriteList(const MENode* n);
    void WritePower(const MENode* n);
    void WriteAbs(const MENode* n);
    void WriteIf(const MENode* n);
    void WriteFunctionCall(const MENode* n);
    void Separator() { AppendChar(mOut, mClient.GetSeparatorChar(U',')); }

    bool mKeys;
    MEClientCallbacks& mClient;
    std::string mOut;
};

int32_t Writer::Level(const MENode* n) const
{
    switch (n->kind) {
    case kMEVee: return kLevelOr;
    case kMEWedge: return kLevelAnd;
    case kMENeg: return kLevelNot;
    case kMEPlus: return kLevelSum;
    case kMETimes:
    case kMEOver: return kLevelProduct;
    case kMEMinus: return kLevelUnary;
    case kMEFact: return kLevelPostfix;
    case kMEPower: return kLevelPower;
    case kMEComma: return kLevelAny;
    default: return IsComparison(n->kind) ? kLevelCompare : kLevelAtom;
    }
}

bool Writer::TypeableName(std::string_view name) const
{
    if (name.empty())
        return false;
    size_t pos = 0;
    bool first = true;
    while (pos < name.size()) {
        const char32_t c = qel_UUtf8::DecodeNext(name, pos);
        // A "." continues a name (it is no decimal point after a letter).
        if (!mClient.IsCharOfKind(c, first ? 1 : 3) && (first || c != U'.'))
            return false;
        first = false;
    }
    return true;
}

// Whether the keys can type this node itself (its children are judged on their own).
bool Writer::Typeable(const MENode* n) const
{
    switch (n->kind) {
    case kMENum: return MEIsPlainNumber(n) && n->number;
    case kMEPrompt: return true;
    case kMEChar: return n->accents == 0 && n->code == kMESymbolPi;
    case kMEString:
        if (n->quoted)
            return n->text.find('"') == std::string::npos;
        return TypeableName(mClient.GetStoredName(n->text, 1));
    case kMEVee:
    case kMEWedge:
    case kMEPlus:
    case kMETimes:
    case kMEComma:
        return n->childCount >= 2;
    case kMEEqual:
    case kMELessthan:
    case kMEGreaterthan:
        return n->childCount >= 2;
    case kMENeg:
    case kMEMinus:
    case kMEFact:
    case kMEId:
    case kMEAbs:
        return n->childCount == 1;
    case kMEPower:
    case kMEOver:
        return n->childCount == 2;
    case kMESn:
        return n->childCount == 2 && MEIsPlainNumber(n->children[0]);
    case kMESqrt:
        return n->childCount == 1;
    case kMEIf:
        return n->childCount == 3 && n->children[0]->kind == kMEId;
    case kMECustomfxn:
        return n->childCount == 1 && (n->functionIndex >= 0 || !n->functionName.empty());
    default:
        return IsCallKind(n->kind) && n->childCount == 1;
    }
}

void Writer::Write(const MENode* n, int32_t minLevel)
{
    if (!Typeable(n)) {
        // What the keys cannot type keeps its stored form: the text still shows all of the
        // formula and reads back through the formula text reader.
        mOut += WriteFormulaText(n);
        return;
    }
    if (Level(n) < minLevel) {
        mOut += '(';
        WriteNode(n);
        mOut += ')';
        return;
    }
    WriteNode(n);
}

void Writer::WriteRow(const MENode* n, std::string_view op, int32_t childLevel)
{
    for (int32_t i = 0; i < n->childCount; ++i) {
        if (i > 0)
            mOut += op;
        Write(n->children[i], childLevel);
    }
}

// A difference is typed as a sum with negated terms: "a-b" is plus[a, minus[b]].
void Writer::WriteSum(const MENode* n)
{
    for (int32_t i = 0; i < n->childCount; ++i) {
        const MENode* term = n->children[i];
        if (term->kind == kMEMinus && term->childCount == 1) {
            mOut += '-';
            Write(term->children[0], kLevelUnary);
            continue;
        }
        if (i > 0)
            mOut += '+';
        Write(term, kLevelProduct);
    }
}

// "/" takes the whole product typed before it as its numerator, so a fraction stays bare
// only as the first factor. A number before a name is typed without "*" ("3m", "2x") unless
// the name's first letter would act on the number ("E" makes scientific notation); so is a
// number before parentheses ("2(x+1)"). A name before parentheses keeps its "*"
// ("height*(2+3)"): without it the product reads as a call of a function of that name.
void Writer::WriteProduct(const MENode* n)
{
    for (int32_t i = 0; i < n->childCount; ++i) {
        const MENode* factor = n->children[i];
        if (i > 0) {
            const MENode* before = n->children[i - 1];
            const bool leads = before->kind == kMENum && Typeable(before);
            const bool implicit = leads
                && ((factor->kind == kMEId && Typeable(factor))
                    || (MEIsUnquotedString(factor) && Typeable(factor)
                        && mClient.GetStoredName(factor->text, 1).front() != 'E'));
            if (!implicit)
                mOut += '*';
        }
        if (i == 0 && factor->kind == kMEOver)
            Write(factor, kLevelProduct);
        else
            Write(factor, kLevelUnary);
    }
}

// The content of a box the caret stays in until it is moved out (an exponent, a
// denominator, a radicand, a bar of absolute value): typed bare, then the move out.
void Writer::WriteBox(const MENode* n, int32_t readingLevel)
{
    Write(n, mKeys ? kLevelAny : readingLevel);
    if (mKeys)
        mOut += kMoveRight;
}

void Writer::WriteCall(const MENode* n, std::string_view name)
{
    mOut += name;
    mOut += '(';
    const MENode* argument = n->children[0];
    if (argument->kind == kMEId && argument->childCount == 1)
        argument = argument->children[0];
    Write(argument, kLevelAny);
    mOut += ')';
}

void Writer::WriteNumber(const MENode* n)
{
    std::string digits(MEDigits(*n->number));
    if (digits.empty())
        digits = MEFormatNumber(n->number->value);
    const size_t e = digits.find_first_of("eE");
    if (e == std::string::npos) {
        mOut += digits;
        return;
    }
    // Generated digits in exponent form: typed as a mantissa, "E" and the exponent.
    int32_t exponent = 0;
    mOut += MEFormatNumberSplit(n->number->value, exponent);
    mOut += 'E';
    mOut += std::to_string(exponent);
    if (mKeys)
        mOut += kMoveRight;
}

void Writer::WriteString(const MENode* n)
{
    if (n->quoted) {
        mOut += '"';
        mOut += n->text;
        mOut += '"';
    } else {
        mOut += mClient.GetStoredName(n->text, 1);
    }
}

// Items are parted by the locale's list separator (a plain comma under classic punctuation).
void Writer::WriteList(const MENode* n)
{
    std::string separator;
    AppendChar(separator, mClient.GetSeparatorChar(U','));
    WriteRow(n, separator, kLevelOr);
}

// The exponent takes what follows "^", so a power as base is typed bare before its own move
// out; for reading it is put in parentheses. Typing "^" also raises a whole product typed
// before it ("a*b^2" is (a*b)^2): the keystrokes keep that, the reading form shows the
// parentheses.
void Writer::WritePower(const MENode* n)
{
    Write(n->children[0], !mKeys ? kLevelAtom : n->children[0]->kind == kMETimes ? kLevelProduct : kLevelPower);
    mOut += '^';
    WriteBox(n->children[1], kLevelUnary);
}

// Typed, the bar is a box the caret leaves; read, it is closed by a second bar.
void Writer::WriteAbs(const MENode* n)
{
    mOut += '|';
    if (mKeys) {
        WriteBox(n->children[0], kLevelAny);
    } else {
        Write(n->children[0], kLevelAny);
        mOut += '|';
    }
}

// The condition, then each branch after a move to the next box (typed) or a separator
// (read).
void Writer::WriteIf(const MENode* n)
{
    mOut += mClient.GetDisplayName("if");
    mOut += '(';
    Write(n->children[0]->children[0], kLevelAny);
    for (int32_t i = 1; i < 3; ++i) {
        if (mKeys) {
            mOut += kNextBox;
        } else {
            Separator();
            mOut += ' ';
        }
        Write(n->children[i], kLevelAny);
    }
    mOut += ')';
}

// A function without a shown name goes by its stored one.
void Writer::WriteFunctionCall(const MENode* n)
{
    std::string name = n->functionIndex >= 0 ? mClient.GetFunctionName(n->functionIndex, 1) : n->functionName;
    if (name.empty() && n->functionIndex >= 0)
        name = mClient.GetFunctionName(n->functionIndex, 0);
    WriteCall(n, name);
}

void Writer::WriteNode(const MENode* n)
{
    switch (n->kind) {
    case kMENum: WriteNumber(n); return;
    case kMEPrompt: return;
    case kMEChar: AppendChar(mOut, U'\u03C0'); return;
    case kMEString: WriteString(n); return;
    case kMEVee: WriteRow(n, " " + mClient.GetDisplayName("vee") + " ", kLevelAnd); return;
    case kMEWedge: WriteRow(n, "&", kLevelNot); return;
    case kMENeg:
        mOut += '~';
        Write(n->children[0], kLevelCompare);
        return;
    case kMEEqual: WriteRow(n, "=", kLevelSum); return;
    case kMELessthan: WriteRow(n, "<", kLevelSum); return;
    case kMEGreaterthan: WriteRow(n, ">", kLevelSum); return;
    case kMEPlus: WriteSum(n); return;
    case kMETimes: WriteProduct(n); return;
    case kMEComma: WriteList(n); return;
    case kMEMinus: {
        mOut += '-';
        const MENode* operand = n->children[0];
        // "-a/b" types as the negated fraction.
        Write(operand, operand->kind == kMEOver ? kLevelProduct : kLevelUnary);
        return;
    }
    case kMEFact:
        Write(n->children[0], mKeys ? kLevelPower : kLevelAtom);
        mOut += '!';
        return;
    case kMEPower: WritePower(n); return;
    case kMEOver:
        Write(n->children[0], kLevelProduct);
        mOut += '/';
        WriteBox(n->children[1], kLevelPower);
        return;
    case kMESn:
        WriteNumber(n->children[0]);
        mOut += 'E';
        WriteBox(n->children[1], kLevelUnary);
        return;
    case kMESqrt:
        AppendChar(mOut, U'\u221A');
        WriteBox(n->children[0], kLevelAtom);
        return;
    case kMEAbs: WriteAbs(n); return;
    case kMEId:
        mOut += '(';
        Write(n->children[0], kLevelAny);
        mOut += ')';
        return;
    case kMEIf: WriteIf(n); return;
    case kMECustomfxn: WriteFunctionCall(n); return;
    default: WriteCall(n, mClient.GetDisplayName(MEOperatorOf(n->kind).name)); return;
    }
}

} // namespace

std::string WriteTypedText(const MENode* root, METypedTextUse use)
{
    // The writer recurses; trees built by typing have no depth bound.
    if (MEMaxDepth(root) > kMETypedTextMaxDepth)
        return WriteFormulaText(root);
    Writer writer(use);
    writer.Write(root, kLevelAny);
    const std::string& written = writer.Out();
    // A move out right before a closing parenthesis or at the very end changes nothing: the
    // parenthesis leaves every box inside its fence.
    std::string out;
    out.reserve(written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] == kMoveRight) {
            size_t next = i;
            while (next < written.size() && written[next] == kMoveRight)
                ++next;
            if (next == written.size() || written[next] == ')') {
                i = next - 1;
                continue;
            }
        }
        out += written[i];
    }
    return out;
}
