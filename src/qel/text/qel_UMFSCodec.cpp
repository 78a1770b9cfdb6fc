/*
 * Turns a tree of math text into bracketed text and back, writes a readable plain form, and builds
 * trees from plain text. An element is '<', a kind letter, its fields in hexadecimal, its child
 * elements and '>'. Encoding and the plain form are recursive walks over a CWriter, which counts
 * as it goes and may have no string to fill. Decoding runs a CReader whose methods call each other
 * through Element and share one position in the input; result codes above kMFSDecodeReplaced stop
 * the reading, and partial trees are freed on the way out.
 */
#include "qel_UMFSCodec.h"

#include "qel_UMFSSymbols.h"

#include <algorithm>
#include <vector>

namespace {

// ---- writing ----

class CWriter {
public:
    // With a null string the writer still counts, so a caller can learn the size without building
    // the text. Output has to go through Put or be reported through Add, or the count that
    // EncodeMFS returns goes wrong.
    explicit CWriter(std::string* out) : mOut(out) {}
    void Put(char c)
    {
        if (mOut)
            mOut->push_back(c);
        ++mCount;
    }
    void Put(std::string_view s)
    {
        if (mOut)
            mOut->append(s);
        mCount += static_cast<int32_t>(s.size());
    }
    // Writes the low 32 bits in hexadecimal without leading zeros. Zero writes no digits, which
    // CReader::Number reads back as 0. A negative value comes out as its 32-bit pattern: -2
    // becomes FFFFFFFE, and the reader's cast to a signed type restores it.
    void Number(int64_t value)
    {
        uint32_t v = static_cast<uint32_t>(value);
        char digits[8];
        int n = 0;
        while (v != 0) {
            digits[n++] = "0123456789ABCDEF"[v & 0xF];
            v >>= 4;
        }
        while (n > 0)
            Put(digits[--n]);
    }
    void Add(int32_t n) { mCount += n; }
    std::string* Out() const { return mOut; }
    int32_t Count() const { return mCount; }

private:
    std::string* mOut;
    int32_t mCount = 0;
};

// Has to agree with CWriter::Number, including no digits for 0, because WriteBreakLevel uses it to
// compute a length before the text exists.
int32_t HexDigits(uint32_t v)
{
    int32_t n = 0;
    for (; v != 0; v >>= 4)
        ++n;
    return n;
}

// Writes one table for the lines whose break entry equals c, then nests the table of the next
// larger entry before the closing '>'. The entry grows with each step, so the recursion ends. For
// five lines, width 300, c 1 and just the first line marked, the text is <F1Axx12Cx1x80x>.
void WriteBreakLevel(const qel_SMFSNode* lines, int32_t count, uint8_t c, CWriter& w)
{
    const uint32_t width = static_cast<uint32_t>(lines->wrapWidth);
    w.Put("<F1");
    // The length covers the second 'x' through the 'x' after the bit digits: the digits of both
    // numbers, one digit per four lines, and four separators. In the example 3 + 1 + 2 + 4 gives
    // 10, written A. A nested table is not counted, so the character after the span is '<' or '>',
    // which BreakTable checks.
    w.Number(HexDigits(width) + HexDigits(c) + (count + 3) / 4 + 4);
    w.Put("xx");
    w.Number(width);
    w.Put('x');
    w.Number(c);
    w.Put('x');
    for (int32_t line = 0; line < count; line += 4) {
        int digit = 0;
        for (int32_t j = 0; j < 4; ++j)
            if (line + j < count && GetLineBreak(lines, line + j) == c)
                digit |= 8 >> j;
        w.Put("0123456789ABCDEF"[digit]);
    }
    w.Put('x');
    uint8_t nextChar = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t b = GetLineBreak(lines, i);
        if (b > c && (nextChar == 0 || b < nextChar))
            nextChar = b;
    }
    if (nextChar != 0)
        WriteBreakLevel(lines, count, nextChar, w);
    w.Put('>');
}

// Starts at the smallest entry in use; WriteBreakLevel then climbs through the others. Nothing is
// written for lines that do not wrap, for fewer than two lines, or when no line has an entry.
void WriteBreakTable(const qel_SMFSNode* lines, CWriter& w)
{
    const int32_t count = CountChildren(lines);
    if (lines->wrapWidth == 0 || count < 2)
        return;
    uint8_t smallest = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t b = GetLineBreak(lines, i);
        if (b != 0 && (smallest == 0 || b < smallest))
            smallest = b;
    }
    if (smallest != 0)
        WriteBreakLevel(lines, count, smallest, w);
}

// selected counts from 1, and 0 stands for no selection. An index outside the list answers null,
// so callers have to cope with a choice that has no current alternative.
const qel_SMFSNode* SelectedAlt(const qel_SMFSNode* choice)
{
    if (choice->selected < 1 || choice->selected > choice->altCount)
        return nullptr;
    return choice->alts[choice->selected - 1].tree;
}

// The order of the tests matters: the flags that drop a styled group or a choice act before the
// hook, so the hook is not asked about a node they remove. After that come '<', the letter, the
// kind's own fields, the children and '>'.
void EncodeNode(const qel_SMFSNode* node, CWriter& w, const qel_SMFSCodecOptions* options)
{
    const uint16_t flags = options ? options->flags : 0;
    if (options && (flags & kMFSEncodeNoStyles) && node->kind == kMFSStyled) {
        for (const qel_SMFSNode* c = node->firstChild; c; c = c->next)
            EncodeNode(c, w, options);
        return;
    }
    if (options && (flags & kMFSEncodeChoiceAsSelected) && node->kind == kMFSChoice) {
        const qel_SMFSNode* alt = SelectedAlt(node);
        if (alt)
            EncodeNode(alt, w, options);
        else
            w.Put("<0>");
        return;
    }
    if (options && options->nodeHook) {
        int32_t count = 0;
        // The hook writes to the string directly, past the writer, so its count has to be added by
        // hand.
        if (options->nodeHook(node, w.Out(), count, options)) {
            w.Add(count);
            return;
        }
    }
    const bool flatten = options && (flags & kMFSEncodeFlattenLines);
    w.Put('<');
    w.Put(node->kind == kMFSLines && flatten ? 'H' : GetMFSKindOps(node->kind).letter);
    switch (node->kind) {
    case kMFSLines:
        w.Put(node->alignment == kMFSAlignCenter ? 'C' : node->alignment == kMFSAlignRight ? 'R' : 'L');
        break;
    case kMFSText:
        // The count lets the text hold '<', '>' or 'x' without escaping: the run a<b is written as
        // <T3xa<b>.
        w.Number(node->length);
        w.Put('x');
        w.Put(node->Text());
        break;
    case kMFSStyled:
        for (int i = 0; i < qel_SMFSStyle::kFieldCount; ++i) {
            int32_t value = node->style[i];
            if (value == 0)
                continue;
            if (i == qel_SMFSStyle::kFont && options && options->fontToStored)
                value = options->fontToStored(value);
            w.Put(kMFSStyleLetters[i]);
            w.Number(static_cast<int16_t>(value));
        }
        break;
    case kMFSSymbol: w.Number(node->code); break;
    case kMFSChoice:
        w.Number(node->selected);
        // A tag of 0 is left out together with its 'x', and CReader::Choice reads a missing tag as
        // 0.
        if (node->tag != 0) {
            w.Put('x');
            w.Number(node->tag);
        }
        for (int32_t i = 0; i < node->altCount; ++i)
            EncodeNode(node->alts[i].tree, w, options);
        break;
    default: break;
    }
    for (const qel_SMFSNode* c = node->firstChild; c; c = c->next) {
        if (flatten && node->kind == kMFSLines && c != node->firstChild)
            w.Put("<T1x >");
        EncodeNode(c, w, options);
    }
    if (node->kind == kMFSLines && !flatten)
        WriteBreakTable(node, w);
    w.Put('>');
}

// Fractions and powers bring their own parentheses, so nesting stays unambiguous: a power with a/2
// as its base and b as its exponent gives ((a/2)^b). Styles leave no trace, and a choice without a
// valid selection writes nothing.
void PlainNode(const qel_SMFSNode* node, CWriter& w, const qel_SMFSCodecOptions* options)
{
    static constexpr char kPairs[] = "()[]{}||";
    switch (node->kind) {
    case kMFSLines: {
        int32_t i = 0;
        for (const qel_SMFSNode* c = node->firstChild; c; c = c->next, ++i) {
            if (c != node->firstChild) {
                // The separator belongs to the end of the previous line, hence i - 1. In wrapped
                // lines an entry of 1 gives a space and a larger one is the break character
                // itself; an entry of 0 is a hard line end.
                const uint8_t b = GetLineBreak(node, i - 1);
                if (node->wrapWidth != 0 && b != 0)
                    w.Put(static_cast<char>(b == 1 ? ' ' : b));
                else if (options && (options->flags & kMFSEncodeFlattenLines))
                    w.Put(' ');
                else
                    w.Put('\r');
            }
            PlainNode(c, w, options);
        }
        return;
    }
    case kMFSParens:
    case kMFSBrackets:
    case kMFSBraces:
    case kMFSBars: {
        // Relies on the four enclosure kinds being numbered consecutively in this order:
        // kMFSBraces is two after kMFSParens, so pair is 4 and picks '{' and '}'.
        const int pair = (node->kind - kMFSParens) * 2;
        w.Put(kPairs[pair]);
        if (node->firstChild)
            PlainNode(node->firstChild, w, options);
        w.Put(kPairs[pair + 1]);
        return;
    }
    case kMFSRadical:
        w.Put("sqrt(");
        if (node->firstChild)
            PlainNode(node->firstChild, w, options);
        w.Put(')');
        return;
    case kMFSText: w.Put(node->Text()); return;
    case kMFSFraction:
    case kMFSSuper: {
        const qel_SMFSNode* a = node->firstChild;
        const qel_SMFSNode* b = a ? a->next : nullptr;
        w.Put('(');
        if (a)
            PlainNode(a, w, options);
        w.Put(node->kind == kMFSFraction ? '/' : '^');
        if (b)
            PlainNode(b, w, options);
        w.Put(')');
        return;
    }
    case kMFSSub: {
        const qel_SMFSNode* a = node->firstChild;
        const qel_SMFSNode* b = a ? a->next : nullptr;
        if (a)
            PlainNode(a, w, options);
        w.Put('[');
        if (b)
            PlainNode(b, w, options);
        w.Put(']');
        return;
    }
    case kMFSSymbol: w.Put(MFSSymbolToUtf8(node->code)); return;
    case kMFSChoice:
        if (const qel_SMFSNode* alt = SelectedAlt(node))
            PlainNode(alt, w, options);
        return;
    default:
        for (const qel_SMFSNode* c = node->firstChild; c; c = c->next)
            PlainNode(c, w, options);
        return;
    }
}

// ---- reading ----

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// Expects a character that IsHex accepts. Setting bit 0x20 folds capital letters to small ones, so
// B and b both give 11.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Moves forward through the text and does not step back. The readers of single kinds start just
// after the kind letter, stop before the closing '>' and hand out a node only when they succeed;
// Element checks the '>' for them.
class CReader {
public:
    CReader(std::string_view text, const qel_SMFSCodecOptions* options) : mText(text), mOptions(options) {}

    char Peek(size_t ahead = 0) const { return mPos + ahead < mText.size() ? mText[mPos + ahead] : '\0'; }
    bool AtEnd() const { return mPos >= mText.size(); }
    void Skip(size_t n = 1) { mPos = std::min(mText.size(), mPos + n); }
    size_t Pos() const { return mPos; }
    size_t Left() const { return mText.size() - mPos; }
    std::string_view Rest(size_t n) const { return mText.substr(mPos, n); }
    uint16_t Flags() const { return mOptions ? mOptions->flags : 0; }
    const qel_SMFSCodecOptions* Options() const { return mOptions; }

    // The longest run of hexadecimal digits (none reads as 0); saturates at 32 bits.
    uint32_t Number()
    {
        // The 64-bit value leaves room for the shift before the cap, so an overlong length stays
        // huge instead of wrapping to a small one that the checks against Left would accept.
        uint64_t value = 0;
        while (IsHex(Peek())) {
            value = std::min<uint64_t>((value << 4) | static_cast<uint64_t>(HexValue(Peek())), 0xFFFFFFFFull);
            Skip();
        }
        return static_cast<uint32_t>(value);
    }
    bool Expect(char c)
    {
        if (Peek() != c || AtEnd())
            return false;
        Skip();
        return true;
    }

    int Element(qel_SMFSNode*& out, int depth, bool outermost);

private:
    int Children(qel_SMFSNode* node, int depth);
    int Lines(qel_SMFSNode*& out, int depth);
    int BreakTable(qel_SMFSNode* lines, bool nested);
    int Text(qel_SMFSNode*& out);
    int Styled(qel_SMFSNode*& out, int depth);
    int Choice(qel_SMFSNode*& out, int depth);
    int External(qel_SMFSNode*& out);
    int Foreign(qel_SMFSNode*& out, int depth);
    int SkipElements(int depth);

    std::string_view mText;
    size_t mPos = 0;
    const qel_SMFSCodecOptions* mOptions;
};

int Fail(qel_SMFSNode* node, int code)
{
    FreeTree(node);
    return code;
}

// Children read so far hang on node, so after an error the caller releases them by freeing node.
// The larger code wins: one replaced element makes the whole result kMFSDecodeReplaced.
int CReader::Children(qel_SMFSNode* node, int depth)
{
    int result = kMFSDecodeOK;
    while (Peek() == '<' && !AtEnd()) {
        qel_SMFSNode* child = nullptr;
        const int code = Element(child, depth + 1, false);
        if (code > kMFSDecodeReplaced)
            return code;
        result = std::max(result, code);
        AppendChild(node, child);
    }
    return result;
}

// The depth test comes before any reading and bounds the recursion through nested elements. On
// success the caller owns out; on failure out stays null and the partial node is freed here.
int CReader::Element(qel_SMFSNode*& out, int depth, bool outermost)
{
    out = nullptr;
    if (depth > kMFSMaxNesting)
        return kMFSDecodeSyntax;
    if (!Expect('<'))
        return kMFSDecodeSyntax;
    const int32_t kind = AtEnd() ? -1 : MFSKindFromLetter(Peek());
    if (kind < 0)
        return kMFSDecodeSyntax;
    Skip();
    qel_SMFSNode* node = nullptr;
    int code = kMFSDecodeOK;
    switch (kind) {
    case kMFSLines: code = Lines(node, depth); break;
    case kMFSText: code = Text(node); break;
    case kMFSStyled: code = Styled(node, depth); break;
    case kMFSChoice: code = Choice(node, depth); break;
    case kMFSExternal: code = External(node); break;
    case kMFSForeign: code = Foreign(node, depth); break;
    case kMFSSymbol: {
        const int32_t value = static_cast<int32_t>(Number());
        node = CreateNode(kMFSSymbol, nullptr, 0);
        if (node == nullptr)
            return kMFSDecodeNoMemory;
        node->code = value;
        break;
    }
    default: {
        node = CreateNode(kind, nullptr, 0);
        if (node == nullptr)
            return kMFSDecodeNoMemory;
        code = Children(node, depth);
        if (code > kMFSDecodeReplaced)
            return Fail(node, code);
        // Fractions and scripts hold two children, enclosures one.
        const int32_t children = CountChildren(node);
        // The child counts are checked here so that later code, such as the range extraction, can
        // rely on firstChild and its neighbour being there.
        if (((kind == kMFSFraction || IsMFSScript(kind)) && children != 2) || (IsMFSEnclosure(kind) && children != 1))
            return Fail(node, kMFSDecodeSyntax);
        break;
    }
    }
    if (code > kMFSDecodeReplaced)
        return Fail(node, code);
    if (Peek() != '>' || AtEnd())
        return Fail(node, kMFSDecodeSyntax);
    if (!outermost)
        Skip();
    out = node;
    return code;
}

int CReader::Lines(qel_SMFSNode*& out, int depth)
{
    if (AtEnd())
        return kMFSDecodeSyntax;
    const char alignment = Peek();
    Skip();
    qel_SMFSNode* lines = CreateNode(kMFSLines, nullptr, 0);
    if (lines == nullptr)
        return kMFSDecodeNoMemory;
    int result = kMFSDecodeOK;
    while (Peek() == '<' && !AtEnd()) {
        // A break table starts with '<' as well, so it has to be recognised before Element would
        // read it as an element of kind 'F'.
        if (Peek(1) == 'F' && Peek(2) == '1') {
            const int code = BreakTable(lines, false);
            if (code > kMFSDecodeReplaced)
                return Fail(lines, code);
            continue;
        }
        qel_SMFSNode* child = nullptr;
        const int code = Element(child, depth + 1, false);
        if (code > kMFSDecodeReplaced)
            return Fail(lines, code);
        result = std::max(result, code);
        AppendChild(lines, child);
    }
    if (lines->firstChild == nullptr)
        return Fail(lines, kMFSDecodeSyntax);
    switch (alignment) {
    case 'L': lines->alignment = kMFSAlignLeft; break;
    case 'R': lines->alignment = kMFSAlignRight; break;
    case 'C': lines->alignment = kMFSAlignCenter; break;
    // An unknown letter is centred and reported as replaced, which is enough for Paste to refuse
    // the data.
    default:
        lines->alignment = kMFSAlignCenter;
        result = std::max(result, static_cast<int>(kMFSDecodeReplaced));
        break;
    }
    out = lines;
    return result;
}

// Marks the entries of one table level in lines, then calls itself for a table nested inside. The
// outer call allocates the entries and sets the wrap width; nested calls add to them. On an error
// the caller frees lines.
int CReader::BreakTable(qel_SMFSNode* lines, bool nested)
{
    Skip(3); // "<F1"
    const uint32_t length = Number();
    if (!Expect('x'))
        return kMFSDecodeSyntax;
    // Left has to exceed the length because the character after the span is looked at next: it
    // must open a nested table or close this one.
    if (length >= Left())
        return kMFSDecodeSyntax;
    const char after = Peek(length);
    if (after != '<' && after != '>')
        return kMFSDecodeSyntax;
    while (!AtEnd() && Peek() != 'x')
        Skip();
    if (!Expect('x'))
        return kMFSDecodeSyntax;
    const uint32_t width = Number();
    if (width == 0 || !Expect('x'))
        return kMFSDecodeSyntax;
    const uint32_t c = Number();
    if (!Expect('x'))
        return kMFSDecodeSyntax;
    const bool ignore = (Flags() & kMFSDecodeIgnoreBreaks) != 0;
    if (!ignore && !nested) {
        if (!AllocLineBreaks(lines))
            return kMFSDecodeNoMemory;
        // Without kMFSDecodeKeepWrapWidths the width becomes -1, which is not 0 and so still marks
        // the lines as wrapped.
        lines->wrapWidth = (Flags() & kMFSDecodeKeepWrapWidths) ? static_cast<int32_t>(width) : -1;
    }
    int32_t line = 0;
    while (!AtEnd() && Peek() != 'x') {
        const char digit = Peek();
        if (!ignore) {
            if (!IsHex(digit))
                return kMFSDecodeSyntax;
            const int bits = HexValue(digit);
            for (int j = 0; j < 4; ++j, ++line)
                if ((bits & (8 >> j)) != 0 && lines->breaks != nullptr && !SetLineBreak(lines, line, static_cast<uint8_t>(c)))
                    return kMFSDecodeNoMemory;
            // A table far longer than any document's lines is damage, not data.
            if (line > (1 << 20))
                return kMFSDecodeSyntax;
        }
        Skip();
    }
    if (!Expect('x'))
        return kMFSDecodeSyntax;
    if (Peek() == '<' && Peek(1) == 'F' && Peek(2) == '1') {
        const int code = BreakTable(lines, true);
        if (code > kMFSDecodeReplaced)
            return code;
    }
    if (!Expect('>'))
        return kMFSDecodeSyntax;
    return kMFSDecodeOK;
}

int CReader::Text(qel_SMFSNode*& out)
{
    std::string_view bytes;
    // The quoted form runs to the next equal quote and has no escape, so its text cannot contain
    // that quote. The encoder writes the counted form.
    if (Peek() == '"' || Peek() == '\'') {
        const char quote = Peek();
        Skip();
        const std::string_view rest = Rest(Left());
        const size_t close = rest.find(quote);
        if (close == std::string_view::npos)
            return kMFSDecodeSyntax;
        bytes = rest.substr(0, close);
        Skip(close + 1);
    } else {
        const uint32_t length = Number();
        if (!Expect('x'))
            return kMFSDecodeSyntax;
        if (length > Left())
            return kMFSDecodeSyntax;
        bytes = Rest(length);
        Skip(length);
    }
    qel_SMFSNode* node = CreateNode(kMFSText, nullptr, 0);
    if (node == nullptr)
        return kMFSDecodeNoMemory;
    if (!SetNodeText(node, bytes))
        return Fail(node, kMFSDecodeNoMemory);
    out = node;
    return kMFSDecodeOK;
}

int CReader::Styled(qel_SMFSNode*& out, int depth)
{
    qel_SMFSStyle style;
    while (!AtEnd() && Peek() != '<' && Peek() != '>') {
        const char letter = Peek();
        Skip();
        int32_t value = static_cast<int32_t>(Number());
        const std::string_view letters(kMFSStyleLetters);
        const size_t field = letters.find(letter);
        // The number after an unknown letter has been read already, so going on here continues at
        // the next letter.
        if (field == std::string_view::npos)
            continue;
        if (field == qel_SMFSStyle::kFont && mOptions && mOptions->storedToFont)
            value = mOptions->storedToFont(value);
        // Narrowing undoes the sign extension of the encoder: FFFFFFFE comes back as -2.
        style[static_cast<int>(field)] = static_cast<int16_t>(value);
    }
    qel_SMFSNode* node = CreateNode(kMFSStyled, nullptr, 0);
    if (node == nullptr)
        return kMFSDecodeNoMemory;
    node->style = style;
    const int code = Children(node, depth);
    if (code > kMFSDecodeReplaced)
        return Fail(node, code);
    if (CountChildren(node) != 1)
        return Fail(node, kMFSDecodeSyntax);
    out = node;
    return code;
}

int CReader::Choice(qel_SMFSNode*& out, int depth)
{
    const uint32_t selected = Number();
    int32_t tag = 0;
    if (Peek() == 'x' && !AtEnd()) {
        Skip();
        tag = static_cast<int32_t>(Number());
    }
    qel_SMFSNode* node = CreateNode(kMFSChoice, nullptr, tag);
    if (node == nullptr)
        return kMFSDecodeNoMemory;
    int result = kMFSDecodeOK;
    while (Peek() == '<' && !AtEnd()) {
        qel_SMFSNode* alt = nullptr;
        const int code = Element(alt, depth + 1, false);
        if (code > kMFSDecodeReplaced)
            return Fail(node, code);
        result = std::max(result, code);
        if (!AppendChoiceAlt(node, alt)) {
            FreeTree(alt);
            return Fail(node, kMFSDecodeNoMemory);
        }
    }
    // This has to wait until the number of alternatives is known. 0 is valid and means that none
    // is selected.
    if (selected > static_cast<uint32_t>(node->altCount))
        return Fail(node, kMFSDecodeSyntax);
    node->selected = static_cast<int32_t>(selected);
    out = node;
    return result;
}

// Accepts content in quotes or square brackets, no content, a counted run, or a single character.
// The tests run in this order, so a lone character that is a hexadecimal digit or 'x' is taken as
// the start of a counted run.
int CReader::External(qel_SMFSNode*& out)
{
    std::string_view content;
    const char first = Peek();
    if (first == '"' || first == '\'' || first == '[') {
        const char close = first == '[' ? ']' : first;
        Skip();
        const std::string_view rest = Rest(Left());
        const size_t end = rest.find(close);
        if (end == std::string_view::npos)
            return kMFSDecodeSyntax;
        content = rest.substr(0, end);
        Skip(end + 1);
    } else if (first == '>') {
        content = std::string_view();
    } else if (IsHex(first) || first == 'x') {
        const uint32_t length = Number();
        if (!Expect('x') || length > Left())
            return kMFSDecodeSyntax;
        content = Rest(length);
        Skip(length);
    } else if (Peek(1) == '>' && !AtEnd()) {
        content = Rest(1);
        Skip();
    } else {
        return kMFSDecodeSyntax;
    }
    if (mOptions && mOptions->externalHook) {
        qel_SMFSNode* tree = nullptr;
        const int code = mOptions->externalHook(content, tree, mOptions);
        if (code > kMFSDecodeReplaced) {
            FreeTree(tree);
            return code;
        }
        // A hook may succeed without a tree; an empty slot then takes the place, so that Element
        // gets a node.
        if (tree == nullptr) {
            tree = CreateNode(kMFSSlot, nullptr, 0);
            if (tree == nullptr)
                return kMFSDecodeNoMemory;
        }
        out = tree;
        return code;
    }
    out = CreateNode(kMFSSlot, nullptr, 0);
    return out ? kMFSDecodeReplaced : kMFSDecodeNoMemory;
}

// Reads elements through Element just to find where they end, and frees them at once. Their errors
// and replacements still count in the result.
int CReader::SkipElements(int depth)
{
    int result = kMFSDecodeOK;
    while (Peek() == '<' && !AtEnd()) {
        qel_SMFSNode* skipped = nullptr;
        const int code = Element(skipped, depth + 1, false);
        FreeTree(skipped);
        if (code > kMFSDecodeReplaced)
            return code;
        result = std::max(result, code);
    }
    return result;
}

// Steps over a foreign item. In the 'P' form the counted span holds elements, and the last one
// that can be read takes the item's place; in the other form the span is skipped unread. Elements
// behind the span are read and dropped, and if nothing was kept an empty slot stands in.
int CReader::Foreign(qel_SMFSNode*& out, int depth)
{
    qel_SMFSNode* kept = nullptr;
    int result = kMFSDecodeOK;
    if (Peek() == 'P' && !AtEnd()) {
        Skip();
        const uint32_t length = Number();
        if (length != 0 && !Expect('x'))
            return kMFSDecodeSyntax;
        if (length > Left())
            return kMFSDecodeSyntax;
        const size_t end = Pos() + length;
        while (Pos() < end && Peek() == '<') {
            qel_SMFSNode* element = nullptr;
            const int code = Element(element, depth + 1, false);
            if (code > kMFSDecodeReplaced) {
                FreeTree(element);
                // Damage inside the span ends the search and keeps what was read before; running
                // out of memory fails the whole decode.
                if (code == kMFSDecodeNoMemory)
                    return Fail(kept, code);
                break;
            }
            FreeTree(kept);
            kept = element;
            result = std::max(result, code);
        }
        // A failed or short element leaves the position inside the span. The test also covers an
        // element that read past the end, where the subtraction would wrap.
        if (Pos() < end)
            Skip(end - Pos());
    } else {
        Skip();
        const uint32_t length = Number();
        if (length != 0 && !Expect('x'))
            return kMFSDecodeSyntax;
        if (length > Left())
            return kMFSDecodeSyntax;
        Skip(length);
    }
    const int code = SkipElements(depth);
    if (code > kMFSDecodeReplaced)
        return Fail(kept, code);
    if (kept == nullptr) {
        kept = CreateNode(kMFSSlot, nullptr, 0);
        if (kept == nullptr)
            return kMFSDecodeNoMemory;
    }
    out = kept;
    return std::max(result, code);
}

} // namespace

int32_t EncodeMFS(const qel_SMFSNode* root, std::string* out, const qel_SMFSCodecOptions* options)
{
    if (root == nullptr)
        return 0;
    // The plain flag turns the call into WriteMFSPlain with the same options, so
    // kMFSEncodeFlattenLines has its effect there too.
    if (options && (options->flags & kMFSEncodePlain))
        return WriteMFSPlain(root, out, options);
    CWriter w(out);
    EncodeNode(root, w, options);
    return w.Count();
}

std::string EncodeMFS(const qel_SMFSNode* root, const qel_SMFSCodecOptions* options)
{
    std::string out;
    EncodeMFS(root, &out, options);
    return out;
}

qel_SMFSDecodeResult DecodeMFS(std::string_view text, const qel_SMFSCodecOptions* options)
{
    CReader reader(text, options);
    qel_SMFSDecodeResult result;
    qel_SMFSNode* tree = nullptr;
    result.code = reader.Element(tree, 0, true);
    if (result.code > kMFSDecodeReplaced) {
        FreeTree(tree);
        return result;
    }
    RecountPositions(tree);
    result.tree = tree;
    result.consumed = reader.Pos();
    return result;
}

int32_t WriteMFSPlain(const qel_SMFSNode* root, std::string* out, const qel_SMFSCodecOptions* options)
{
    if (root == nullptr)
        return 0;
    CWriter w(out);
    PlainNode(root, w, options);
    return w.Count();
}

std::string WriteMFSPlain(const qel_SMFSNode* root, const qel_SMFSCodecOptions* options)
{
    std::string out;
    WriteMFSPlain(root, &out, options);
    return out;
}

qel_SMFSNode* TreeFromPlainText(std::string_view text, bool multiLine)
{
    if (text.find_first_of("\r\n") == std::string_view::npos)
        return CreateTextNode(text, nullptr);
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        pieces.push_back(text.substr(start, i - start));
        const char other = c == '\r' ? '\n' : '\r';
        // A mixed pair counts once, two equal characters count twice: a, CR, LF, LF, b gives the
        // pieces a, an empty one and b.
        i += (i + 1 < text.size() && text[i + 1] == other) ? 2 : 1;
        start = i;
    }
    // Text that ends with a line end leaves an empty last piece, so a followed by LF makes two
    // lines.
    pieces.push_back(text.substr(start));
    if (!multiLine) {
        std::string joined;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                joined.push_back(' ');
            joined.append(pieces[i]);
        }
        return CreateTextNode(joined, nullptr);
    }
    qel_SMFSNode* lines = CreateNode(kMFSLines, nullptr, 0);
    if (lines == nullptr)
        return nullptr;
    for (std::string_view piece : pieces) {
        // The new node is attached to lines as it is created, so freeing lines on failure releases
        // the earlier pieces too.
        qel_SMFSNode* line = piece.empty() ? CreateNode(kMFSSlot, lines, 0) : CreateTextNode(piece, lines);
        if (line == nullptr) {
            FreeTree(lines);
            return nullptr;
        }
    }
    RecountPositions(lines);
    return lines;
}
