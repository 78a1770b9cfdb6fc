// vl_MEInserting: typing of numbers, names, operators and templates.
#include "vl_MEClientCallbacks.h"
#include "vl_MEEditSupport.h"
#include "vl_MEEditing.h"
#include "vl_MEMemory.h"
#include "vl_MENumberText.h"

#include "qel_UUtf8.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Applies typed input to the expression tree held by MEE(), whose current node, selection kind and
// start and end offsets are the state shared by the functions here. The entry points first reduce
// a selected sign, a range or a caret inside text to a simpler selection, then branch on the
// selection kind. New content usually arrives in two steps: the sibling and wrap functions leave
// the caret on a fresh prompt, and the caller then overwrites that prompt. MEReplaceNode puts the
// new content into the existing node, which is why callers go on using the old pointer afterwards.
bool gSelectsWrapped = false;

// The text and the value of a number are stored apart, so the reparse directly after the change
// keeps the value in step with the digits.
void SetNumberDigits(MENode* n, const std::string& digits)
{
    MESetDigits(*n->number, digits);
    MEReparseDigits(*n->number);
}

std::string DigitsOf(const MENode* n) { return std::string(MEDigits(*n->number)); }

// From a function's argument id, climbs through the nodes whose right edge the caret is at:
// times rows and the nodes applying a function (log only from its first child).
void ClimbFromArgument()
{
    // With the caret after sin(x), the current node can be the id holding x. Climbing to the sin
    // node first makes a following factor give sin(x) times 2; without it the product would be
    // built inside the function.
    MEExpression& e = MEE();
    MENode* n = e.current;
    if (!MEIsFunctionArgument(n))
        return;
    while (n->parent && (MEIsKindOf(n->parent, kMETimes) || MEIsKindOf(n->parent, kMEAggfxn)
               || (MEIsApplyingParent(n->parent) && (n->parent->kind != kMELog || n->indexInParent == 0))))
        n = n->parent;
    e.current = n;
}

// A slot before the current node: a plus before a minus, else a times.
void OpenSlotBefore() { MEInsertSiblingBefore(MEIsKindOf(MEE().current, kMEMinus) ? kMEPlus : kMETimes); }

// A selected operator sign becomes a caret: after the operand before a row's sign, before
// a prefix node's operand.
void OperatorToCaret()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    // In a row, start is the index of the operand left of the selected sign: for a + b with start
    // 0 the caret goes after a.
    if (MEIsRowLike(cur) && e.start < cur->childCount)
        MESetCaret(cur->children[e.start], kSelAfterFactor);
    else if (cur->childCount > 0)
        MESetCaret(cur->children[0], kSelBefore);
    else
        MESetCaret(cur, kSelBefore);
}

void DeleteCharRange(std::string& text, int32_t start, int32_t end)
{
    // Start and end count characters while erase works in bytes. Both offsets are taken before the
    // text changes, since the second would be wrong after the erase.
    const size_t a = MEByteOffset(text, start), b = MEByteOffset(text, end);
    text.erase(a, b - a);
}

// The search starts at the parent, so n itself is not tested; callers that also accept n check its
// kind first.
MENode* AncestorOfKind(MENode* n, int32_t kind)
{
    for (MENode* a = n->parent; a; a = a->parent)
        if (a->kind == kind)
            return a;
    return nullptr;
}

// bullet or cross typed inside a grad turns it into diver or curl.
bool GradientOperator(int32_t kind)
{
    // Returns true only when a grad was changed. The change is made in place, so the operand and
    // the caret stay as they are.
    if (kind != kMEBullet && kind != kMECross)
        return false;
    MENode* cur = MEE().current;
    MENode* grad = cur->kind == kMEGrad ? cur : AncestorOfKind(cur, kMEGrad);
    if (!grad)
        return false;
    grad->kind = kind == kMEBullet ? kMEDiver : kMECurl;
    return true;
}

// The number of slots a kind is made with when it wraps one node.
int32_t SlotsOf(int32_t kind)
{
    const uint8_t arity = MEOperatorOf(kind).arity;
    // Arities outside 1 to 3 fall back to one slot, so a wrapper has at least the slot for the
    // node it wraps.
    return arity >= 1 && arity <= 3 ? arity : 1;
}

// An empty string in the current prompt's place, caret after it.
void PromptToEmptyString()
{
    MENode* cur = MEE().current;
    MEReplaceNode(MENewString(""), cur);
    MESetCaret(cur, kSelAfter);
}

void MatrixAround()
{
    MENode* m = MEWrapCurrent(kMEMatrix, 1, 0);
    // For a matrix, code holds the number of rows, so this is a matrix of one row and one column
    // around the current node.
    m->code = 1;
    m->columns = 1;
    MESetCaret(m->children[0], kSelNode);
}

// The template of a kind typed on a whole node (kSelNode).
void InsertTemplate(int32_t kind)
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    const MEOpClass c = MEClassOf(kind);
    if (kind == kMEString) {
        // A node that is already filled is kept and the string becomes a new factor after it; only
        // a prompt is overwritten directly.
        if (!MEIsPrompt(cur))
            MEInsertSibling(kMETimes);
        PromptToEmptyString();
    } else if (kind == kMEMatrix) {
        MatrixAround();
    } else if (kind == kMETimes || kind == kMEPlus) {
        MEInsertSibling(kind);
    } else if ((kind == kMEPm || kind == kMEMp || kind == kMEMinus) && !MEIsPrompt(cur)) {
        MEInsertSibling(kMEPlus);
        MEWrapCurrent(kind, 1, 0);
    } else if (GradientOperator(kind)) {
    } else if (c == kMEClassRow) {
        MEInsertSibling(kind);
    } else if (kind == kMESwitch) {
        // The wrapped node becomes the first of four slots and the second is put in an id.
        // MEWrapCurrent places no caret for four slots, so it is set here.
        MENode* s = MEWrapCurrent(kMESwitch, 4, 0);
        MEWrapUnary(s->children[1], kMEId);
        MESetCaret(s->children[0], kSelNode);
    } else if (c == kMEClassPostfix || c == kMEClassPrefix || c == kMEClassEnclosing) {
        // The current node fills slot 0; further slots, if the kind has them, start as prompts.
        MEWrapCurrent(kind, SlotsOf(kind), 0);
    } else if (c == kMEClassBinary) {
        MEWrapCurrent(kind, 2, 0);
    }
}

// The counterpart of InsertTemplate for a caret in front of a node: new factors and terms open on
// the left, and a binary operator takes the current node as its second operand.
void InsertTemplateBefore(int32_t kind)
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    const MEOpClass c = MEClassOf(kind);
    if (kind == kMEString || kind == kMEMatrix) {
        MEInsertSiblingBefore(kMETimes);
        InsertTemplate(kind);
    } else if (kind == kMETimes || kind == kMEPlus) {
        MEInsertSiblingBefore(kind);
    } else if (GradientOperator(kind)) {
    } else if (kind == kMEPm || kind == kMEMp || kind == kMEMinus) {
        // A sign before the first factor covers the whole product: minus typed before a in a times
        // b gives -(a times b), not (-a) times b.
        if (MEIsKindOf(cur->parent, kMETimes) && cur->indexInParent == 0)
            e.current = cur->parent;
        MEWrapCurrent(kind, 1, 0);
    } else if (c == kMEClassRow) {
        MEInsertSiblingBefore(kind);
    } else if (c == kMEClassPrefix) {
        MEWrapCurrent(kind, SlotsOf(kind), 0);
    } else if (c == kMEClassPostfix || c == kMEClassEnclosing) {
        // These kinds do not take the node after the caret as operand. They wrap a new prompt,
        // which becomes a factor of its own in front.
        MEInsertSiblingBefore(kMETimes);
        MEWrapCurrent(kind, SlotsOf(kind), 0);
    } else if (c == kMEClassBinary) {
        // Slot 1 holds the existing node, so the empty first operand receives the caret.
        MEWrapCurrent(kind, 2, 1);
    }
}

void WrapAsSum()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    MENode* p = cur->parent;
    // With the caret after the first of exactly two factors, the product itself is turned into the
    // sum: a times b becomes a + b with the caret before b. No prompt is needed, as b already is
    // the second term.
    if (MEIsKindOf(p, kMETimes) && p->childCount == 2 && cur->indexInParent == 0) {
        p->kind = kMEPlus;
        MESetCaret(p->children[1], kSelBefore);
        return;
    }
    // Products, minus signs and function applications bind tighter than plus, so the climb goes
    // past them. After -a this yields (-a) + [] instead of -(a + []).
    while (cur->parent && (MEIsKindOf(cur->parent, kMETimes) || MEIsKindOf(cur->parent, kMEMinus)
               || (MEIsApplyingParent(cur->parent) && (cur->parent->kind != kMELog || cur->indexInParent == 0))))
        cur = cur->parent;
    e.current = cur;
    MEInsertSibling(kMEPlus);
}

// Divides a product at the current factor k into two operands of a new operator. Factors 0 to k go
// left and the rest go right, so a factor has to follow the current one. With a, b, c, the caret
// after b and a plus, the result is (a times b) + c with the caret before c. Outside a product
// nothing happens.
void SplitRowAt(int32_t kind)
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    MENode* row = cur->parent;
    if (!MEIsKindOf(row, kMETimes))
        return;
    const int32_t k = cur->indexInParent;
    const int32_t count = row->childCount;
    // A part of one factor is that factor itself, so no product with a single child arises. Longer
    // parts move their factors into a new product and renumber them from 0.
    const auto part = [row](int32_t from, int32_t to) {
        if (from == to) {
            MENode* only = row->children[from];
            only->parent = nullptr;
            return only;
        }
        MENode* product = MENewNode(kMETimes, to - from + 1);
        for (int32_t i = from; i <= to; ++i) {
            product->children[i - from] = row->children[i];
            row->children[i]->parent = product;
            row->children[i]->indexInParent = static_cast<int16_t>(i - from);
        }
        return product;
    };
    // Both parts have to be collected before the row is emptied, because they read its child
    // array. Reusing the row record afterwards keeps its link to its own parent intact.
    MENode* left = part(0, k);
    MENode* right = part(k + 1, count - 1);
    // The row record becomes the new node; its old array goes.
    MESetChildCount(row, 0);
    row->kind = static_cast<int16_t>(kind);
    MESetChildCount(row, 2);
    row->children[0] = left;
    row->children[1] = right;
    for (int32_t i = 0; i < 2; ++i) {
        row->children[i]->parent = row;
        row->children[i]->indexInParent = static_cast<int16_t>(i);
    }
    MENode* rightmost = right;
    // A part that already has the new kind is merged into the row, so rows of one kind do not
    // nest. The right part goes first, while its index is still 1. The caret target moves to its
    // first child, since the part itself disappears.
    if (right->kind == kind) {
        rightmost = right->children[0];
        MESpliceChild(row, 1);
    }
    if (left->kind == kind)
        MESpliceChild(row, 0);
    // The same flattening one level up: if the row now sits in a parent of the same kind, its
    // operands move into that parent.
    if (MEIsKindOf(row->parent, kind)) {
        MENode* parent = row->parent;
        MESpliceChild(parent, row->indexInParent);
    }
    MESetCaret(rightmost, kSelBefore);
}

// The name of a symbol typed as a word ("pi") becomes that symbol.
bool ConvertSymbolName(MENode* cur)
{
    // Only an unquoted name is converted; quoted text that reads the same stays text.
    if (!MEIsUnquotedString(cur) || cur->text != MESymbolOf(kMESymbolPi).name)
        return false;
    MEReplaceNode(MENewChar(kMESymbolPi), cur);
    return true;
}

// A function node k applied to a new argument id in place of node; answers the prompt.
MENode* MakeFunctionAt(MENode* node, int32_t kind, int32_t functionIndex)
{
    MENode* f = MENewUnary(kind, MENewUnary(kMEId, MENewPromptAt(nullptr, 0)));
    f->functionIndex = functionIndex;
    MEReplaceNode(f, node);
    return node->children[0]->children[0];
}

bool IsOneOf(int32_t kind, std::initializer_list<int32_t> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

// When set, MEWrapCurrent selects the whole new one-slot node instead of placing a caret, except
// around a prompt, which is selected itself, and for kMEOppartial.
void MESetSelectsWrappedNodes(bool selects) { gSelectsWrapped = selects; }

// Puts a new node of n slots in the place of the current node, which moves into the given slot,
// while the others become prompts. The wrapper takes over the font and function index of that
// node. The caret is set for one or two slots only; with more, the selection is left alone and the
// caller has to place it.
MENode* MEWrapCurrent(int32_t kind, int32_t n, int32_t slot)
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    MENode* w = MENewNode(kind, n);
    w->functionIndex = cur->functionIndex;
    w->font = cur->font;
    // This has to come before the loop, which overwrites the parent link and index of cur that
    // lead to its old place.
    MEReplaceInParent(cur, w);
    for (int32_t i = 0; i < n; ++i) {
        if (i == slot) {
            w->children[i] = cur;
            cur->parent = w;
            cur->indexInParent = static_cast<int16_t>(i);
        } else {
            w->children[i] = MENewPromptAt(w, i);
        }
    }
    if (n == 2) {
        // With two slots the other one is always the new prompt: 1 - 0 = 1 when the old node comes
        // first, 1 - 1 = 0 when it comes second.
        MESetCaret(w->children[1 - slot], kSelNode);
    } else if (n == 1) {
        if (MEIsPrompt(cur))
            MESetCaret(cur, kSelNode);
        else if (gSelectsWrapped && kind != kMEOppartial)
            MESetCaret(w, kSelNode);
        else if (MEIs(w, kMEClassPrefix))
            MESetCaret(cur, kSelBefore);
        else
            MESetCaret(w, kSelAfter);
    }
    MEBeginLayout(w);
    return w;
}

// Opens an empty operand after the current node and leaves it selected, which callers rely on when
// they then overwrite the current node. It extends an existing row of that kind where it can: on
// the row itself the prompt goes to the end, on one of its children directly after it. Otherwise a
// new node of two slots is made.
void MEInsertSibling(int32_t kind)
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (cur->kind == kind && MEIs(cur, kMEClassRow)) {
        MENode* p = MEAppendChild(cur, MENewPromptAt(cur, cur->childCount));
        MESetCaret(p, kSelNode);
    } else if (MEIsKindOf(cur->parent, kind)) {
        MENode* p = MEInsertChildAt(cur->parent, cur->indexInParent + 1, MENewPromptAt(nullptr, 0));
        MESetCaret(p, kSelNode);
    } else {
        MEWrapCurrent(kind, 2, 0);
    }
}

void MEInsertSiblingBefore(int32_t kind)
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (cur->kind == kind && MEIs(cur, kMEClassRow)) {
        MESetCaret(MEInsertChildAt(cur, 0, MENewPromptAt(nullptr, 0)), kSelNode);
    } else if (MEIsKindOf(cur->parent, kind)) {
        MESetCaret(MEInsertChildAt(cur->parent, cur->indexInParent, MENewPromptAt(nullptr, 0)), kSelNode);
    } else {
        // A factor typed before a power's base multiplies the whole power.
        if (cur->parent && cur->indexInParent == 0 && kind == kMETimes && cur->parent->kind == kMEPower)
            e.current = cur->parent;
        MEWrapCurrent(kind, 2, 1);
    }
}

// --- Numbers

void MEInsertDigit(char32_t c)
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    MENode* number = MENewNumber(static_cast<double>(c - U'0'));
    MESetDigits(*number->number, MEFormatNumber(number->number->value));
    MEReplaceNode(number, cur);
    MESetCaret(cur, kSelAfter);
}

// Depending on the selection the digit extends a number, replaces a selected node or starts a new
// factor. The selection kind is read only after a selected sign or range has been resolved, since
// both steps change it.
void METypeDigit(char32_t c)
{
    MEExpression& e = MEE();
    if (e.kind == kSelOperator)
        OperatorToCaret();
    if (e.kind == kSelRange)
        MEGroupRange();
    MENode* cur = e.current;
    const char digit = static_cast<char>(c);
    switch (e.kind) {
    case kSelNode:
        MEInsertDigit(c);
        break;
    case kSelAfter:
    case kSelAfterFactor:
        if (MEIsPlainNumber(cur)) {
            // At most 17 digits may be present, so appending ends at 18; a further digit is
            // ignored. A number shown with an ellipsis is not extended either, because its text is
            // not the whole number.
            if (MEDigitCount(cur) <= 17 && !cur->number->ellipsis)
                SetNumberDigits(cur, DigitsOf(cur) + digit);
        } else {
            ClimbFromArgument();
            MEInsertSibling(kMETimes);
            MEInsertDigit(c);
        }
        break;
    case kSelBefore:
        if (MEIsPlainNumber(cur)) {
            if (MEDigitCount(cur) <= 17)
                MESetDigits(*cur->number, std::string(1, digit) + DigitsOf(cur));
            MEReparseDigits(*cur->number);
            // The caret goes inside the number behind the new first digit, so the next digit
            // continues from there: 4 then 5 typed before 12 gives 4512.
            MESetSelection(cur, kSelDigits, 1, 1);
        } else {
            OpenSlotBefore();
            MEInsertDigit(c);
        }
        break;
    case kSelDigits: {
        std::string digits = DigitsOf(cur);
        // Selected digits go first and the selection collapses to its start, so the length test
        // below sees the shortened text. In 12|34 with start 2, typing 5 gives 12534 and start 3.
        if (e.start < e.end) {
            digits.erase(static_cast<size_t>(e.start), static_cast<size_t>(e.end - e.start));
            e.end = e.start;
        }
        // Here the limit counts characters, including a separator, and allows 24 after the
        // insertion.
        if (digits.size() <= 23) {
            digits.insert(static_cast<size_t>(e.start), 1, digit);
            e.start = e.end = static_cast<int16_t>(e.start + 1);
        }
        SetNumberDigits(cur, digits);
        break;
    }
    default:
        break;
    }
    MEBeginLayout(e.current);
}

void METypeDecimalPoint()
{
    // Set during the nested call below, so that a second pass which still finds no number to
    // extend ends instead of recursing again.
    static bool sRepeating = false;
    MEExpression& e = MEE();
    MENode* cur = e.current;
    const char sep = MEDecimalSeparator();
    // Reads the digits stored in the node, not a local copy. A number takes no second separator,
    // and none when it has more than 20 digits, an ellipsis or no finite value.
    const auto refused = [cur]() {
        return MEContainsDecimalSeparator(DigitsOf(cur)) || MEDigitCount(cur) > 20 || cur->number->ellipsis
            || MEIsInfiniteNumber(cur) || MEIsNaNNumber(cur);
    };
    if (MECaretAfter(e.kind) && MEIsPlainNumber(cur)) {
        if (!refused())
            MESetDigits(*cur->number, DigitsOf(cur) + sep);
    } else if (e.kind == kSelDigits && MEIsPlainNumber(cur)) {
        std::string digits = DigitsOf(cur);
        if (e.start < e.end) {
            digits.erase(static_cast<size_t>(e.start), static_cast<size_t>(e.end - e.start));
            e.end = e.start;
            // The shortened text is stored before refused() looks at the node. If the selection
            // held the old separator, as with .5 selected in 1.5, the number is then 1 and a new
            // separator is accepted.
            SetNumberDigits(cur, digits);
        }
        if (!refused()) {
            digits.insert(static_cast<size_t>(e.start), 1, sep);
            e.start = e.end = static_cast<int16_t>(e.start + 1);
            SetNumberDigits(cur, digits);
        }
    } else if (e.kind == kSelBefore && MEIsPlainNumber(cur)) {
        if (!refused()) {
            SetNumberDigits(cur, std::string(1, sep) + DigitsOf(cur));
            // The caret ends up behind the separator just typed, ready for the decimals.
            MESetSelection(cur, kSelDigits, 1, 1);
        }
    } else if (e.kind == kSelNode && MEIsPrompt(cur)) {
        MENode* number = MENewNumber(0);
        MESetDigits(*number->number, std::string("0") + sep);
        MEReplaceNode(number, cur);
        MESetCaret(cur, kSelAfter);
    } else if (e.kind == kSelCells || e.kind == kSelText || e.kind == kSelDigits) {
        return;
    } else if (!sRepeating) {
        // A separator after anything else starts a new number "0." there.
        METypeDigit(U'0');
        sRepeating = true;
        METypeDecimalPoint();
        sRepeating = false;
    }
    MEBeginLayout(MEE().current);
}

// Turns a caret inside a number into one between two factors: 12|34 becomes 12 times 34 with the
// caret after 12, so what is typed next lands between them. Selected digits are dropped first. Any
// other selection is left unchanged.
void MESplitNumberAtCaret()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (e.kind != kSelDigits || !MEIsPlainNumber(cur))
        return;
    std::string digits = DigitsOf(cur);
    if (e.start < e.end)
        digits.erase(static_cast<size_t>(e.start), static_cast<size_t>(e.end - e.start));
    // Clamps the position to the text, because substr throws when its start lies beyond the end.
    const size_t at = std::min(digits.size(), static_cast<size_t>(std::max<int16_t>(e.start, 0)));
    MENode* tail = MENewNumber(0);
    SetNumberDigits(tail, digits.substr(at));
    SetNumberDigits(cur, digits.substr(0, at));
    MESetCaret(cur, kSelAfter);
    e.kind = kSelAfter;
    MEInsertSibling(kMETimes);
    // After MEInsertSibling the current node is the new prompt behind cur, and the second half
    // goes there.
    MEReplaceNode(tail, e.current);
    MESetCaret(cur, kSelAfter);
    MEBeginLayout(cur->parent);
}

// --- Names

void MEAppendToString(char32_t c)
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (c == U'"') {
        cur->quoted = 1;
        MESetSelection(cur, kSelText, 0, 0);
    } else {
        qel_UUtf8::Append(cur->text, c);
    }
    MEBeginLayout(cur);
}

void MEInsertCharInString(char32_t c)
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (e.start < e.end) {
        DeleteCharRange(cur->text, e.start, e.end);
        e.end = e.start;
    }
    std::string character;
    // The caret counts characters, so one typed character moves it by 1 even when its UTF-8 form
    // takes several bytes.
    qel_UUtf8::Append(character, c);
    cur->text.insert(MEByteOffset(cur->text, e.start), character);
    e.start = e.end = static_cast<int16_t>(e.start + 1);
    // At the end of an unquoted name the selection changes from inside the text to after the node.
    // A quoted string stays in text editing, so that spaces and operators can still go into it.
    if (!cur->quoted && e.start >= MECharCount(cur->text))
        MESetCaret(cur, kSelAfter);
    MEBeginLayout(cur);
}

// Cuts the string at the caret and makes the rest a factor of its own, with the caret left between
// the two. With the caret at the end there is nothing to cut, and only the selection changes.
void MESplitStringAtCaret()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    const size_t at = MEByteOffset(cur->text, e.start);
    const std::string rest = cur->text.substr(at);
    cur->text.resize(at);
    MESetCaret(cur, kSelAfter);
    if (rest.empty())
        return;
    double value = 0;
    MENode* tail = nullptr;
    // A rest that reads as a number becomes a number node: ab|12 gives ab times 12. Any other rest
    // stays a string with the same quoting.
    if (MEParseDecimal(rest, value)) {
        tail = MENewNumber(value);
        MESetDigits(*tail->number, rest);
    } else {
        tail = MENewString(rest);
        tail->quoted = cur->quoted;
    }
    MEInsertSibling(kMETimes);
    MEReplaceNode(tail, MEE().current);
    MESetCaret(cur, kSelAfter);
    MEBeginLayout(cur->parent);
}

namespace {
// Overwrites the current node, which callers have made a prompt or a selected node. A quote opens
// an empty text for editing, a symbol code gives a character node, and other letters start a name.
void InsertLetter(int32_t c)
{
    MENode* cur = MEE().current;
    if (c == '"') {
        MEReplaceNode(MENewStringFromChar(U'"'), cur);
        MESetSelection(cur, kSelText, 0, 0);
    } else if (MEIsSymbolCode(c)) {
        MEReplaceNode(MENewChar(c), cur);
        MESetCaret(cur, kSelAfter);
    } else {
        MEReplaceNode(MENewStringFromChar(static_cast<char32_t>(c)), cur);
        MESetCaret(cur, kSelAfter);
    }
}
} // namespace

void MEInsertLetterOrSymbol(int32_t c)
{
    MEExpression& e = MEE();
    if (e.kind == kSelCells)
        return;
    if (e.kind == kSelText) {
        MENode* cur = e.current;
        const std::string rest = cur->text.substr(MEByteOffset(cur->text, e.start));
        double value = 0;
        // Splitting would turn this rest into a number longer than the 23 characters allowed here,
        // so the letter is refused before anything changes.
        if (rest.size() > 23 && MEParseDecimal(rest, value))
            return;
        MESplitStringAtCaret();
    } else if (e.kind == kSelDigits) {
        MESplitNumberAtCaret();
    }
    // Read again here because the splits above move the selection.
    MENode* cur = e.current;
    // E directly after a number makes a kMESn node with the number in its first slot and the caret
    // in the second, instead of starting a name.
    if (c == 'E' && MECaretAfter(e.kind) && MEIsPlainNumber(cur)) {
        MEWrapCurrent(kMESn, 2, 0);
        return;
    }
    if (c == 'd') {
        // A d typed anywhere inside an integral becomes a differential at the end of its first
        // child, wherever the caret was. With x in that slot the result is x times d[], and the
        // caret waits in the new operand.
        if (MENode* integral = cur->kind == kMEInt ? cur : AncestorOfKind(cur, kMEInt)) {
            if (integral->childCount > 0) {
                e.current = integral->children[0];
                MEInsertSibling(kMETimes);
                MENode* slot = MEE().current;
                MEWrapUnary(slot, kMEDiff);
                MESetCaret(slot->children[0], kSelNode);
                MEBeginLayout(integral);
                return;
            }
        }
    }
    if (e.kind == kSelOperator) {
        MEUnwrapOperator();
    }
    switch (e.kind) {
    case kSelRange:
        MEGroupRange();
        InsertLetter(c);
        break;
    case kSelNode:
        InsertLetter(c);
        break;
    case kSelAfter:
    case kSelAfterFactor:
        // The climb has to precede the new factor, otherwise a letter typed after sin(x) would end
        // up inside the function.
        ClimbFromArgument();
        MEInsertSibling(kMETimes);
        InsertLetter(c);
        break;
    case kSelBefore: {
        if (c == 'h') {
            // Before the argument of a circular function: its hyperbolic counterpart.
            MENode* n = cur;
            // Climbs only through first children, so the caret has to be at the very start of the
            // argument, as before x in sin(x + 1).
            while (n->parent && n->indexInParent == 0 && (MEIs(n->parent, kMEClassPostfix) || MEIs(n->parent, kMEClassRow)))
                n = n->parent;
            if (MEIsFunctionArgument(n->parent) && MEIsCircularKind(n->parent->parent->kind)) {
                MENode* function = n->parent->parent;
                // Relies on the order of the kind table, where a hyperbolic function stands 12
                // places after its circular one. The argument is untouched, and the caret stays
                // before it.
                function->kind = static_cast<int16_t>(function->kind + 12);
                MESetCaret(n, kSelBefore);
                break;
            }
        }
        OpenSlotBefore();
        InsertLetter(c);
        break;
    }
    default:
        break;
    }
    MEBeginLayout(MEE().current->parent);
}

// --- Operators

namespace {

// An operator typed over selected matrix cells applies the clipboard to each cell: plus and
// minus add or subtract the matching cell of a copied matrix of the same shape, times
// multiplies each cell by a copied non-matrix.
void ApplyClipboardToCells(int32_t kind)
{
    MEExpression& e = MEE();
    const MENode* clip = MEGetClipboardTree();
    MENode* m = e.current;
    if (!clip || !MEIsKindOf(m, kMEMatrix) || m->columns == 0)
        return;
    // Start and end are cell numbers counted row by row and may be any two opposite corners, hence
    // the abs and min. With 3 columns, start 1 and end 5 give columns 1 to 2 and rows 0 to 1, a
    // block of 2 by 2.
    const int32_t c0 = e.start % m->columns, c1 = e.end % m->columns;
    const int32_t r0 = e.start / m->columns, r1 = e.end / m->columns;
    const int32_t rows = std::abs(r1 - r0) + 1, cols = std::abs(c1 - c0) + 1;
    const bool additive = kind == kMEPlus || kind == kMEMinus;
    if (additive && !(clip->kind == kMEMatrix && clip->code == rows && clip->columns == cols))
        return;
    if (!additive && !(kind == kMETimes && clip->kind != kMEMatrix))
        return;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c) {
            // In that example the block's cell r = 1, c = 0 is matrix child (0 + 1) * 3 + 1 = 4,
            // matched with clipboard child 1 * 2 + 0 = 2.
            MENode* cell = m->children[(std::min(r0, r1) + r) * m->columns + std::min(c0, c1) + c];
            // Each cell gets a copy of its own, so the clipboard stays usable and no node has two
            // parents.
            MENode* operand = MECopyTree(additive ? clip->children[r * cols + c] : clip);
            if (kind == kMEMinus)
                operand = MENewUnary(kMEMinus, operand);
            if (kind == kMETimes)
                MEAppendFactor(cell, operand);
            else
                MEAppendTerm(cell, operand);
        }
    }
    MEBeginLayout(m);
}

// These kinds are stored as a sign on one term of a sum, so a - b is a + (-b), which is why
// callers open a term before wrapping it.
bool IsSignKind(int32_t kind) { return kind == kMEPm || kind == kMEMp || kind == kMEMinus; }

// An operator typed after a node applies to the product or the function application the
// node ends.
void InsertOperatorAfter(int32_t kind)
{
    MEExpression& e = MEE();
    const MEOpClass c = MEClassOf(kind);
    MENode* n = e.current;
    // The node has to be the last child at each step, so an operator typed in the middle of a
    // product does not take in the factors behind it.
    while (n->parent && MEIsLastChild(n)
           && (MEIsKindOf(n->parent, kMETimes)
               || (MEIsApplyingParent(n->parent) && (n->parent->kind != kMELog || n->indexInParent == 0))))
        n = n->parent;
    e.current = n;
    if (kind == kMEPlus) {
        WrapAsSum();
    } else if (kind == kMETimes) {
        while (n->parent && (MEIsKindOf(n->parent, kMETimes) || MEIsNamedFunctionKind(n->parent->kind)))
            n = n->parent;
        e.current = n;
        MEInsertSibling(kMETimes);
    } else if (kind == kMEString || kind == kMEMatrix) {
        MEInsertSibling(kMETimes);
        InsertTemplate(kind);
    } else if (IsSignKind(kind)) {
        // WrapAsSum leaves the second term current, either a new prompt or the factor that
        // followed, and the sign wraps just that.
        WrapAsSum();
        MEWrapCurrent(kind, 1, 0);
    } else if (GradientOperator(kind)) {
    } else if (c == kMEClassRow) {
        MEInsertSibling(kind);
    } else if (c == kMEClassPostfix) {
        MEWrapCurrent(kind, SlotsOf(kind), 0);
    } else if (c == kMEClassPrefix || c == kMEClassEnclosing) {
        MEInsertSibling(kMETimes);
        InsertTemplate(kind);
    } else if (c == kMEClassBinary) {
        MEWrapCurrent(kind, 2, 0);
    }
}

// An operator typed after one factor of a product applies to that factor alone.
void InsertOperatorAfterFactor(int32_t kind)
{
    const MEOpClass c = MEClassOf(kind);
    const bool sign = IsSignKind(kind);
    MENode* cur = MEE().current;
    if (kind == kMETimes) {
        MEInsertSibling(kMETimes);
    } else if (kind == kMEPlus || sign) {
        // After a in a times b, a plus gives a + b. For a minus, b is then selected and wrapped,
        // giving a + (-b).
        SplitRowAt(kMEPlus);
        if (sign) {
            MESetCaret(MEE().current, kSelNode);
            MEWrapCurrent(kind, 1, 0);
        }
    } else if (kind == kMEString || kind == kMEMatrix) {
        MEInsertSibling(kMETimes);
        InsertTemplate(kind);
    } else if (c == kMEClassBinary) {
        MEWrapCurrent(kind, 2, 0);
    } else if (c == kMEClassPostfix) {
        MEWrapCurrent(kind, SlotsOf(kind), 0);
    } else if (c == kMEClassPrefix) {
        // A prefix operator takes what follows it, so it wraps the node after the current factor;
        // with none there, nothing is inserted.
        if (MENode* next = MENextAfterSubtree(cur)) {
            MESetCaret(next, kSelNode);
            MEWrapCurrent(kind, SlotsOf(kind), 0);
        }
    } else if (c == kMEClassEnclosing) {
        MEInsertSibling(kMETimes);
        InsertTemplate(kind);
    } else if (c == kMEClassRow) {
        SplitRowAt(kind);
    }
}

} // namespace

// Typing of an operator, in stages: kinds that cannot be typed this way are dropped, cell
// selections and lists are handled on their own, and the remaining selections are reduced until
// one of the four kinds in the switch applies. That order matters, since each step can change the
// selection kind.
void MEInsertOperatorKind(int32_t kind)
{
    MEExpression& e = MEE();
    // Atoms and the two function kinds are ignored here; the string is the one atom that has a
    // template.
    if (kind == kMECustomfxn || kind == kMEAggfxn || MEClassOf(kind) == kMEClassAtom) {
        if (kind != kMEString)
            return;
    }
    if (e.kind == kSelCells)
        return ApplyClipboardToCells(kind);
    if (kind == kMEList) {
        // A new list entry belongs to the whole formula, so the root is extended wherever the
        // caret is.
        MESetCaret(e.root, kSelNode);
        MEInsertSibling(kMEList);
        MEBeginLayout(e.root);
        return;
    }
    if (e.kind == kSelOperator) {
        MENode* cur = e.current;
        // Minus typed over the plus of a two-term sum keeps the sum and negates its second term: a
        // + b becomes a + (-b), through InsertTemplateBefore.
        if (kind == kMEMinus && cur->kind == kMEPlus && cur->childCount == 2) {
            MESetCaret(cur->children[1], kSelBefore);
        } else {
            MEUnwrapOperator();
            // For times, removing the selected operator is the whole effect.
            if (kind == kMETimes)
                return;
        }
    }
    if (e.kind == kSelDigits)
        MESplitNumberAtCaret();
    else if (e.kind == kSelText)
        MESplitStringAtCaret();
    if (e.kind == kSelRange)
        MEGroupRange();

    switch (e.kind) {
    case kSelNode: InsertTemplate(kind); break;
    case kSelBefore: InsertTemplateBefore(kind); break;
    case kSelAfter: InsertOperatorAfter(kind); break;
    case kSelAfterFactor: InsertOperatorAfterFactor(kind); break;
    default: break;
    }
    MENode* cur = MEE().current;
    // Layout restarts two levels up where possible, because wrapping or adding a sibling also
    // changes the nodes above the caret.
    MEBeginLayout(cur->parent && cur->parent->parent ? cur->parent->parent : MEE().root);
}

namespace {
// Climbs from the current node to the outermost ancestor below a stop.
void ClimbBelow(std::initializer_list<int32_t> stops, int32_t logicalKind)
{
    MEExpression& e = MEE();
    MENode* n = e.current;
    while (MENode* p = n->parent) {
        if (IsOneOf(p->kind, stops))
            break;
        // Slot 1 of these kinds keeps what is typed in it, so a relation entered there does not
        // take in the whole operator.
        if (IsOneOf(p->kind, {kMESum, kMEProd, kMEBigcup, kMEBigcap, kMESubstitution}) && n->indexInParent == 1)
            break;
        // For logical operators, parentheses hold the climb unless they are themselves an operand
        // of the same operator.
        if (logicalKind && p->kind == kMEId && !MEIsKindOf(p->parent, logicalKind))
            break;
        // Wedge binds tighter than vee: typed after q in p vee q, it gives p vee (q wedge []). The
        // other way round there is no stop, so vee takes in a whole wedge.
        if (logicalKind == kMEWedge && p->kind == kMEVee)
            break;
        n = p;
    }
    e.current = n;
}

bool ChangeSelectedSign(int32_t kind)
{
    MEExpression& e = MEE();
    if (e.kind != kSelOperator)
        return false;
    MENode* cur = e.current;
    if (cur->childCount == 2 && (MEIsRowLike(cur) || MEIs(cur, kMEClassBinary))) {
        cur->kind = static_cast<int16_t>(kind);
        MEBeginLayout(cur);
    }
    // True is returned even when the selected sign could not be changed, so that the callers
    // insert nothing as long as an operator is selected.
    return true;
}
} // namespace

// With a sign selected, its kind is switched; otherwise the whole side around the caret becomes
// the left operand and the right one is an empty prompt.
void MEInsertRelation(int32_t kind)
{
    if (ChangeSelectedSign(kind))
        return;
    MEExpression& e = MEE();
    if (e.kind == kSelRange)
        MEGroupRange();
    ClimbBelow({kMEList, kMEAtop, kMEComma, kMEWedge, kMEVee, kMENeg, kMEIf, kMEId}, 0);
    MEInsertSibling(kind);
    MEBeginLayout(e.root);
}

void MEInsertLogical(int32_t kind)
{
    if (ChangeSelectedSign(kind))
        return;
    MEExpression& e = MEE();
    if (e.kind == kSelRange)
        MEGroupRange();
    // ClimbBelow moves only the current node, so the side of the caret is noted here and decides
    // on which side of the climbed operand the new one opens.
    const bool before = e.kind == kSelBefore;
    ClimbBelow({kMEList, kMEAtop, kMEIf, kMEComma}, kind);
    if (before)
        MEInsertSiblingBefore(kind);
    else
        MEInsertSibling(kind);
    MEBeginLayout(e.root);
}

// Returns the kind of the built-in function whose displayed name equals the text, or 0. The first
// loop needs the kinds from kMESin to kMESgn to be contiguous in the table.
int32_t MEMatchFunctionName(const MENode* node)
{
    if (!MEIsUnquotedString(node))
        return 0;
    MEClientCallbacks& client = MEClientCallbacks::Get();
    // The circular and hyperbolic functions and their inverses, then sgn, which follows them
    // in the kind table.
    for (int32_t kind = kMESin; kind <= kMESgn; ++kind)
        if (client.GetDisplayName(MEOperatorOf(kind).name) == node->text)
            return kind;
    for (const int32_t kind : {kMELog, kMELn, kMEExp, kMEArg, kMEImag, kMEReal})
        if (client.GetDisplayName(MEOperatorOf(kind).name) == node->text)
            return kind;
    return 0;
}

// Turns a name followed by parentheses in a product into a function call: sin times (x) becomes
// sin(x), with the caret after it. It acts only when the next factor is an id, and leaves the
// product alone when the name is known but is no function of one operand.
void MEAutoConvertNames()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (ConvertSymbolName(cur))
        return;
    if (!MEIsUnquotedString(cur) || !MEIsKindOf(cur->parent, kMETimes))
        return;
    MENode* row = cur->parent;
    const int32_t i = cur->indexInParent;
    if (i + 1 >= row->childCount || row->children[i + 1]->kind != kMEId)
        return;
    int32_t kind = MEMatchFunctionName(cur);
    int32_t index = -1;
    std::string unknown;
    if (!kind) {
        MEClientCallbacks& client = MEClientCallbacks::Get();
        index = client.FindFunction(cur->text, 1);
        // A name that stands for nothing, before parentheses, calls a function of that
        // name (which the formula then reports as not recognized), not a product.
        if (index < 0 && client.IsKnownName(cur->text))
            return;
        // An unknown name is carried in functionName with index -1. It is copied before the row is
        // changed, as cur is not used after that.
        if (index < 0)
            unknown = cur->text;
        kind = kMECustomfxn;
    }
    // The name and its parentheses become the function of the parenthesised content.
    MENode* parens = MEDetachChild(row, i + 1);
    MENode* function = MENewUnary(kind, parens);
    function->functionIndex = index;
    function->functionName = std::move(unknown);
    // Detaching one of two factors turns the row record into the remaining one, so the name is
    // then in row itself. With three or more factors the row is still a product and the name is
    // its child i.
    MENode* place = row->kind == kMETimes ? row->children[i] : row;
    MEReplaceNode(function, place);
    MESetCaret(place, kSelAfter);
    MEBeginLayout(place->parent ? place->parent : e.root);
}

// Replaces the name before the caret by a call with an empty argument and selects that prompt.
// False means that the tree was not changed, for instance when the name is known as something
// other than a function.
bool MEConvertNameBeforeParenthesis()
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    if (!MEIsUnquotedString(cur) || e.kind != kSelAfter)
        return false;
    MEClientCallbacks& client = MEClientCallbacks::Get();
    MENode* prompt = nullptr;
    if (const int32_t kind = MEMatchFunctionName(cur)) {
        prompt = MakeFunctionAt(cur, kind, -1);
    } else if (cur->text == client.GetDisplayName("if")) {
        MEReplaceNode(MENewTernary(kMEIf, MENewUnary(kMEId, MENewPromptAt(nullptr, 0)), MENewPromptAt(nullptr, 1),
                          MENewPromptAt(nullptr, 2)),
            cur);
        prompt = cur->children[0]->children[0];
    } else if (cur->text == client.GetDisplayName("switch")) {
        MENode* s = MENewNode(kMESwitch, 4);
        s->children[0] = MENewUnary(kMEId, MENewPromptAt(nullptr, 0));
        for (int32_t k = 1; k < 4; ++k)
            s->children[k] = MENewPromptAt(s, k);
        // The id is created without a parent, unlike the prompts, which receive s directly, so the
        // link is set by hand.
        s->children[0]->parent = s;
        MEReplaceNode(s, cur);
        prompt = cur->children[0]->children[0];
    } else {
        const int32_t index = client.FindFunction(cur->text, 1);
        if (index < 0 && client.IsKnownName(cur->text))
            return false;
        // A name that stands for nothing calls a function of that name.
        std::string unknown = index < 0 ? std::string(cur->text) : std::string();
        prompt = MakeFunctionAt(cur, kMECustomfxn, index);
        cur->functionName = std::move(unknown);
    }
    MESetCaret(prompt, kSelNode);
    MEBeginLayout(cur->parent ? cur->parent : e.root);
    return true;
}

// Recognizes the displayed names of wedge and vee typed as words and replaces the word by the
// operator. What happens depends on the factors around it; false means that the node is no such
// word.
bool MEMatchLogicalKeyword(MENode* node)
{
    if (!MEIsUnquotedString(node))
        return false;
    MEClientCallbacks& client = MEClientCallbacks::Get();
    int32_t kind = 0;
    if (node->text == client.GetDisplayName("wedge"))
        kind = kMEWedge;
    else if (node->text == client.GetDisplayName("vee"))
        kind = kMEVee;
    if (!kind)
        return false;
    MENode* row = node->parent;
    if (MEIsKindOf(row, kMETimes) && row->childCount == 2) {
        const int32_t i = node->indexInParent;
        MERemoveChild(row, i); // the row becomes its other factor
        // If the word was the second factor, the operand stands before it and the new prompt must
        // follow; if it was the first, the prompt must precede. So p followed by the word gives p
        // wedge [].
        MESetCaret(row, i == 1 ? kSelAfter : kSelBefore);
        MEE().kind = static_cast<int16_t>(i == 1 ? kSelAfter : kSelBefore);
        MEE().current = row;
        MEInsertLogical(kind);
    } else if (MEIsKindOf(row, kMETimes) && row->childCount == 3 && node->indexInParent == 1) {
        // A word between two factors already has both operands. Once it is deleted, the product of
        // two becomes the logical node in place, with the caret after the second operand.
        MEDeleteChild(row, 1);
        row->kind = static_cast<int16_t>(kind);
        MESetCaret(row->children[1], kSelAfter);
    } else {
        // In all other places the word becomes a prompt, so that it does not stay behind as an
        // operand.
        MEReplaceNode(MENewPromptAt(nullptr, 0), node);
        MESetCaret(node, kSelNode);
        MEInsertLogical(kind);
    }
    MEBeginLayout(MEE().root);
    return true;
}

namespace {

// The built-in one-operand function whose shown name is name, or 0.
int32_t BuiltinFunctionNamed(std::string_view name)
{
    MEClientCallbacks& client = MEClientCallbacks::Get();
    for (int32_t kind = kMESin; kind <= kMESgn; ++kind)
        if (client.GetDisplayName(MEOperatorOf(kind).name) == name)
            return kind;
    for (const int32_t kind : {kMELog, kMELn, kMEExp, kMEArg, kMEImag, kMEReal})
        if (client.GetDisplayName(MEOperatorOf(kind).name) == name)
            return kind;
    return 0;
}

} // namespace

// Applies a named function to the current node or range and returns the new call, which is part of
// the tree. Unlike the typed conversions, an unknown name gives nullptr, and the lookup comes
// before any change, so the expression is then untouched.
MENode* MEApplyFunctionName(std::string_view name)
{
    MEExpression& e = MEE();
    MEClientCallbacks& client = MEClientCallbacks::Get();
    int32_t kind = BuiltinFunctionNamed(name);
    int32_t operands = 1;
    int32_t functionIndex = -1;
    if (kind == 0 && name == client.GetDisplayName("if")) {
        kind = kMEIf;
        operands = 3;
    } else if (kind == 0 && name == client.GetDisplayName("switch")) {
        kind = kMESwitch;
        operands = 4;
    } else if (kind == 0) {
        functionIndex = client.FindFunction(name, 1);
        if (functionIndex < 0)
            return nullptr;
        kind = kMECustomfxn;
    }
    if (e.kind == kSelRange)
        MEGroupRange();
    MENode* argument = e.current;
    if (argument == nullptr)
        return nullptr;
    MENode* call = MENewNode(kind, operands);
    call->functionIndex = functionIndex;
    // Done while argument still has its old parent link, which is overwritten when it goes into
    // the group.
    MEReplaceInParent(argument, call);
    MENode* group = argument;
    // Parentheses already present serve as those of the call: (x) becomes sin(x), not sin((x)).
    if (argument->kind != kMEId) {
        group = MENewNode(kMEId, 1);
        group->children[0] = argument;
        argument->parent = group;
        argument->indexInParent = 0;
    }
    call->children[0] = group;
    group->parent = call;
    group->indexInParent = 0;
    for (int32_t i = 1; i < operands; ++i)
        call->children[i] = MENewPromptAt(call, i);
    if (kind == kMESwitch) {
        MENode* second = MENewUnary(kMEId, MENewPromptAt(nullptr, 0));
        MEReplaceNode(second, call->children[1]);
    }
    // An empty argument is selected for typing; otherwise the parenthesised argument is selected
    // as a whole.
    if (group->childCount == 1 && MEIsPrompt(group->children[0]))
        MESetCaret(group->children[0], kSelNode);
    else
        MESetCaret(group, kSelNode);
    MEBeginLayout(e.root);
    return call;
}

// --- Backslash names and macros

namespace {

// The tree belongs to the macro list but is a raw pointer without a destructor, so it has to be
// freed by hand before an entry is removed.
struct SMacro {
    std::string name;
    MENode* tree;
};

std::vector<SMacro>& Macros()
{
    static std::vector<SMacro> macros;
    return macros;
}

} // namespace

// Stores a copy, so the caller keeps its own tree. New entries go to the front: of two macros with
// one name the newer is found first, and at kMEMaxMacros the oldest, at the back, is freed to make
// room.
void MEAddMacro(std::string_view name, const MENode* tree)
{
    std::vector<SMacro>& macros = Macros();
    if (macros.size() >= kMEMaxMacros) {
        MEFreeTree(macros.back().tree);
        macros.pop_back();
    }
    macros.insert(macros.begin(), SMacro{std::string(name), MECopyTree(tree)});
}

void MEClearMacros()
{
    // The trees are freed before clear(), which would only drop the pointers.
    for (SMacro& macro : Macros())
        MEFreeTree(macro.tree);
    Macros().clear();
}

// Resolves a backslash name by trying macros, then symbols, then operators, so a macro hides a
// symbol of the same name. At least one character has to follow the backslash.
bool MECompleteBackslashName(MENode* node)
{
    MEExpression& e = MEE();
    if (!MEIsUnquotedString(node) || node->text.size() < 2 || node->text[0] != '\\')
        return false;
    const std::string name = node->text.substr(1);
    for (const SMacro& macro : Macros()) {
        if (macro.name != name)
            continue;
        MEReplaceNode(MECopyTree(macro.tree), node);
        MENode* prompt = nullptr;
        // The caret goes to the first empty slot of the inserted copy in preorder, or after the
        // copy if it has none.
        for (MENode* n = node; n != nullptr && prompt == nullptr; n = MEPreorderNextWithin(n, node))
            if (MEIsPrompt(n))
                prompt = n;
        if (prompt != nullptr)
            MESetCaret(prompt, kSelNode);
        else
            MESetCaret(node, kSelAfter);
        MEBeginLayout(node->parent != nullptr ? node->parent : node);
        return true;
    }
    if (const int32_t symbol = MEFindSymbolByName(name); symbol != 0) {
        MEReplaceNode(MENewChar(symbol), node);
        MESetCaret(node, kSelAfter);
        MEBeginLayout(node->parent != nullptr ? node->parent : node);
        return true;
    }
    if (const int16_t kind = MEFindOperatorByName(name); kind != 0 && MEClassOf(kind) != kMEClassAtom) {
        // The name is turned into a selected prompt first, so that the operator is inserted as if
        // typed on an empty slot and the name does not become an operand.
        MEReplaceNode(MENewNode(kMEPrompt, 0), node);
        MESetCaret(node, kSelNode);
        MEInsertOperatorKind(kind);
        MEBeginLayout(e.root);
        return true;
    }
    // An unresolved name stays in the tree but is selected as a whole, so the next digit or letter
    // typed replaces it.
    MESetCaret(node, kSelNode);
    return false;
}
