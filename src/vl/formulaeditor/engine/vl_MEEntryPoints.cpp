// vl_MEEntryPoints: the engine's entry points and the key tables.
#include "vl_MEEntryPoints.h"

#include "vl_MEClientCallbacks.h"
#include "vl_MEEditSupport.h"
#include "vl_MEEditing.h"
#include "vl_MEFormulaText.h"
#include "vl_MEHitTest.h"
#include "vl_MELayout.h"
#include "vl_MEMemory.h"
#include "vl_MENumberText.h"
#include "vl_MEPrimitives.h"

#include "qel_Exceptions.h"
#include "qel_UClock.h"
#include "qel_UUtf8.h"

namespace {

// Turns key presses and typed text into engine commands, and opens, closes, copies and draws
// expressions. A key goes to MEMapKey, which weighs the modifiers, the current selection and the
// key tables to find a command code; MEHandleKey dispatches that code, and METypeText sends a text
// down the same path one character at a time. Typing and drawing work on the current expression,
// so MEOpenExpression or MESetCurrentExpression has to come first. The expert flag is the one
// variable kept here; the clipboard and the undo snapshot are reached through the editing
// functions.
struct MEKeyEntry {
    char32_t key;
    int32_t mask; // -1 any
    int32_t code;
};

// Characters above 127 are the Unicode characters of the keys (pi, section sign, florin,
// en dash, square root, infinity, ellipsis, division, less-or-equal, greater-or-equal,
// plus-minus).
constexpr MEKeyEntry kKeyTable1[] = {
    {0x1C, 0, 5636}, {0x1D, 0, 5635}, {0x1E, 0, 5633}, {0x1F, 0, 5634}, {0x1C, 2, 5645},
    {0x1D, 2, 5644}, {0x1E, 2, 5642}, {0x1F, 2, 5643}, {0x1C, 1, 8451}, {0x1D, 1, 8448},
    {0x1E, 1, 8454}, {0x1F, 1, 8455}, {0x1C, 9, 8452}, {0x1D, 9, 8449}, {0x1E, 9, 8454},
    {0x1F, 9, 8455}, {0x1C, 3, 8453}, {0x1D, 3, 8450}, {0x7F, -1, 5641}, {0x2C, -1, 4111},
    {0x3C, -1, 6405}, {0x3E, -1, 6406}, {0x3C0, -1, 4882}, {0xA7, 2, 4884}, {0x192, 8, 4870},
    {0x1, 16, 4105}, {0x2B, -1, 4109}, {0x2A, -1, 4107}, {0x5E, -1, 4221}, {0x21, -1, 4149},
    {0x7C, -1, 4214}, {0x28, -1, 4213}, {0x29, -1, 5648}, {0x5B, -1, 4213}, {0x2F, -1, 4220},
    {0x3D, -1, 6401}, {0x2D, -1, 4154}, {0x2013, -1, 6400}, {0x221A, -1, 4181}, {0x12, 16, 4181},
    {0x7E, -1, 4191}, {0x26, -1, 6407}, {0xF, 16, 6408}, {0x9, 0, 5632}, {0x9, 2, 5646},
    {0x9, 8, 5647},
};
// The first matching entry wins, so order matters. The left arrow (0x1C) with mask 10 stands
// before its mask 8 entry because mask 8 also accepts Option with Shift: 10 without the Shift bit
// is 8.
constexpr MEKeyEntry kKeyTable2[] = {
    {0x79, 16, 8192}, {0x79, 24, 8193}, {0x64, 24, 8197}, {0x64, 16, 8196}, {0x5B, 1, 8212},
    {0x5B, 9, 8213}, {0x5D, 1, 8210}, {0x5D, 9, 8211}, {0x66, 16, 8204}, {0x66, 24, 8205},
    {0x6F, 16, 8216}, {0x6F, 24, 8217}, {0x6C, 16, 8206}, {0x77, 16, 8194}, {0x77, 24, 8195},
    {0x6D, 1, 8215}, {0x74, 24, 8207}, {0x6A, 16, 8209}, {0x6B, 16, 8199}, {0x6B, 24, 8200},
    {0x5C, 16, 8203}, {0x31, 16, 5384}, {0x32, 16, 8708}, {0x33, 16, 8709}, {0x69, 16, 8198},
    {0x3D, 16, 8208}, {0x72, 16, 8218}, {0x28, 16, 8220}, {0x45, 24, 8223}, {0x42, 24, 8222},
    {0x56, 24, 8224}, {0x54, 24, 8225}, {0x53, 9, 8226}, {0x52, 9, 8228}, {0x43, 9, 8227},
    {0x53, 25, 8230}, {0x52, 25, 8229}, {0x50, 16, 8202}, {0x70, 16, 8201}, {0x1C, 11, 8456},
    {0x1D, 11, 8457}, {0x1C, 10, 5894}, {0x1D, 10, 5895}, {0x1E, 10, 5892}, {0x1F, 10, 5893},
    {0x1C, 8, 5890}, {0x1D, 8, 5891}, {0x1E, 8, 5888}, {0x1F, 8, 5889}, {0x62, 17, 5956},
    {0x74, 17, 5955}, {0x67, 17, 5957}, {0x72, 17, 5953}, {0x77, 17, 5952}, {0x65, 17, 5954},
    {0x66, 17, 5958}, {0x42, 17, 6017}, {0x49, 17, 6018}, {0x50, 17, 6016}, {0x61, 17, 5960},
    {0x73, 17, 5962}, {0x6E, 17, 5965}, {0x4E, 17, 5968}, {0x38, 1, 5898}, {0x35, 1, 5899},
    {0x34, 1, 5900}, {0x36, 1, 5901}, {0x37, 1, 5906}, {0x38, 9, 5902}, {0x35, 9, 5903},
    {0x34, 9, 5904}, {0x36, 9, 5905}, {0x33, 11, 6020}, {0x33, 9, 6021}, {0x33, 1, 6019},
    {0x61, 8, 4864}, {0x62, 8, 4865}, {0x63, 8, 4866}, {0x64, 8, 4867}, {0x44, 8, 4868},
    {0x45, 17, 4869}, {0x46, 8, 4872}, {0x46, 24, 4871}, {0x67, 8, 4873}, {0x47, 8, 4874},
    {0x68, 8, 4875}, {0x49, 24, 4876}, {0x6B, 8, 4877}, {0x6C, 8, 4878}, {0x4C, 8, 4879},
    {0x4D, 8, 4880}, {0x4E, 24, 4881}, {0x50, 8, 4883}, {0x51, 8, 4886}, {0x51, 24, 4885},
    {0x72, 8, 4887}, {0x73, 8, 4888}, {0x53, 8, 4890}, {0x43, 8, 4889}, {0x74, 8, 4891},
    {0x75, 24, 4892}, {0x55, 8, 4893}, {0x77, 8, 4894}, {0x57, 8, 4896}, {0x78, 8, 4897},
    {0x58, 8, 4898}, {0x79, 8, 4899}, {0x59, 8, 4900}, {0x7A, 8, 4901}, {0x221E, -1, 4902},
    {0x50, 24, 4903}, {0x2026, -1, 4904}, {0x41, 8, 4905}, {0x69, 25, 4906}, {0x72, 25, 4907},
    {0x57, 24, 4908}, {0x4F, 8, 4909}, {0x44, 24, 4911}, {0x5E, 8, 5380}, {0x56, 8, 5381},
    {0x7E, 8, 5382}, {0x5F, 8, 5383}, {0x7E, 0, 5377}, {0x5F, 0, 5378}, {0x60, 0, 5379},
    {0x68, 9, 6311}, {0x6C, 9, 6312}, {0x6E, 16, 6402}, {0x3B, 16, 6402}, {0x74, 16, 6153},
    {0x74, 9, 6153}, {0x70, 9, 6154}, {0x2C, 8, 6305}, {0x2C, 24, 6304}, {0x2C, 1, 6304},
    {0x68, 1, 6309}, {0x6C, 1, 6310}, {0x20, 16, 6404}, {0x2C, 16, 6308}, {0x61, 16, 4105},
    {0xB1, -1, 4152}, {0x7B, 8, 4209}, {0x7D, 8, 4210}, {0x7C, 8, 4148}, {0x3E, 24, 4116},
    {0x5B, 8, 4104}, {0x28, 8, 4108}, {0x31, 8, 4205}, {0x36, 8, 4182}, {0x36, 24, 4185},
    {0x37, 8, 4183}, {0x37, 10, 4184}, {0x38, 8, 4229}, {0x38, 10, 4230}, {0x2D, 26, 4117},
    {0x2E, 8, 4147}, {0xF7, -1, 4232}, {0x2264, -1, 4123}, {0x2265, -1, 4125}, {0x3C, 8, 4123},
    {0x3E, 8, 4125}, {0x34, 8, 4203}, {0x34, 10, 4204}, {0x3A, 0, 4115}, {0x3D, 8, 4189},
    {0x3B, 0, 4106}, {0x2C, 0, 4111}, {0x27, 0, 4100}, {0x7B, 0, 4225},
};

// Kept in step with the engine's expert mode by MESetExpertKeys; assigning it directly would
// switch the second table without the mode.
bool gExpertKeys = false;

// Drops modifier bits outside the four known ones (1, 2, 8 and 16), since the tables compare masks
// for equality and a stray bit would defeat the match. Modifiers 38 (32 + 4 + 2) become 2, plain
// Shift.
int32_t MaskOf(int32_t modifiers)
{
    return modifiers & (kMEModCommand | kMEModShift | kMEModOption | kMEModControl);
}

} // namespace

// The results are discarded: the calls are made so that the pools exist before the first
// expression needs them.
void MEInitEngine()
{
    MEExpressionPool();
    MENumberPool();
    for (int32_t pointers = 1; pointers <= 3; ++pointers)
        MEChildArrayPool(pointers);
}

MEExpression* MEOpenExpression(int32_t clientValue1, int32_t clientValue2, int16_t top, int16_t left,
    int16_t bottom, int16_t right)
{
    MEExpression* expr = MENewExpression();
    // MELayoutExpression takes no argument, so the new record has to be current before it runs.
    // The expression that was current until now is not freed and stays with its owner.
    MESetCurrentExpression(expr);
    MELayoutExpression();
    expr->clientValue1 = clientValue1;
    expr->clientValue2 = clientValue2;
    expr->viewTop = top;
    expr->viewLeft = left;
    expr->viewBottom = bottom;
    expr->viewRight = right;
    MESetPromptsShowCaret(true);
    return expr;
}

// Null is accepted. Closing an expression that is not current leaves the snapshot and the current
// expression alone.
void MECloseExpression(MEExpression* expr)
{
    // The undo copy is the edited expression's: it goes when that expression closes.
    if (expr != nullptr && expr == MEGetCurrentExpression())
        MEFreeSnapshot();
    // Has to follow the comparison above, because freeing the current expression also sets the
    // current pointer to null.
    MEFreeExpression(expr);
}

MEExpression* MEDuplicateExpression(const MEExpression* expr)
{
    MEExpression* copy = MENewExpression();
    // MENewExpression made a prompt as the root. It is freed here, and the next line redirects all
    // four pointers that referred to it, so none is left dangling.
    MEFreeTree(copy->root);
    copy->root = copy->current = copy->layoutStart = copy->layoutRoot = MECopyTree(expr->root);
    // A root has no slot in a parent; -1 marks that, as it does for the prompt of a new
    // expression.
    copy->root->indexInParent = -1;
    copy->sizes = expr->sizes;
    copy->wrapWidth = expr->wrapWidth;
    return copy;
}

void MEDrawExpression() { MEDrawTree(MEGetCurrentExpression()->root); }

void MERedrawExpression()
{
    MEExpression* e = MEGetCurrentExpression();
    if (!e)
        return;
    MEPlatform& port = MEPlatform::Get();
    port.PushClip(e->viewTop, e->viewLeft, e->viewBottom, e->viewRight);
    port.EraseRect(e->viewTop, e->viewLeft, e->viewBottom, e->viewRight);
    // Erasing also wiped the caret line. With the flag left at 1, the next toggle would draw the
    // caret and yet record it as hidden.
    e->caretVisible = 0;
    // Without a valid layout the view is just erased; positions from before the last edit are not
    // used for drawing.
    if (e->laidOut) {
        MEDrawExpression();
        if (MEHasHighlight())
            MEDrawSelection();
    }
    port.PopClip();
}

void METoggleCaret()
{
    MEExpression* e = MEGetCurrentExpression();
    if (!e || !e->active || !e->laidOut)
        return;
    // An empty range in a string or number counts as a caret, while a range with start below end
    // does not. A selected prompt counts as long as prompts show the caret.
    const bool caret = e->kind == kSelAfter || e->kind == kSelBefore || e->kind == kSelAfterFactor
        || ((e->kind == kSelText || e->kind == kSelDigits) && e->start == e->end)
        || (e->kind == kSelNode && MEIsPrompt(e->current) && MEPromptsShowCaret());
    MEFixed x = 0, bottom = 0, top = 0;
    // Leaves before the flag is flipped, so caretVisible changes only when a line is really drawn.
    if (!caret || !MEGetCaretPosition(x, bottom, top))
        return;
    MEPlatform& port = MEPlatform::Get();
    port.PenSize(1, 1);
    // Mode 10 is the exclusive-or mode: drawing the same line a second time restores the pixels
    // beneath it, so showing and hiding the caret share this code.
    const int32_t previous = port.SetPenMode(10);
    const MERGB colour = port.SetForeColor(MERGB{});
    const MEPoint from = MEMapPointToLine(MEPoint{x, top});
    const MEPoint to = MEMapPointToLine(MEPoint{x, bottom});
    // The mapped points are fixed-point with 16 fraction bits. The shift drops the fraction (3.5
    // is stored as 229376 and gives 3) before the whole-unit drawing origin is added.
    port.MoveTo((from.x >> 16) + MEDrawingOriginH(), (from.y >> 16) + MEDrawingOriginV());
    port.LineTo((to.x >> 16) + MEDrawingOriginH(), (to.y >> 16) + MEDrawingOriginV());
    port.SetForeColor(colour);
    // If the port was already in mode 10, mode 8 is set instead, so that exclusive-or does not
    // carry over into later drawing.
    port.SetPenMode(previous == 10 ? 8 : previous);
    e->caretVisible = e->caretVisible ? 0 : 1;
}

void MEBlinkCaret(MEExpression* expr)
{
    if (!expr || expr != MEGetCurrentExpression())
        return;
    const uint32_t now = static_cast<uint32_t>(qel_UClock::GetTicks());
    // Exactly 30 ticks is not enough; the caret toggles from 31 on.
    if (now - expr->lastBlinkTick <= kMECaretTicks)
        return;
    MESetCurrentExpression(expr);
    // Recorded before the toggle, so the waiting time restarts even when METoggleCaret finds no
    // caret to draw.
    expr->lastBlinkTick = now;
    METoggleCaret();
}

bool MEIsExpertKeys() { return gExpertKeys; }

void MESetExpertKeys(bool on)
{
    gExpertKeys = on;
    MESetExpertMode(on);
}

// Tries the cases from most to least specific: Backspace and Escape under any modifiers, plain
// text characters, characters that depend on the selection, the expert table, then the basic
// table. It is not a pure lookup, since the toggle combination changes the expert state.
int32_t MEMapKey(char32_t character, int32_t modifiers)
{
    const int32_t m = MaskOf(modifiers);
    if (character == kMEKeyBackspace)
        return kMECmdBackspace;
    if (character == kMEKeyEscape)
        return kMECmdClear;
    const MEExpression* e = MEGetCurrentExpression();
    // The expert combination flips the expert keys; the letter is not typed.
    const bool toggle = m == (kMEModCommand | kMEModShift | kMEModOption) && character == kMEExpertToggleKey;
    // Needs exactly Command, Shift and Option (mask 11) with a capital M; adding Control gives 27
    // and does not toggle.
    if (toggle)
        MESetExpertKeys(!gExpertKeys);
    // A character typed with Command is a command key (command-m, command-[), never text:
    // the key tables' Command entries are reachable only so.
    if (!(m & (kMEModControl | kMEModCommand)) && !toggle) {
        if (MEClientCallbacks::Get().IsCharOfKind(character, 3) || character == U'.' || character == U'\\' || character == U'"'
            || character == U' ' || character == static_cast<char32_t>(MEDecimalSeparator()) || character == U'_')
            return MECharCommand(character);
    }
    // With no current expression the selection cases are skipped, but the tables still apply.
    if (e) {
        const MENode* cur = e->current;
        const bool inText = e->kind == kSelText && MEIsString(cur);
        if (inText || (e->kind == kSelAfter && MEIsUnquotedString(cur))) {
            if (character == U'.' || (character >= U'0' && character <= U'9'))
                return MECharCommand(character);
        }
        // Has to come before the tables: inside quotes, characters such as + and ( are text, not
        // operators. The arrows (28 to 31) and Delete (127) are left out, so they still reach
        // their commands.
        if (!toggle && inText && cur->quoted && character >= 32 && character != 127 && character != U'"' && !(m & 0x10))
            return MECharCommand(character);
    }
    if (gExpertKeys) {
        for (const MEKeyEntry& entry : kKeyTable2) {
            if (entry.key != character)
                continue;
            // An entry with the Shift bit needs an exact match; one without it ignores Shift, as
            // many characters need Shift just to be typed. For < with Option and Shift, m is 10,
            // which without Shift is 8 and matches the entry {0x3C, 8, 4123}.
            if (entry.mask == -1 || ((entry.mask & kMEModShift) ? entry.mask == m : entry.mask == (m & ~kMEModShift)))
                return entry.code;
        }
    }
    for (const MEKeyEntry& entry : kKeyTable1) {
        // The table key passes through the client first, so punctuation follows the client's
        // separators. Shift is significant here, unlike above: Tab gives 5632 with mask 0 and 5646
        // with mask 2.
        if (character == MEClientCallbacks::Get().GetSeparatorChar(entry.key) && (entry.mask == -1 || entry.mask == m))
            return entry.code;
    }
    return 0;
}

// The answer says that the key was mapped, not that the command changed anything, since the
// dispatcher's own answer is dropped.
int32_t MEHandleKey(char32_t character, int32_t modifiers)
{
    const int32_t code = MEMapKey(character, modifiers);
    if (code != 0) {
        MESetPromptsShowCaret(true);
        MEDispatchCommand(code);
    }
    return code;
}

int32_t METypeText(std::string_view text)
{
    int32_t rejected = 0;
    // The loop has no increment of its own: DecodeNext moves pos past the bytes it read.
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = qel_UUtf8::DecodeNext(text, pos);
        // Handled apart from the key mapping, so it never adds to the rejected count.
        if (c == 11)
            MEDispatchCommand(kMECmdMoveRight);
        else if (MEHandleKey(c, 0) == 0)
            ++rejected;
    }
    // Done once after the loop because names grow letter by letter: registering after each key
    // would enter "a" on the way to "ab". The root is read without a check, so a current
    // expression must exist.
    MERegisterNames(MEGetCurrentExpression()->root);
    return rejected;
}

int32_t METypeTextClassic(std::string_view text)
{
    MEClientCallbacks& client = MEClientCallbacks::Get();
    const bool previous = client.SetClassicPunctuation(true);
    // The destructor puts the earlier setting back after METypeText has finished, also when it
    // throws. Restoring the saved value rather than false keeps the setting on for a caller that
    // had already enabled it.
    struct Restore {
        MEClientCallbacks& client;
        bool previous;
        ~Restore() { client.SetClassicPunctuation(previous); }
    } restore{client, previous};
    return METypeText(text);
}

void MERegisterNames(const MENode* root)
{
    // Post-order: first leaf, then each next node after its subtree.
    const MENode* n = MEFirstLeaf(const_cast<MENode*>(root));
    for (;;) {
        if (MEIsUnquotedString(n))
            MEClientCallbacks::Get().FindOrAddName(n->text);
        // Tested before the parent is read: the root of a whole tree has none, and for a subtree
        // the walk must not climb out of it.
        if (n == root)
            return;
        const MENode* parent = n->parent;
        // Goes to the first leaf of the next sibling, or up to the parent after the last child. A
        // node with children a and b is visited as a, b, node.
        n = n->indexInParent + 1 < parent->childCount ? MEFirstLeaf(parent->children[n->indexInParent + 1]) : parent;
    }
}

// Changes text alone and begins no layout, so the caller has to do that. oldName must not be a
// view of a node's own text, which would change during the walk.
void MERenameNames(MENode* root, std::string_view oldName, std::string_view newName)
{
    for (MENode* n = root; n; n = MEPreorderNextWithin(n, root))
        if (MEIsUnquotedString(n) && n->text == oldName)
            n->text = std::string(newName);
}

void MESetClipboardText(std::string_view text)
{
    MENode* tree = nullptr;
    // Other exceptions pass through, and the clipboard then keeps its former tree because the call
    // that replaces it is not reached.
    try {
        tree = ReadFormulaText(text);
    } catch (const qel_XFormatError&) {
        // Clipboard text beyond the nesting limits pastes nothing, as malformed text does.
        tree = nullptr;
    }
    MESetClipboardTree(tree);
}

std::string MEGetClipboardText()
{
    if (const MENode* clip = MEGetClipboardTree())
        return WriteFormulaText(clip);
    const MEExpression* e = MEGetCurrentExpression();
    // Writes the whole current node, even when just some of its characters, digits or children are
    // selected.
    return e ? WriteFormulaText(e->current) : std::string();
}

void MEClearEngineBuffers()
{
    MESetClipboardTree(nullptr);
    MEFreeSnapshot();
}

// A selected prompt is an empty slot and does not count. Plain carets fall to the default case,
// and a text or digit range must hold at least one character.
bool MEHasCopyableSelection()
{
    const MEExpression* e = MEGetCurrentExpression();
    if (!e || MEIsPrompt(e->current))
        return false;
    switch (e->kind) {
    case kSelNode:
    case kSelRange:
    case kSelOperator:
    case kSelCells:
        return true;
    case kSelText:
    case kSelDigits:
        return e->start < e->end;
    default:
        return false;
    }
}

bool MECanUndo() { return MEGetCurrentExpression() && MEHasSnapshot(); }

// A null node answers false, since the loop body never runs.
bool MESubtreeHasChar(const MENode* node, int32_t code)
{
    for (const MENode* n = node; n; n = MEPreorderNextWithin(n, node))
        if (n->kind == kMEChar && n->code == code)
            return true;
    return false;
}
