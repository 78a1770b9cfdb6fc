// vl_MEDispatch: the editing-command dispatcher and the template commands.
#include "vl_MEAlgebraCommands.h"
#include "vl_MEClientCallbacks.h"
#include "vl_MEEditSupport.h"
#include "vl_MEEditing.h"
#include "vl_MEHitTest.h"
#include "vl_MEMemory.h"
#include "vl_MENumberText.h"

namespace {

int32_t gLastCode = 0;
int32_t gPreviousCode = 0;
bool gSnapshotNeeded = true;
bool gExpert = false;

void OpenEdit()
{
    if (gSnapshotNeeded) {
        MESaveSnapshot();
        gSnapshotNeeded = false;
    }
}

void Prepare()
{
    OpenEdit();
    MEAutoConvertNames();
}

bool IsNameChar(char32_t c, int32_t bits) { return c != 0 && MEClientCallbacks::Get().IsCharOfKind(c, bits); }

// The node a typed comma separates from the next item: the current node's ancestor (or
// itself) whose parent is a comma row or a function's argument; null when there is none.
MENode* CommaItem(MENode* n)
{
    while (n->parent && !MEIsKindOf(n->parent, kMEComma) && !MEIsFunctionArgument(n->parent))
        n = n->parent;
    return n->parent ? n : nullptr;
}

// Turns the selection into one node for a template; false on a selected sign.
bool TemplateSelection()
{
    MEExpression& e = MEE();
    switch (e.kind) {
    case kSelOperator:
        return false;
    case kSelAfter:
        MEInsertSibling(kMETimes);
        return true;
    case kSelRange:
        MEGroupRange();
        return true;
    case kSelAfterFactor:
        if (MENode* next = MENextAfterSubtree(e.current))
            MESetCaret(next, kSelNode);
        return true;
    case kSelCells:
        return false;
    default:
        MESetCaret(e.current, kSelNode);
        return true;
    }
}

MENode* NewDigitsNumber(double value)
{
    MENode* number = MENewNumber(value);
    MESetDigits(*number->number, MEFormatNumber(value));
    return number;
}

// The base selected when it is a prompt, else the whole node.
void SelectPromptOrNode(MENode* prompt, MENode* node) { MESetCaret(MEIsPrompt(prompt) ? prompt : node, kSelNode); }

void PowerWith(int32_t exponent)
{
    MEExpression& e = MEE();
    if (e.kind == kSelOperator || e.kind == kSelCells)
        return;
    if (e.kind == kSelRange)
        MEGroupRange();
    else if (e.kind == kSelBefore)
        MEInsertSiblingBefore(kMETimes);
    MENode* base = MEE().current;
    MENode* power = MEWrapCurrent(kMEPower, 2, 0);
    MEReplaceNode(NewDigitsNumber(exponent), power->children[1]);
    SelectPromptOrNode(base, power);
}

void PowerOf(MENode* base)
{
    if (!TemplateSelection()) {
        MEFreeTree(base);
        return;
    }
    MENode* exponent = MEE().current;
    MENode* power = MEWrapCurrent(kMEPower, 2, 1);
    MEReplaceNode(base, power->children[0]);
    MESetCaret(MEIsPrompt(exponent) ? exponent : power, kSelNode);
}

void AddMatrixLine(bool row)
{
    if (MEIsMemoryLow())
        return;
    MENode* m = MEE().current->kind == kMEMatrix ? MEE().current : nullptr;
    for (MENode* a = MEE().current; a && !m; a = a->parent)
        if (a->kind == kMEMatrix)
            m = a;
    if (!m || m->columns == 0)
        return;
    const int32_t rows = m->code, cols = m->columns;
    if (row) {
        for (int32_t c = 0; c < cols; ++c)
            MEAppendChild(m, MENewPromptAt(nullptr, 0));
        m->code = static_cast<uint16_t>(rows + 1);
        MESetCaret(m->children[rows * cols], kSelNode);
    } else {
        for (int32_t r = rows; r >= 1; --r)
            MEInsertChildAt(m, r * cols, MENewPromptAt(nullptr, 0));
        m->columns = static_cast<uint16_t>(cols + 1);
        MESetCaret(m->children[m->childCount - 1], kSelNode);
    }
}

void AddScript(bool upper)
{
    MEExpression& e = MEE();
    MENode* cur = e.current;
    MENode* indexes = nullptr;
    if (cur->kind == kMEIndexes)
        indexes = cur;
    else if (MEIsKindOf(cur->parent, kMEIndexes) && (e.kind == kSelNode || !upper))
        indexes = cur->parent;
    if (indexes) {
        // Upper scripts go at the end, lower ones after the existing lower scripts.
        const int32_t at = upper ? indexes->childCount : 1 + indexes->columns;
        MENode* prompt = MEInsertChildAt(indexes, at, MENewPromptAt(nullptr, 0));
        if (upper)
            ++indexes->code;
        else
            ++indexes->columns;
        MESetCaret(prompt, kSelNode);
        return;
    }
    if (!TemplateSelection())
        return;
    MENode* made = MEWrapCurrent(kMEIndexes, 2, 0);
    made->code = upper ? 1 : 0;
    made->columns = upper ? 0 : 1;
    MESetCaret(made->children[1], kSelNode);
}

} // namespace

char32_t MECommandChar(int32_t code)
{
    if (code >= 0 && code < 4096)
        return static_cast<char32_t>(code);
    if (code >= kMECharCodeBase)
        return static_cast<char32_t>(code - kMECharCodeBase);
    return 0;
}

void MERequestSnapshot() { gSnapshotNeeded = true; }

void MEForgetLastCommands() { gLastCode = gPreviousCode = 0; }
bool MEIsExpertMode() { return gExpert; }
void MESetExpertMode(bool expert) { gExpert = expert; }

namespace {

void ToggleReciprocal()
{
    if (!TemplateSelection())
        return;
    MENode* cur = MEE().current;
    if (cur->kind == kMEOver && MEIsPlainNumber(cur->children[0]) && cur->children[0]->number->value == 1) {
        MERemoveChild(cur, 0);
        MESetCaret(cur, kSelNode);
    } else {
        MENode* over = MEWrapCurrent(kMEOver, 2, 1);
        MEReplaceNode(NewDigitsNumber(1), over->children[0]);
        MESetCaret(over, kSelNode);
    }
}

// A cube root and a base-2 logarithm come with their index filled in; an nth root leaves
// the index to be typed.
void WrapInRootOrLog(int32_t code)
{
    if (!TemplateSelection())
        return;
    MENode* argument = MEE().current;
    MENode* node = MEWrapCurrent(code == kMECmdLog2 ? kMELog : kMESqrt, 2, 0);
    if (code == kMECmdNthRoot) {
        MESetCaret(node->children[1], kSelNode);
    } else {
        MEReplaceNode(NewDigitsNumber(code == kMECmdCubeRoot ? 3 : 2), node->children[1]);
        SelectPromptOrNode(argument, node);
    }
}

void ApplyDerivative(int32_t code)
{
    if (!TemplateSelection())
        return;
    MENode* function = MEWrapCurrent(kMEFunction, 2, 1);
    MENode* op = function->children[0];
    MEReplaceNode(MENewUnary(code == kMECmdTotalDerivative ? kMEOptotal : kMEOppartial, MENewPromptAt(nullptr, 0)), op);
    MESetCaret(op->children[0], kSelNode);
}

// Adds a limit (or index) prompt to the nearest enclosing operator that takes one, while
// it has room for another.
void AddLimitSlot()
{
    for (MENode* a = MEE().current; a; a = a->parent) {
        const int32_t k = a->kind;
        const bool big = MEIsBigOperatorKind(k) || k == kMEExtended || k == kMESubstitution;
        if (big || k == kMELog || k == kMESqrt || k == kMEGrad) {
            const bool derivative = k == kMEOptotal || k == kMEOppartial;
            const int32_t most = (big && !derivative) ? 2 : 1;
            if (derivative || a->childCount <= most)
                MESetCaret(MEAppendChild(a, MENewPromptAt(nullptr, 0)), kSelNode);
            return;
        }
    }
}

void WrapInMatrix()
{
    if (!TemplateSelection())
        return;
    MENode* m = MEWrapCurrent(kMEMatrix, 1, 0);
    m->code = m->columns = 1;
    MESetCaret(m->children[0], kSelNode);
}

} // namespace

void MEInsertTemplateCommand(int32_t code)
{
    switch (code) {
    case kMEIf:
        if (TemplateSelection())
            MEWrapCurrent(kMEIf, 3, 0);
        break;
    case kMECmdNegate:
        if (TemplateSelection())
            MEWrapCurrent(kMEMinus, 1, 0);
        break;
    case kMECmdReciprocal: ToggleReciprocal(); break;
    case kMECmdSquare:
    case kMECmdCube: PowerWith(code == kMECmdSquare ? 2 : 3); break;
    case kMECmdExpPower: PowerOf(MENewString("e")); break;
    case kMECmdTwoPower:
    case kMECmdTenPower: PowerOf(NewDigitsNumber(code == kMECmdTwoPower ? 2 : 10)); break;
    case kMECmdCubeRoot:
    case kMECmdNthRoot:
    case kMECmdLog2: WrapInRootOrLog(code); break;
    case kMECmdTotalDerivative:
    case kMECmdPartialDerivative: ApplyDerivative(code); break;
    case kMECmdAddLimitSlot: AddLimitSlot(); break;
    case kMEMatrix: WrapInMatrix(); break;
    case kMECmdAddRow:
    case kMECmdAddColumn: AddMatrixLine(code == kMECmdAddRow); break;
    case kMECmdSuperscript:
    case kMECmdSubscript: AddScript(code == kMECmdSuperscript); break;
    case kMECmdEqual: MEInsertRelation(kMEEqual); break;
    case kMECmdLessThan: MEInsertRelation(kMELessthan); break;
    case kMECmdGreaterThan: MEInsertRelation(kMEGreaterthan); break;
    case kMECmdLeq: MEInsertRelation(kMELeq); break;
    case kMECmdGeq: MEInsertRelation(kMEGeq); break;
    case kMECmdNotEqual: MEInsertRelation(kMENotequal); break;
    case kMECmdAnd: MEInsertLogical(kMEWedge); break;
    case kMECmdOr: MEInsertLogical(kMEVee); break;
    default: return;
    }
    MEBeginLayout(MEE().root);
}

namespace {

bool IsMoveCommand(int32_t code) { return code >= kMECmdNextLeaf && code <= kMECmdEnd && code != kMECmdBackspace; }

bool RunMoveCommand(int32_t code)
{
    gSnapshotNeeded = true;
    MEAutoConvertNames();
    switch (code) {
    case kMECmdNextLeaf: MESelectNextLeaf(); break;
    case kMECmdMoveOut: case kMECmdMoveOut2: MEMoveOut(); break;
    case kMECmdMoveInto: case kMECmdMoveInto2: MEMoveInto(); break;
    case kMECmdMoveRight: case kMECmdMoveRight2: MEMoveRight(); break;
    case kMECmdMoveLeft: case kMECmdMoveLeft2: MEMoveLeft(); break;
    case kMECmdSelectWhole: MESelectWhole(); break;
    case kMECmdMoveIntoLast: MEMoveIntoLast(); break;
    case kMECmdPrevLeaf: MESelectPrevLeaf(); break;
    case kMECmdNextPrompt: MENextPrompt(); break;
    case kMECmdEnclosingId: MESelectEnclosingId(); break;
    case kMECmdHome: MEMoveHome(); break;
    case kMECmdEnd: MEMoveEnd(); break;
    case kMECmdExtendLeft: MEExtendLeft(); break;
    case kMECmdExtendRight: MEExtendRight(); break;
    default: return false;
    }
    return true;
}

// Backspaces in a row share one undo step.
bool RunBackspace()
{
    if (gPreviousCode != kMECmdBackspace) {
        MESaveSnapshot();
        gSnapshotNeeded = true;
    }
    MEBackspace();
    return true;
}

bool IsClipboardCommand(int32_t code) { return code >= kMECmdCut && code <= kMECmdClear; }

bool RunClipboardCommand(int32_t code)
{
    MESaveSnapshot();
    gSnapshotNeeded = true;
    switch (code) {
    case kMECmdCut: MECut(); break;
    case kMECmdCopy: MECopy(); break;
    case kMECmdPaste: MEPaste(); break;
    default: MEClear(); break;
    }
    return true;
}

bool IsStyleCommand(int32_t code)
{
    return (code >= kMECmdFirstStyle && code <= kMECmdLastStyle) || (code >= kMECmdFirstLayout && code <= kMECmdLastLayout)
        || code == kMECmdCycleVariant;
}

bool RunStyleCommand(int32_t code)
{
    Prepare();
    gSnapshotNeeded = true;
    if (code == kMECmdCycleVariant)
        MECycleVariant();
    else if (code <= kMECmdLastStyle)
        MEApplyAccentOrStyle(code);
    else
        MEApplyLayoutCommand(code);
    return true;
}

bool RunAlgebraCommand(MEAlgebraCommands& algebra, int32_t code)
{
    // One undo step per command; moves in a row share one.
    if (!(algebra.IsMove(code) && algebra.IsMove(gPreviousCode)))
        MESaveSnapshot();
    gSnapshotNeeded = true;
    MEAutoConvertNames();
    algebra.Run(code);
    return true;
}

// A typed quote closes the quoted text it is in, or quotes the selected name; false when
// it does neither.
bool TypeQuote()
{
    MEExpression& e = MEE();
    if (e.kind == kSelText && MEIsString(e.current) && e.current->quoted) {
        gSnapshotNeeded = true;
        MEAutoConvertNames();
        MESetCaret(e.current, kSelAfter);
        return true;
    }
    if (e.kind == kSelNode && MEIsUnquotedString(e.current)) {
        Prepare();
        // A name that became a function or a symbol is no text to quote any more.
        if (MEIsUnquotedString(e.current)) {
            e.current->quoted = 1;
            MEBeginLayout(e.current);
        }
        return true;
    }
    return false;
}

// Text typed into, before and after names and quoted text; false when the character
// goes elsewhere.
bool TypeIntoName(char32_t c)
{
    MEExpression& e = MEE();
    if (c == U' ' && gExpert) {
        OpenEdit();
        MESelectWhole();
        return true;
    }
    // A backslash in expert mode begins a backslash name: appended to the name before the
    // caret, or a new name of its own.
    if (c == U'\\' && gExpert && e.kind != kSelText) {
        Prepare();
        if (e.kind == kSelAfter && MEIsUnquotedString(e.current))
            MEAppendToString(c);
        else
            MEInsertLetterOrSymbol(static_cast<int32_t>(c));
        return true;
    }
    if (e.kind == kSelBefore && MEIsUnquotedString(e.current) && (c == U'"' || IsNameChar(c, 1))) {
        OpenEdit();
        MESetSelection(e.current, kSelText, 0, 0);
        MEInsertCharInString(c);
        return true;
    }
    if (e.kind == kSelAfter && MEIsUnquotedString(e.current) && (c == U'.' || IsNameChar(c, 3))) {
        OpenEdit();
        MEAppendToString(c);
        return true;
    }
    if (c == U'"' && TypeQuote())
        return true;
    if (e.kind == kSelText && MEIsString(e.current) && c != 0
        && (c == U'.' || IsNameChar(c, 3) || (e.current->quoted && c != U'"'))) {
        OpenEdit();
        MEInsertCharInString(c);
        return true;
    }
    return false;
}

// A space after a name may finish a logical keyword; anywhere else it does nothing.
bool TypeSpace()
{
    MEExpression& e = MEE();
    if (MECaretAfter(e.kind) && MEIsString(e.current)) {
        Prepare();
        return MEMatchLogicalKeyword(e.current);
    }
    return false;
}

bool TypeComma()
{
    if (!CommaItem(MEE().current))
        return false;
    // Found again after the names are converted, which may rebuild the tree around the
    // current node.
    Prepare();
    MENode* item = CommaItem(MEE().current);
    if (!item)
        return true;
    MESetCaret(item, kSelNode);
    MEInsertSibling(kMEComma);
    MEBeginLayout(MEE().root);
    return true;
}

// Numbers, names, templates, commas and operators: what the typed code puts into the tree.
bool InsertTyped(int32_t code, char32_t c)
{
    MEExpression& e = MEE();
    if (c != 0 && c == static_cast<char32_t>(MEDecimalSeparator())
        && (MEIsPrompt(e.current) || MEIsPlainNumber(e.current))) {
        Prepare();
        METypeDecimalPoint();
        return true;
    }
    if (code == kMEIf || (code >= kMECmdTotalDerivative && code <= kMECmdNotEqual)) {
        Prepare();
        MEInsertTemplateCommand(code);
        return true;
    }
    if ((c != 0 && (IsNameChar(c, 1) || c == U'"')) || MEIsSymbolCode(code)) {
        Prepare();
        MEInsertLetterOrSymbol(c != 0 ? static_cast<int32_t>(c) : code);
        return true;
    }
    if (code == kMEComma)
        return TypeComma();
    if (c >= U'0' && c <= U'9') {
        Prepare();
        METypeDigit(c);
        return true;
    }
    if (code == kMEString || (code >= kMEMatrix && code <= kMELastKind)) {
        Prepare();
        if (code == kMEId && MEConvertNameBeforeParenthesis())
            return true;
        MEInsertOperatorKind(code);
        return true;
    }
    return false;
}

} // namespace

bool MEDispatchCommand(int32_t code)
{
    gPreviousCode = gLastCode;
    gLastCode = code;
    if (IsMoveCommand(code))
        return RunMoveCommand(code);
    if (code == kMECmdBackspace)
        return RunBackspace();
    if (IsClipboardCommand(code))
        return RunClipboardCommand(code);
    if (MEIsMemoryLow()) {
        MEMemoryLowNotice();
        return false;
    }
    if (IsStyleCommand(code))
        return RunStyleCommand(code);
    MEAlgebraCommands& algebra = MEAlgebraCommands::Get();
    if (algebra.IsCommand(code))
        return RunAlgebraCommand(algebra, code);
    const char32_t c = MECommandChar(code);
    // No node pointer is kept across Prepare: converting a typed name into a function can
    // free the current node (a two-factor row is hoisted into its other factor), so every
    // step after it looks at what is current then.
    if (TypeIntoName(c))
        return true;
    if (c == U' ')
        return TypeSpace();
    return InsertTyped(code, c);
}
