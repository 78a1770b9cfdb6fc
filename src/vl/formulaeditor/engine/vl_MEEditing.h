// vl_MEEditing: the editing operations of the formula engine: caret moves, typing of
// numbers, names, operators and templates, deleting, the engine clipboard and the undo
// snapshot, and the command dispatcher.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct MENode;

// All operations work on the current expression (MEGetCurrentExpression), which must be
// set. Every command that changes the tree ends with a begin-layout (MEBeginLayout). None
// throws but for memory; refusals (low memory, a selection an operation does not apply to)
// leave the tree and the selection as they were. Main thread only.

// --- Command codes (MEDispatchCommand). A code below 4096 is a character; a character at
// or above 4096 travels as kMECharCodeBase plus its code (MECharCommand), so that it never
// reads as an operator kind or a command.
constexpr int32_t kMECharCodeBase = 0x200000;
constexpr int32_t MECharCommand(char32_t c) { return c < 4096 ? static_cast<int32_t>(c) : kMECharCodeBase + static_cast<int32_t>(c); }
// The character of a code, or 0 when the code is no character.
char32_t MECommandChar(int32_t code);

enum MECommand : int32_t {
    kMECmdNextLeaf = 5632, kMECmdMoveOut = 5633, kMECmdMoveInto = 5634, kMECmdMoveRight = 5635,
    kMECmdMoveLeft = 5636, kMECmdSelectWhole = 5637, kMECmdMoveIntoLast = 5638,
    kMECmdMoveLeft2 = 5639, kMECmdMoveRight2 = 5640, kMECmdBackspace = 5641,
    kMECmdMoveOut2 = 5642, kMECmdMoveInto2 = 5643, kMECmdExtendRight = 5644, kMECmdExtendLeft = 5645,
    kMECmdPrevLeaf = 5646, kMECmdNextPrompt = 5647, kMECmdEnclosingId = 5648, kMECmdHome = 5649,
    kMECmdEnd = 5650, kMECmdNewSwitchCase = 5651,
    kMECmdTotalDerivative = 6153, kMECmdPartialDerivative = 6154,
    kMECmdAddRow = 6304, kMECmdAddColumn = 6305, kMECmdSameSideScript = 6308,
    kMECmdSuperscript = 6309, kMECmdSubscript = 6310, kMECmdChemUpperLeft = 6311,
    kMECmdChemLowerLeft = 6312, kMECmdReciprocal = 6313, kMECmdSquare = 6314, kMECmdCube = 6315,
    kMECmdExpPower = 6316, kMECmdTwoPower = 6317, kMECmdTenPower = 6318, kMECmdCubeRoot = 6319,
    kMECmdNthRoot = 6320, kMECmdLog2 = 6321, kMECmdPartialX = 6322, kMECmdNegate = 6400,
    kMECmdEqual = 6401, kMECmdAddLimitSlot = 6402, kMECmdLessThan = 6405, kMECmdGreaterThan = 6406,
    kMECmdAnd = 6407, kMECmdOr = 6408, kMECmdLeq = 6410, kMECmdGeq = 6411, kMECmdNotEqual = 6412,
    kMECmdFirstStyle = 5376, kMECmdLastStyle = 5384, kMECmdFirstLayout = 5888, kMECmdLastLayout = 6143,
    kMECmdCycleVariant = 6404,
    kMECmdCut = 8704, kMECmdCopy = 8705, kMECmdPaste = 8706, kMECmdClear = 8707
};

// Applies one command code to the current expression: keeps the last two codes, takes
// undo snapshots, converts typed names and runs the operation. Answers whether the code
// was one the engine acts on (callers may ignore it).
bool MEDispatchCommand(int32_t code);
// The next typing command saves an undo snapshot first.
void MERequestSnapshot();
// Forgets the last two command codes (a Backspace after this starts a new undo step).
void MEForgetLastCommands();
// Expert mode: backslash names, the expert space and the second key table.
bool MEIsExpertMode();
void MESetExpertMode(bool expert);
// Whether a one-slot wrap selects the new node (off by default).
void MESetSelectsWrappedNodes(bool selects);

// --- Caret moves.
void MEMoveLeft();
void MEMoveRight();
void MEMoveOut();
void MEMoveInto();
void MEMoveIntoLast();
void MESelectWhole();
void MESelectNextLeaf();
void MESelectPrevLeaf();
void MENextPrompt();
void MESelectEnclosingId();
void MEMoveHome();
void MEMoveEnd();
bool MEIsAtDenominatorEnd();
bool MEIsAtExponentEnd();

// --- Numbers.
void MEInsertDigit(char32_t c);
void METypeDigit(char32_t c);
void METypeDecimalPoint();
void MESplitNumberAtCaret();

// --- Names, operators and templates.
MENode* MEWrapCurrent(int32_t kind, int32_t n, int32_t slot);
void MEInsertSibling(int32_t kind);
void MEInsertSiblingBefore(int32_t kind);
void MEInsertLetterOrSymbol(int32_t c);
void MEInsertOperatorKind(int32_t kind);
void MEInsertRelation(int32_t kind);
void MEInsertLogical(int32_t kind);
void MEAppendToString(char32_t c);
void MEInsertCharInString(char32_t c);
void MESplitStringAtCaret();
void MEAutoConvertNames();
// On "(" after a name: the name and parentheses become that function (or if, switch, or a
// registered function). Answers whether it converted.
bool MEConvertNameBeforeParenthesis();
bool MEMatchLogicalKeyword(MENode* node);
// Backslash names (expert mode): node is a string whose text begins with a backslash; the
// rest is looked up, in order, in the macro list (a copy of the macro's tree replaces the
// string, its first prompt selected), the symbol names (the string becomes that symbol)
// and the operator table's names (the string gives way to a prompt and that kind is
// inserted as if typed). A name nothing knows leaves the string selected. Answers whether
// the name was known.
bool MECompleteBackslashName(MENode* node);
// Puts a copy of tree at the front of the macro list under name (without the backslash),
// ahead of an older macro of that name. The list is process-wide, shared by all formulas,
// and holds at most kMEMaxMacros macros (the oldest goes first).
void MEAddMacro(std::string_view name, const MENode* tree);
constexpr size_t kMEMaxMacros = 256;
// Forgets every macro.
void MEClearMacros();
// The function kind whose client display name equals the string's text, or 0: sin to
// asech, sgn, log, ln, exp, arg, imag and real.
int32_t MEMatchFunctionName(const MENode* node);
void MEInsertTemplateCommand(int32_t code);
// Wraps the selection (a run of children gathered first) in the function of that shown name:
// a built-in one-operand function, "if" (three operands), "switch" (four, the second a
// group holding a prompt) or a registered function (FindFunction, form 1). The selection
// goes into the argument's group, into its placeholder when it holds one. Answers the call;
// null, with nothing changed, for a name nothing knows.
MENode* MEApplyFunctionName(std::string_view name);

// --- Presentation. Accents and faces of char and dummy leaves (5376-5384: the codes step or
// toggle the accent groups; 5381 and 5384 act on every leaf of the subtree or of each
// selected cell; 5378 on another node puts an overline over it), the layout settings of
// the selected node (5888-6143: nudges by one or six points, the four spaces, column and
// row alignment, alignment marks, equal widths and heights, plain, bold and italic leaves,
// forced breaks, the exponent's two rise parameters within 0..100) and the display variant
// of its kind (6404: bracket shapes, times and cdot, over, slash and division sign).
// Codes that do not apply to the selection change nothing.
void MEApplyAccentOrStyle(int32_t code);
void MEApplyLayoutCommand(int32_t code);
void MECycleVariant();

// --- Deleting.
void MEBackspace();
void MEClear();
void MEDeleteNode();
void MEUnwrapOperator();
void MEDeleteCells();
void MENormalizeTensor(MENode* node);

// --- Clipboard and undo. The clipboard is process-wide: a tree (owned) or an operator kind.
void MECopy();
void MECut();
void MEPaste();
const MENode* MEGetClipboardTree();
// Takes ownership of a tree (null empties the clipboard).
void MESetClipboardTree(MENode* tree);
void MESaveSnapshot();
// Undo: installs the snapshot and keeps the present state as the new one, so a second undo
// returns to the state before the first. Nothing without a snapshot.
void MERestoreSnapshot();
// Frees the snapshot and forgets the last two command codes.
void MEFreeSnapshot();
bool MEHasSnapshot();
