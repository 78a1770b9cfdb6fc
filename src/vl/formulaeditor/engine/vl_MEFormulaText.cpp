// vl_MEFormulaText: writer and reader of the formula text.
//
// Both walk the tree without recursion: the writer by parent pointers, the reader with the
// chain of open nodes (each node's parent) and one list of pending children per open node.
#include "vl_MEFormulaText.h"

#include "vl_MEClientCallbacks.h"
#include "vl_MENode.h"
#include "vl_MENumberText.h"
#include "vl_MEPrimitives.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// --- Writer

void AppendInt(std::string& out, int64_t value) { out += std::to_string(value); }

// Quotes inside the text are doubled, so a"b becomes "a""b"; ReadQuoted undoes this.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

bool HasAttributes(const MENode* n)
{
    return n->nudgeX || n->nudgeY || n->keepBare || n->variant || n->slant || n->weight || n->columnAlign
        || n->rowAlign || n->alignMark || n->fontSize || n->font || n->spaceLeft || n->spaceRight
        || n->spaceAbove || n->spaceBelow || n->forcedBreak;
}

// The fields must be written in the order in which Reader::ReadAttributes tries them, because the
// reader goes through its list once. Adding or moving a field means changing both routines.
void WriteAttributes(std::string& out, const MENode* n)
{
    out += "(*";
    // A field is its letter, the number and the letter again, such as x-5x. Zero is left out, so a
    // missing field has to mean the default when read.
    const auto field = [&out](char letter, int64_t value) {
        if (value == 0)
            return;
        out += letter;
        AppendInt(out, value);
        out += letter;
    };
    field('x', n->nudgeX);
    field('y', n->nudgeY);
    field('i', n->variant);
    field('a', n->slant);
    field('w', n->weight);
    // The size is kept in 65536ths of a point and written in points with two significant digits:
    // 786432 becomes s12s. A size of 100 comes out as 1e+02, a form ReadDouble accepts.
    if (n->fontSize) {
        char buffer[32];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, n->fontSize / 65536.0, std::chars_format::general, 2);
        out += 's';
        out.append(buffer, r.ptr);
        out += 's';
    }
    if (n->keepBare)
        out += 'n';
    field('l', n->spaceLeft);
    field('r', n->spaceRight);
    field('t', n->spaceAbove);
    field('b', n->spaceBelow);
    field('c', n->rowAlign);
    field('j', n->columnAlign);
    // Bit 2 gives u and bit 1 gives v, so both set are written uv, in the order the reader needs.
    if (n->forcedBreak & 2)
        out += 'u';
    if (n->forcedBreak & 1)
        out += 'v';
    field('A', n->alignMark);
    out += "*)";
}

// Bounds for fields that keep only some bits of the number read.
constexpr int64_t kAnyLow = std::numeric_limits<int32_t>::min();
constexpr int64_t kAnyHigh = std::numeric_limits<int32_t>::max();

// Explicit ASCII ranges keep the text format independent of the locale, and the wide parameter
// lets 16-bit character codes be tested without being cut.
bool IsAsciiLetter(int32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(int32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(int32_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }

void WriteCharPayload(std::string& out, const MENode* n)
{
    const int32_t code = n->code;
    if (IsAsciiAlnum(code)) {
        out += static_cast<char>(code);
    } else if (MEIsSymbolCode(code)) {
        out += MESymbolOf(code).name;
    } else {
        // Any other code as a decimal number of two or more digits, which the reader takes
        // as a code (a single digit is the digit character itself).
        if (code < 10)
            out += '0';
        AppendInt(out, code);
    }
    // The fields are not in bit order: bits 0-1, 4-5, 2-3, 6, then 7-8. An accent word of 18 is
    // written ,2,1,0,0,0 and ReadAccents packs it back with the same shifts.
    if (n->accents) {
        const uint16_t a = n->accents;
        for (const int32_t value : {a & 3, (a >> 4) & 3, (a >> 2) & 3, (a >> 6) & 1, (a >> 7) & 3}) {
            out += ',';
            AppendInt(out, value);
        }
    }
}

void WriteNumberPayload(std::string& out, const MENode* n)
{
    // Special numbers carry a placeholder value of 0; the quoted word is what tells the reader
    // which special number it is.
    if (MEIsInfiniteNumber(n)) {
        out += "0,";
        AppendQuoted(out, MEInfinityWord());
        return;
    }
    if (MEIsNaNNumber(n)) {
        out += "0,";
        AppendQuoted(out, MENaNWord());
        return;
    }
    const double value = n->number ? n->number->value : 0;
    // Sixteen significant digits, the text's own precision; a value that they do not give
    // back exactly is written with seventeen, so that reading restores it (and typed digits
    // are not taken for stale ones).
    char buffer[64];
    // Adding 0.1 and 0.2 shows the need: sixteen digits give 0.3, which reads back as a different
    // double, so the seventeenth is used and 0.30000000000000004 is written.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 16);
    double back = 0;
    std::from_chars(buffer, r.ptr, back);
    if (back != value)
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, r.ptr);
    out += ',';
    std::string digits(n->number ? MEDigits(*n->number) : std::string_view());
    // The text holds a point whatever separator is in use, which lets it be read under another
    // setting; ReadNumberPayload turns the first point back.
    const size_t separator = digits.find(MEDecimalSeparator());
    if (separator != std::string::npos)
        digits[separator] = '.';
    AppendQuoted(out, digits);
}

// Writes a node up to where its children begin. The closing bracket is left to WriteFormulaText,
// which knows when the last child is done.
void WriteHeader(std::string& out, const MENode* n)
{
    out += MEOperatorOf(n->kind).name;
    // An index of -1 marks a function the client did not know when the text was read; its name is
    // kept in the node. For other indexes the client is asked for the name.
    if (n->kind == kMECustomfxn)
        AppendQuoted(out, n->functionIndex == -1 ? n->functionName : MEClientCallbacks::Get().GetFunctionName(n->functionIndex, 0));
    out += '[';
    if (HasAttributes(n))
        WriteAttributes(out, n);
    switch (n->kind) {
    case kMENum:
        WriteNumberPayload(out, n);
        break;
    case kMEChar:
    case kMEDummy:
        WriteCharPayload(out, n);
        break;
    case kMEString:
        // The g must precede the q, since the reader tries them in that order.
        if (n->font == kMESymbolFont)
            out += 'g';
        if (n->quoted) {
            out += 'q';
            AppendQuoted(out, n->text);
        } else {
            AppendQuoted(out, MEClientCallbacks::Get().GetStoredName(n->text, 0));
        }
        break;
    case kMETensor: {
        // One bit more than there are children is kept, and bits above are dropped: two children
        // give a mask of 7. The test for 32 avoids a shift by the full word width, which C++
        // leaves undefined. The comma after the number ends the payload; the first child has none
        // of its own.
        const int32_t bits = n->childCount + 1;
        const uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        AppendInt(out, MEPayloadWord(n) & mask);
        out += ',';
        break;
    }
    case kMEMatrix:
    case kMEIndexes:
        AppendInt(out, n->code);
        out += ',';
        AppendInt(out, n->columns);
        out += ',';
        break;
    case kMEChem: {
        const uint32_t word = MEPayloadWord(n);
        // The four flags are written in the bit order 2, 3, 0, 1, which ReadChemPayload repeats. A
        // word of 5 becomes 1,0,1,0, with the last comma included.
        for (const int32_t bit : {2, 3, 0, 1}) {
            AppendInt(out, (word >> bit) & 1);
            out += ',';
        }
        break;
    }
    default:
        break;
    }
}

// --- Reader

class Reader {
public:
    // The text ends at its first NUL, so Cur can return NUL for the end without confusion. The
    // reader keeps a view, so the caller's characters must outlive it.
    explicit Reader(std::string_view text) : mText(text.substr(0, text.find('\0'))) {}

    MENode* Read();

private:
    char Cur() const { return mPos < mText.size() ? mText[mPos] : '\0'; }
    bool AtEnd() const { return mPos >= mText.size(); }
    // The error flag is never cleared. Once it is set, Expect, Accept, ReadDouble and SkipPast do
    // nothing, so callers can run several steps in a row and check once before storing a result.
    void Fail() { mError = true; }
    bool Expect(char c)
    {
        if (mError)
            return false;
        if (Cur() == c && !AtEnd()) {
            ++mPos;
            return true;
        }
        Fail();
        return false;
    }
    // Tests for an optional character: unlike Expect, a mismatch is no error and leaves the cursor
    // where it was.
    bool Accept(char c)
    {
        if (!mError && !AtEnd() && Cur() == c) {
            ++mPos;
            return true;
        }
        return false;
    }
    std::string_view TakeRun();
    double ReadDouble();
    bool ReadInt(int64_t low, int64_t high, int64_t& value);
    void SkipPast(char c);
    std::string ReadQuoted(size_t maxBytes);
    void ReadAttributes(MENode* n);
    void ReadPayload(MENode* n);
    void ReadCharPayload(MENode* n);
    void ReadAccents(MENode* n);
    void ReadNumberPayload(MENode* n);
    void ReadShapePayload(MENode* n);
    void ReadChemPayload(MENode* n);
    void ReadStringPayload(MENode* n);
    void ReadHeader(MENode* n);
    [[noreturn]] void TooDeep() const;
    [[noreturn]] void TooWide() const;

    std::string_view mText;
    size_t mPos = 0;
    bool mError = false;
};

// Takes letters and digits, at most 100 of them; anything beyond stays at the cursor for the next
// step to meet.
std::string_view Reader::TakeRun()
{
    const size_t start = mPos;
    while (!AtEnd() && IsAsciiAlnum(static_cast<unsigned char>(mText[mPos])) && mPos - start < 100)
        ++mPos;
    return mText.substr(start, mPos - start);
}

double Reader::ReadDouble()
{
    // The number at the cursor as a C double would read it (no leading white space, since
    // none is allowed); nothing read gives 0 with the cursor unmoved.
    if (mError)
        return 0;
    const char* first = mText.data() + mPos;
    const char* last = mText.data() + mText.size();
    double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars leaves value untouched when the number is out of range, so the text decides: a
    // negative exponent means underflow. 1e-999 gives 0, 1e999 gives infinity and -1e999 negative
    // infinity.
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow reads as infinity, underflow as zero, as strtod gives them.
        mPos += static_cast<size_t>(result.ptr - first);
        const bool negative = *first == '-';
        size_t e = std::string_view(first, static_cast<size_t>(result.ptr - first)).find_first_of("eE");
        const bool tiny = e != std::string_view::npos && first[e + 1] == '-';
        return tiny ? 0.0 : (negative ? -1 : 1) * std::numeric_limits<double>::infinity();
    }
    // No number here is not an error in itself: an empty field reads as 0, and the caller's next
    // step checks the delimiter.
    if (result.ec != std::errc())
        return 0;
    mPos += static_cast<size_t>(result.ptr - first);
    return value;
}

bool Reader::ReadInt(int64_t low, int64_t high, int64_t& value)
{
    const double d = ReadDouble();
    if (mError)
        return false;
    // The range is tested before the cast, because converting a double that does not fit is
    // undefined. The limits are open by one, so what counts is the truncated value: for 0 to 255,
    // 255.9 gives 255 and -0.5 gives 0, while 256 fails. Infinity fails too.
    if (std::isnan(d) || !(d > static_cast<double>(low) - 1) || !(d < static_cast<double>(high) + 1)) {
        Fail();
        return false;
    }
    value = static_cast<int64_t>(d); // truncated
    return true;
}

void Reader::SkipPast(char c)
{
    if (mError)
        return;
    // Characters between the number and its delimiter are passed over, so x12abcx reads as 12. A
    // missing delimiter is an error and leaves the cursor at the end.
    const size_t at = mText.find(c, mPos);
    if (at == std::string_view::npos) {
        mPos = mText.size();
        Fail();
        return;
    }
    mPos = at + 1;
}

// The caller has already taken the opening quote. Text that ends before the closing quote is an
// error.
std::string Reader::ReadQuoted(size_t maxBytes)
{
    std::string text;
    for (;;) {
        if (mError)
            return text;
        if (AtEnd()) {
            Fail();
            return text;
        }
        const char c = mText[mPos++];
        if (c == '"') {
            // A second quote directly after the first stands for one quote in the text, which is
            // appended below; a lone one ends the string.
            if (Cur() == '"' && !AtEnd()) {
                ++mPos;
            } else {
                return text;
            }
        }
        // Text that is too long fails as a whole; it is not cut to the limit.
        if (text.size() >= maxBytes) {
            Fail();
            return text;
        }
        text += c;
    }
}

void Reader::ReadAttributes(MENode* n)
{
    // The attribute list is optional, and so is each field within it, but those present must come
    // in this order.
    if (!Accept('('))
        return;
    Expect('*');
    // The value is stored after the closing letter has been found, so a broken field leaves the
    // node as it was; a missing field does too.
    const auto numeric = [this](char letter, int64_t low, int64_t high, auto store) {
        if (!Accept(letter))
            return;
        int64_t value = 0;
        if (ReadInt(low, high, value)) {
            SkipPast(letter);
            if (!mError)
                store(value);
        }
    };
    constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
    numeric('x', kMin32, kMax32, [n](int64_t v) { n->nudgeX = static_cast<MEFixed>(v); });
    numeric('y', kMin32, kMax32, [n](int64_t v) { n->nudgeY = static_cast<MEFixed>(v); });
    numeric('i', 0, 255, [n](int64_t v) { n->variant = static_cast<uint8_t>(v); });
    if (Accept('f')) {
        Expect('"');
        const std::string name = ReadQuoted(std::numeric_limits<size_t>::max());
        Expect('f');
        if (!mError)
            n->font = FontNumberForName(name);
    }
    numeric('a', 0, 255, [n](int64_t v) { n->slant = static_cast<uint8_t>(v); });
    numeric('w', 0, 255, [n](int64_t v) { n->weight = static_cast<uint8_t>(v); });
    if (Accept('s')) {
        const double points = ReadDouble();
        const double size = points * 65536.0;
        // Written as negated comparisons so that a NaN fails as well. The upper limit is 32768
        // points, which times 65536 is 2147483648, the first value too large for a signed 32-bit
        // field.
        if (std::isnan(points) || !(size >= 0) || !(size < 2147483648.0)) {
            Fail();
        } else {
            SkipPast('s');
            if (!mError)
                n->fontSize = static_cast<MEFixed>(size);
        }
    }
    if (Accept('n'))
        n->keepBare = 1;
    numeric('l', kMin32, kMax32, [n](int64_t v) { n->spaceLeft = static_cast<MEFixed>(v); });
    numeric('r', kMin32, kMax32, [n](int64_t v) { n->spaceRight = static_cast<MEFixed>(v); });
    numeric('t', kMin32, kMax32, [n](int64_t v) { n->spaceAbove = static_cast<MEFixed>(v); });
    numeric('b', kMin32, kMax32, [n](int64_t v) { n->spaceBelow = static_cast<MEFixed>(v); });
    numeric('c', 0, 2, [n](int64_t v) { n->rowAlign = static_cast<uint8_t>(v); });
    numeric('j', 0, 4, [n](int64_t v) { n->columnAlign = static_cast<uint8_t>(v); });
    if (Accept('u'))
        n->forcedBreak = 2;
    // u alone gives 2, v alone 1 and uv 3.
    if (Accept('v'))
        n->forcedBreak = n->forcedBreak == 2 ? 3 : 1;
    numeric('A', 0, 2, [n](int64_t v) { n->alignMark = static_cast<uint8_t>(v); });
    // An unknown letter, or a field out of order, was accepted by none of the tests above and
    // fails here.
    Expect('*');
    Expect(')');
}

// A character is written as itself, as its decimal code or by its symbol name.
void Reader::ReadCharPayload(MENode* n)
{
    const std::string_view run = TakeRun();
    int32_t code = 0;
    // A single character stands for itself, so 7 is the digit with code 55, whereas 07 is the code
    // 7. Longer runs of digits are codes up to 65535; the rest are looked up as symbol names.
    if (run.size() == 1) {
        code = static_cast<unsigned char>(run[0]);
    } else if (run.size() > 1 && std::all_of(run.begin(), run.end(), [](char c) { return IsAsciiDigit(c); })) {
        int64_t value = 0;
        const auto r = std::from_chars(run.data(), run.data() + run.size(), value);
        if (r.ec != std::errc() || value > 0xFFFF)
            return Fail();
        code = static_cast<int32_t>(value);
    } else {
        code = MEFindSymbolByName(run);
        if (code == 0)
            return Fail();
    }
    n->code = static_cast<uint16_t>(code);
    n->accents = 0;
    if (Accept(','))
        ReadAccents(n);
}

// Five accent fields after a character, packed into its accent word.
void Reader::ReadAccents(MENode* n)
{
    int64_t fields[5] = {};
    for (int32_t i = 0; i < 5 && !mError; ++i) {
        if (!ReadInt(kAnyLow, kAnyHigh, fields[i]))
            return;
        if (i < 4) {
            SkipPast(',');
        } else {
            // The closing "]" stays for the node's end.
            SkipPast(']');
            if (!mError)
                --mPos;
        }
    }
    if (mError)
        return;
    // Just the low bits of each field are kept, whatever number was read: 2,1,0,0,0 gives 2 + 16 =
    // 18.
    n->accents = static_cast<uint16_t>((fields[0] & 3) | ((fields[1] & 3) << 4) | ((fields[2] & 3) << 2)
        | ((fields[3] & 1) << 6) | ((fields[4] & 3) << 7));
}

// A number's value, then its digits as typed (with "." for the decimal separator).
void Reader::ReadNumberPayload(MENode* n)
{
    // The record hangs on the node from the start, so on a failure below it stays with the tree
    // that discard frees.
    n->number = MENewNumberRecord();
    const double value = ReadDouble();
    if (std::isnan(value))
        return Fail();
    SkipPast(',');
    if (!Expect('"'))
        return;
    // Digits that would not fit the record with one place to spare make the text fail, so
    // MESetDigits gets a string within that limit.
    const std::string digits = ReadQuoted(MENumber::kDigitCapacity - 1);
    if (mError)
        return;
    MENumber& number = *n->number;
    number.value = value;
    MESetDigits(number, digits);
    for (char& c : number.digits) {
        if (c == '.') {
            c = MEDecimalSeparator();
            break;
        }
    }
    // The comparison uses the digits as read, before the separator was exchanged. The special
    // mark, not the value, then carries the meaning, and the value is set to 0.
    if (digits == MEInfinityWord()) {
        number.value = 0;
        number.special = kMENumberPlusInfinity;
    } else if (digits == MENaNWord()) {
        number.value = 0;
        number.special = kMENumberNaN;
    }
}

// A matrix's rows and columns, or the upper and lower script counts of indexes.
void Reader::ReadShapePayload(MENode* n)
{
    int64_t first = 0, second = 0;
    // Here the counts are checked for their 16-bit range alone. Whether they match the children is
    // not known until the node closes, when ShapeIsSound compares them.
    if (!ReadInt(0, 0xFFFF, first))
        return;
    SkipPast(',');
    if (!ReadInt(0, 0xFFFF, second))
        return;
    SkipPast(',');
    n->code = static_cast<uint16_t>(first);
    n->columns = static_cast<uint16_t>(second);
}

void Reader::ReadChemPayload(MENode* n)
{
    uint32_t word = 0;
    for (const int32_t bit : {2, 3, 0, 1}) {
        int64_t flag = 0;
        if (!ReadInt(kAnyLow, kAnyHigh, flag))
            return;
        SkipPast(',');
        if (flag != 0)
            word |= 1u << bit;
    }
    // Reached when all four flags were read; an error inside the loop returns earlier or leaves
    // the flag set for Read.
    MESetPayloadWord(n, word);
}

void Reader::ReadStringPayload(MENode* n)
{
    // This sets the font in either case, replacing one taken from an attribute list.
    n->font = Accept('g') ? kMESymbolFont : kMETextFont;
    n->quoted = Accept('q') ? 1 : 0;
    if (!Expect('"'))
        return;
    n->text = ReadQuoted(std::numeric_limits<size_t>::max());
    // The client is told of the name once the string is complete. A later error in the text frees
    // the tree but does not undo this call.
    if (!mError && !n->quoted)
        MEClientCallbacks::Get().FindOrAddName(n->text);
}

void Reader::ReadPayload(MENode* n)
{
    if (mError)
        return;
    switch (n->kind) {
    case kMEChar:
    case kMEDummy: return ReadCharPayload(n);
    case kMENum: return ReadNumberPayload(n);
    case kMETensor: {
        int64_t mask = 0;
        if (ReadInt(0, std::numeric_limits<uint32_t>::max(), mask)) {
            SkipPast(',');
            MESetPayloadWord(n, static_cast<uint32_t>(mask));
        }
        return;
    }
    case kMEMatrix:
    case kMEIndexes: return ReadShapePayload(n);
    case kMEChem: return ReadChemPayload(n);
    case kMEString: return ReadStringPayload(n);
    default: return;
    }
}

void Reader::ReadHeader(MENode* n)
{
    const std::string_view name = TakeRun();
    const int16_t kind = MEFindOperatorByName(name);
    if (kind == 0)
        return Fail();
    // The node was created as a prompt and takes its real kind here, in place.
    n->kind = kind;
    if (kind == kMECustomfxn) {
        if (!Expect('"'))
            return;
        std::string function = ReadQuoted(std::numeric_limits<size_t>::max());
        if (mError)
            return;
        // A function the client does not know is no error: its name stays in the node with index
        // -1, and WriteHeader gives it back unchanged.
        const int32_t index = MEClientCallbacks::Get().FindFunction(function, 0);
        if (index >= 0) {
            n->functionIndex = index;
        } else {
            n->functionIndex = -1;
            n->functionName = std::move(function);
        }
    }
    if (!Expect('['))
        return;
    // Cleared before the attributes are read, because the writer leaves out zero values.
    n->nudgeX = n->nudgeY = 0;
    n->variant = 0;
    ReadAttributes(n);
    ReadPayload(n);
}

void Reader::TooDeep() const
{
    throw qel_XFormatError("formula text nests deeper than " + std::to_string(kMEMaxTextDepth)
        + " levels (at offset " + std::to_string(mPos) + ")");
}

void Reader::TooWide() const
{
    throw qel_XFormatError("formula text has a node of more than " + std::to_string(kMEMaxTextChildren)
        + " children (at offset " + std::to_string(mPos) + ")");
}

// Whether a node's counts agree with its children, so that editing and layout may index
// them: fixed arities exactly, matrix cells rows x columns, scripts of indexes and chem.
bool ShapeIsSound(const MENode* n)
{
    // An operator of fixed arity needs exactly that many children; the others are checked against
    // the counts or bits in their payload.
    const uint8_t arity = MEOperatorOf(n->kind).arity;
    if (arity != kMEAnyArity)
        return n->childCount == arity;
    switch (n->kind) {
    case kMEMatrix:
        return n->code >= 1 && n->columns >= 1 && int32_t(n->code) * n->columns == n->childCount;
    case kMEIndexes:
        // One child beyond the scripts is required: counts of 1 and 2 need four children.
        return int32_t(n->code) + n->columns + 1 == n->childCount;
    case kMEChem:
        // Each of the four low bits set stands for one script, and one more child is needed
        // besides: bits 0101 require three.
        return std::popcount(MEPayloadWord(n) & 0xFu) + 1 == n->childCount;
    case kMETensor:
        return n->childCount >= 1;
    default:
        return true;
    }
}

// Moves the collected children into the node in one allocation of the exact size. The list is
// emptied afterwards, so the next node at this depth can use it and a later discard does not
// attach the same children twice.
void AttachChildren(MENode* node, std::vector<MENode*>& pending)
{
    if (pending.empty())
        return;
    MESetChildCount(node, static_cast<int32_t>(pending.size()));
    for (size_t i = 0; i < pending.size(); ++i)
        node->children[i] = pending[i];
    pending.clear();
}

MENode* Reader::Read()
{
    MENode* root = MENewPromptAt(nullptr, -1);
    // pending[d] holds the children read so far of the open node at depth d (root = 0).
    std::vector<std::vector<MENode*>> pending(1);
    MENode* open = root;
    size_t depth = 0;
    // A child enters its parent's list when it is created, so the lists along the open chain reach
    // all nodes not yet attached. Walking from the open node up to the root joins them into one
    // tree; depth must fall in step with n to pick the matching list.
    const auto discard = [&]() {
        // Attach what was read so that one walk frees it all.
        for (MENode* n = open; n; n = n->parent, --depth)
            AttachChildren(n, pending[depth]);
        MEFreeTree(root);
    };
    try {
        ReadHeader(root);
        while (!mError) {
            // This reference is taken anew on each turn. Adding a list to pending further down may
            // move the lists, so it must not be used after that.
            std::vector<MENode*>& children = pending[depth];
            // Children are separated by commas with none before the first. Operators of arity 0
            // skip this branch, so anything but a closing bracket after their payload is an error.
            if (MEOperatorOf(open->kind).arity != 0 && Cur() != ']') {
                if (!children.empty() && !Expect(','))
                    break;
                if (children.size() >= static_cast<size_t>(kMEMaxTextChildren))
                    TooWide();
                // depth counts from 0 at the root, so the open node is on level depth + 1 and its
                // new child on depth + 2. Under a limit of 3, a node at depth 1 may still take a
                // child and one at depth 2 may not.
                if (depth + 2 > static_cast<size_t>(kMEMaxTextDepth))
                    TooDeep();
                MENode* child = MENewPromptAt(open, static_cast<int32_t>(children.size()));
                children.push_back(child);
                ++depth;
                if (pending.size() <= depth)
                    pending.emplace_back();
                open = child;
                ReadHeader(child);
                continue;
            }
            if (!Expect(']'))
                break;
            AttachChildren(open, children);
            // The children must be attached first, since the check compares childCount with the
            // payload.
            if (!ShapeIsSound(open)) {
                Fail();
                break;
            }
            // Reading ends with the root's bracket; text after it is not looked at.
            if (open == root)
                break;
            open = open->parent;
            --depth;
        }
    } catch (...) {
        // Exceeded limits, and exceptions raised by calls made while reading, pass through here,
        // so the partial tree is freed before the exception goes on. Malformed text takes the
        // other way out and gives null.
        discard();
        throw;
    }
    if (mError) {
        discard();
        return nullptr;
    }
    root->indexInParent = -1;
    return root;
}

} // namespace

// Visits each node before its children. A parent with two leaves is written P[A[],B[]]: P and A
// are opened, A is closed, the comma leads to B, and B's end closes P as well. The walk relies on
// correct parent pointers and indexInParent values.
std::string WriteFormulaText(const MENode* root)
{
    std::string out;
    const MENode* n = root;
    for (;;) {
        WriteHeader(out, n);
        if (n->childCount > 0) {
            n = n->children[0];
            continue;
        }
        out += ']';
        // Each step up from a last child closes one more parent. Comparing with root keeps the
        // climb inside the part being written, even when root itself has a parent.
        while (n != root && MEIsLastChild(n)) {
            n = n->parent;
            out += ']';
        }
        if (n == root)
            break;
        n = n->parent->children[n->indexInParent + 1];
        out += ',';
    }
    return out;
}

// Returns a tree the caller owns, or null for malformed text; a text beyond the depth or width
// limit throws instead.
MENode* ReadFormulaText(std::string_view text)
{
    MENode* root = Reader(text).Read();
    if (!root)
        return nullptr;
    MENormalizeNumbers(root);
    // A number at the deepest level may have become a mantissa and an exponent one level
    // further down.
    if (MEMaxDepth(root) > kMEMaxTextDepth) {
        // The tree belongs to this function until it is returned, so it is freed before the throw.
        MEFreeTree(root);
        throw qel_XFormatError("formula text nests deeper than " + std::to_string(kMEMaxTextDepth)
            + " levels (a number at the deepest level needs scientific form)");
    }
    return root;
}
