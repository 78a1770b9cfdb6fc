/*
 * Edits one formula by driving a math engine whose current expression, port, undo state and
 * drawing origin are global. Methods that edit or measure open an StEngine scope, call the engine,
 * close the scope and only then notify, so a receiver can enter the engine itself. Edits end in
 * Changed, which marks the formula as waiting to be accepted; Return, Enter, deactivation or a
 * drop accepts it. Hit tests and drawing lay the expression out first if needed. Mouse input runs
 * from Click through DragTo to Release, with mDrag carrying the state between them.
 */
#include "vl_CFormulaEditView.h"

#include "vl_CFormula.h"
#include "vl_CFormulaEditWindow.h"
#include "vl_MEAlgebra.h"
#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEHitTest.h"
#include "vl_MELayout.h"
#include "vl_MENode.h"
#include "vl_MEOperatorTable.h"
#include "vl_MEPrimitives.h"
#include "vl_UFormulaClipboard.h"
#include "vl_UFormulaDrawing.h"
#include "vl_UFunctionQueries.h"

#include "qel_UStringLists.h"
#include "qel_CTextResource.h"
#include "qel_UMFSClipboard.h"
#include "qel_UServices.h"

#include <algorithm>
#include <cmath>

namespace {

// Where layout (0, 0) is drawn in the view: inside the frame, with a little air.
constexpr MERGB kHintColour{160 * 257, 160 * 257, 164 * 257};
constexpr int32_t kHintTextSize = 12;
// A hint shows only when the formula leaves more than this much of the width free.
constexpr int32_t kHintRoom = 16;


} // namespace

// The formula's expression current, its namespace the engine's, and a port installed, for
// the scope's lifetime; the port is the view's measuring port unless one is given.
class vl_CFormulaEditView::StEngine {
public:
    StEngine(vl_CFormulaEditView& view, MEPlatform* port = nullptr)
        : mContext(*view.mFormula), mPort(port != nullptr ? port : view.mMeasuringPort.get())
    {
        // The flag belongs to the engine, not to the scope, and the destructor clears it instead
        // of restoring it. An inner scope would therefore switch it off for the outer one, so a
        // method closes its scope before it calls another that opens one.
        MESetParensMoveCurrent(true);
    }
    ~StEngine() { MESetParensMoveCurrent(false); }
    StEngine(const StEngine&) = delete;
    StEngine& operator=(const StEngine&) = delete;

private:
    // Members are destroyed in reverse order: the port is taken out first, then the formula's
    // context.
    vl_StFormulaContext mContext;
    qel_StInstalled<MEPlatform> mPort;
};

vl_CFormulaEditView::vl_CFormulaEditView(const vl_CFormula& formula)
    : mFormula(std::make_unique<vl_CFormula>(formula)), mMeasuringPort(MEPortFactory::Get().MakePort(nullptr))
{
    mFormula->SetTrackDependencies(false);
    vl_UFormulaDrawing::SetSizesForText(mFormula->GetExpression(), mTextSize);
    const StEngine engine(*this);
    // The engine keeps one undo state for all expressions: a new view starts without one.
    MEFreeSnapshot();
}

vl_CFormulaEditView::~vl_CFormulaEditView()
{
    // The engine's one undo state belongs to this view's formula: it goes with it.
    const StEngine engine(*this);
    MEFreeSnapshot();
}

void vl_CFormulaEditView::SetFormula(const vl_CFormula& formula)
{
    if (formula.IsEmpty())
        mFormula->MakeEmpty();
    else
        mFormula->CopyExpression(formula);
    // The expression's content has just been replaced, so the text sizes are set again, and
    // SetFrame below renews its view rectangle and break width. No notice is sent and mChanged
    // stays as it was.
    vl_UFormulaDrawing::SetSizesForText(mFormula->GetExpression(), mTextSize);
    SetFrame(mWidth, mHeight);
}

MEPoint vl_CFormulaEditView::ToLayoutPoint(int32_t x, int32_t y) const
{
    // Pixels become fixed-point layout units measured from the inset corner: x 12 with an inset of
    // 2 gives 10 units. Points left of or above the inset come out negative, which is allowed.
    return MEPoint{static_cast<MEFixed>(x - mInsetX) * kMEFixedOne, static_cast<MEFixed>(y - mInsetY) * kMEFixedOne};
}

void vl_CFormulaEditView::SetInsets(int32_t horizontal, int32_t vertical)
{
    mInsetX = std::max(0, horizontal);
    mInsetY = std::max(0, vertical);
    // The break width depends on the horizontal inset, so the frame is worked out again.
    SetFrame(mWidth, mHeight);
}

void vl_CFormulaEditView::SetTextSize(int32_t size)
{
    // Clamped before the comparison, so asking for 0 when the size is already 1 does nothing and
    // sends no notice.
    size = std::clamp(size, 1, kMEMaxTextSize);
    if (size == mTextSize)
        return;
    mTextSize = size;
    vl_UFormulaDrawing::SetSizesForText(mFormula->GetExpression(), mTextSize);
    // Every box of the formula measures again at the new size.
    mFormula->GetExpression()->laidOut = 0;
    SetFrame(mWidth, mHeight);
    Notify(kChangedCode);
}

void vl_CFormulaEditView::GetFormula(vl_CFormula& formula)
{
    {
        const StEngine engine(*this);
        // Names still being typed are converted in the view's own formula first, so the copy
        // handed out is complete.
        MEAutoConvertNames();
    }
    // Callers in this class pass mFormula itself to commit in place; copying an expression onto
    // itself is skipped.
    if (&formula != mFormula.get())
        formula.CopyExpression(*mFormula);
}

// Unlike GetFormula, this reads the formula as it stands and does not convert a name still being
// typed.
qel_CString vl_CFormulaEditView::GetFormulaText() const { return mFormula->GetText(); }

void vl_CFormulaEditView::SetFrame(int32_t width, int32_t height)
{
    mWidth = std::max(0, width);
    mHeight = std::max(0, height);
    MEExpression* e = mFormula->GetExpression();
    // The view rectangle leaves one pixel on each side for the border that Draw paints: a width of
    // 200 gives 1 to 199. The clamps keep the edges within 16 bits and at least 1, even for a
    // width of 0.
    e->viewTop = 1;
    e->viewLeft = 1;
    e->viewBottom = static_cast<int16_t>(std::clamp(mHeight - 1, 1, 32767));
    e->viewRight = static_cast<int16_t>(std::clamp(mWidth - 1, 1, 32767));
    // Lines break at the width of the content; a view not yet placed does not break.
    const int32_t lineWidth = mWidth - 2 * mInsetX;
    // A width of 200 with insets of 2 breaks lines at 196. At 20 or less, as with a width of 24,
    // the limit becomes 10000, in practice no break.
    e->wrapWidth = lineWidth > 20 ? lineWidth * kMEFixedOne : 10000 * kMEFixedOne;
    const StEngine engine(*this);
    MEBeginLayout(e->root);
}

void vl_CFormulaEditView::SetActive(bool active)
{
    // A repeated call does nothing, so receivers get one deactivation notice for each time the
    // view was active.
    if (active == mActive)
        return;
    mActive = active;
    mFormula->GetExpression()->active = active ? 1 : 0;
    if (active) {
        const StEngine engine(*this);
        MESetPromptsShowCaret(true);
        return;
    }
    // A pending change is accepted before the view reports that it is inactive, so receivers have
    // the final formula by then. The flag is cleared first, so a receiver that calls back does not
    // cause a second accept.
    if (mChanged) {
        GetFormula(*mFormula);
        mChanged = false;
        Notify(kAcceptCode);
    }
    Notify(kDeactivatedCode);
}

void vl_CFormulaEditView::Changed()
{
    mFormula->SetChanged();
    mChanged = true;
    // A new edit makes the one undo state a step back again, which ends the chance to redo.
    mUndone = false;
    Notify(kChangedCode);
}

// Opens no scope of its own: MELayoutExpression works on the current expression and port, so the
// caller must hold an StEngine.
void vl_CFormulaEditView::LayOut()
{
    if (!mFormula->GetExpression()->laidOut)
        MELayoutExpression();
}

void vl_CFormulaEditView::CommitInput()
{
    {
        const StEngine engine(*this);
        MEAutoConvertNames();
    }
    Changed();
}

bool vl_CFormulaEditView::TypeCharacter(char32_t character, int32_t modifiers)
{
    int32_t code = 0;
    {
        const StEngine engine(*this);
        code = MEHandleKey(character, modifiers);
    }
    // A code of 0 means the engine did not take the character; the formula is then not marked as
    // changed and no notice goes out.
    if (code != 0)
        Changed();
    return code != 0;
}

void vl_CFormulaEditView::DoEngineCommand(int32_t code)
{
    {
        const StEngine engine(*this);
        MESetPromptsShowCaret(true);
        MEDispatchCommand(code);
    }
    Changed();
}

bool vl_CFormulaEditView::DoAlgebraCommand(int32_t code, qel_CString& message)
{
    message.clear();
    // A code that is not an algebra command counts as success with an empty message and leaves the
    // formula alone.
    if (!MEIsAlgebraCode(code))
        return true;
    {
        const StEngine engine(*this);
        MEAutoConvertNames();
        MESetPromptsShowCaret(true);
        MEDispatchCommand(code);
        // Fetched while the scope is open, before any receiver can run another algebra command and
        // replace the engine's last message.
        message = MELastAlgebraMessage();
        LayOut();
    }
    Changed();
    return message.empty();
}

bool vl_CFormulaEditView::CanDoAlgebraCommand(int32_t code) const
{
    if (!MEIsAlgebraCode(code))
        return false;
    // This command needs no selection, so it is answered before the selection is looked at.
    if (code == kMEAlgEquationWithItself)
        return true;
    // A bare context is enough for queries: nothing is measured or drawn, so no port is installed.
    const vl_StFormulaContext context(*mFormula);
    const MEExpression* e = MEGetCurrentExpression();
    if (MEIsAlgebraMove(code))
        return MECanMoveSelection();
    // A selected node or range will do for the remaining commands; selected cells will do for all
    // of them but kMEAlgRememberRule.
    return e->kind == kSelNode || e->kind == kSelRange || (e->kind == kSelCells && code != kMEAlgRememberRule);
}

void vl_CFormulaEditView::InsertText(std::string_view text, bool commit)
{
    {
        const StEngine engine(*this);
        // Converting before the insertion closes a name already being typed, so the new text does
        // not run into it. Converting after it closes the last name of the inserted text.
        if (commit)
            MEAutoConvertNames();
        METypeText(text);
        if (commit)
            MEAutoConvertNames();
    }
    Changed();
}

void vl_CFormulaEditView::InsertFunction(std::string_view name)
{
    {
        const StEngine engine(*this);
        MEAutoConvertNames();
        // The snapshot is taken before the tree is touched, so undo returns to the formula without
        // the call.
        MERequestSnapshot();
        MESaveSnapshot();
        MENode* call = MEApplyFunctionName(name);
        // No call was built, so the method leaves without reporting a change.
        if (call == nullptr)
            return;
        // A registered function that needs more than one argument gets a placeholder for
        // each: the selection (or the first placeholder) and empty ones after it.
        const int32_t needed = call->kind == kMECustomfxn && call->functionIndex >= 0
            ? vl_UFunctionQueries::GetMinArgCount(call->functionIndex)
            : 1;
        MENode* group = call->children[0];
        // The argument list is built only where the call holds a single argument in its group.
        // With three needed, a call on x becomes a call on x and two placeholders.
        if (needed > 1 && group->kind == kMEId && group->childCount == 1) {
            MENode* first = group->children[0];
            const bool empty = MEIsPrompt(first);
            MENode* list = MENewNode(kMEComma, needed);
            // The list takes the first argument's place in the tree, so the argument must then be
            // hung into the list by hand, with both its parent and its index, or later walks up
            // the tree would go wrong.
            MEReplaceInParent(first, list);
            list->children[0] = first;
            first->parent = list;
            first->indexInParent = 0;
            for (int32_t i = 1; i < needed; ++i)
                list->children[i] = MENewPromptAt(list, i);
            // The caret goes to the first argument still to be filled: the first one if it is
            // empty, otherwise the placeholder after it.
            MESetCaret(empty ? first : list->children[1], kSelNode);
            MEBeginLayout(MEGetCurrentExpression()->root);
        }
    }
    Changed();
}

bool vl_CFormulaEditView::HandleKey(EKey key, int32_t modifiers)
{
    const bool option = (modifiers & kOption) != 0;
    switch (key) {
    case EKey::kReturn:
    case EKey::kEnter:
        if (option) {
            DoEngineCommand(kMECmdNewSwitchCase);
            return true;
        }
        // Return accepts only when something has changed, but is taken in either case.
        if (mChanged) {
            GetFormula(*mFormula);
            mChanged = false;
            Notify(kAcceptCode);
        }
        return true;
    case EKey::kHelp: DoEngineCommand(kMECmdNewSwitchCase); return true;
    case EKey::kHome: DoEngineCommand(kMECmdHome); return true;
    case EKey::kEnd: DoEngineCommand(kMECmdEnd); return true;
    default: break;
    }
    // The remaining keys go to the engine as characters; a key without a mapping answers false and
    // changes nothing.
    char32_t character = 0;
    switch (key) {
    case EKey::kLeft: character = kMEKeyLeft; break;
    case EKey::kRight: character = kMEKeyRight; break;
    case EKey::kUp: character = kMEKeyUp; break;
    case EKey::kDown: character = kMEKeyDown; break;
    case EKey::kTab: character = kMEKeyTab; break;
    case EKey::kBackspace: character = kMEKeyBackspace; break;
    case EKey::kForwardDelete: character = kMEKeyDelete; break;
    default: return false;
    }
    {
        const StEngine engine(*this);
        // Forward delete takes what follows the caret: the caret first steps over it.
        if (key == EKey::kForwardDelete && !MEHasHighlight())
            MEDispatchCommand(kMECmdMoveRight);
        MEHandleKey(character, modifiers);
    }
    // Moving the caret sends the notice without going through Changed, so an undone edit can still
    // be redone after an arrow key.
    const bool edits = key == EKey::kBackspace || key == EKey::kForwardDelete;
    if (edits)
        Changed();
    else
        Notify(kChangedCode);
    return true;
}

void vl_CFormulaEditView::Click(int32_t x, int32_t y, int32_t clickCount, int32_t modifiers)
{
    // A new press forgets whatever an earlier drag left behind.
    mDrag = EDrag::kNone;
    {
        const StEngine engine(*this);
        MEAutoConvertNames();
        LayOut();
        const MEPoint point = ToLayoutPoint(x, y);
        MEBox box, other;
        // Only a plain single click on a highlight that can move may start a drag of the term.
        // Other clicks place the caret or selection at once.
        if (clickCount == 1 && modifiers == 0 && MEHasHighlight() && MECanMoveSelection()) {
            MEGetSelectionBox(box, other);
            // The selection's boxes are in layout coordinates, so the point is mapped from its
            // broken line before it is tested against them.
            const MEPoint inLayout = MEMapPointFromLine(point);
            if (box.Holds(inLayout) || other.Holds(inLayout)) {
                mDrag = EDrag::kPressed;
                mPressX = x;
                mPressY = y;
                MESetMovePoint(inLayout);
                // The caret is not placed yet: Release does that if the term was never dragged.
                return;
            }
        }
    }
    PlaceClick(x, y, clickCount, modifiers);
}

void vl_CFormulaEditView::PlaceClick(int32_t x, int32_t y, int32_t clickCount, int32_t modifiers)
{
    {
        const StEngine engine(*this);
        // Conversion can change the tree, so it comes before the layout, and the layout before the
        // hit test that needs its boxes.
        MEAutoConvertNames();
        LayOut();
        const MEPoint point = ToLayoutPoint(x, y);
        // A double click selects a word even with Shift held; Shift counts only for single clicks.
        if (clickCount > 1)
            MESelectWordAt(point);
        else if (modifiers & kShift)
            MEDragTo(point, false);
        else
            MEClickAt(point);
    }
    Notify(kChangedCode);
}

void vl_CFormulaEditView::DragTo(int32_t x, int32_t y)
{
    // Once the move has ended, the rest of the drag is ignored until the button is released.
    if (mDrag == EDrag::kEnded)
        return;
    if (mDrag != EDrag::kNone) {
        // A drag event at the pressed point is not yet a move, so a click reported with one still
        // places the caret.
        if (mDrag == EDrag::kPressed && x == mPressX && y == mPressY)
            return;
        mDrag = EDrag::kMoving;
        bool moved = false;
        {
            const StEngine engine(*this);
            LayOut();
            // The drag carries the pressed term. A move that leaves another part selected
            // (a term taken across the equals sign selects what stays behind) ends the
            // moving: going on would move that part, not the term.
            const MEExpression* e = MEGetCurrentExpression();
            // The move rearranges the tree itself, so the selected term is copied beforehand and
            // compared by content afterwards.
            MENode* dragged = e->current != nullptr ? MECopyTree(e->current) : nullptr;
            moved = MEDragMoveOperand(ToLayoutPoint(x, y));
            if (moved && (dragged == nullptr || e->current == nullptr || !METreesEqual(dragged, e->current)))
                mDrag = EDrag::kEnded;
            if (dragged != nullptr)
                MEFreeTree(dragged);
            // Laid out again at once, so the next drag point meets the boxes as they stand after
            // the move.
            LayOut();
        }
        if (moved)
            Changed();
        return;
    }
    {
        const StEngine engine(*this);
        LayOut();
        MEDragTo(ToLayoutPoint(x, y), true);
    }
    Notify(kChangedCode);
}

void vl_CFormulaEditView::Release()
{
    // The state is reset before PlaceClick notifies, so a receiver no longer sees a drag under
    // way.
    const EDrag drag = mDrag;
    mDrag = EDrag::kNone;
    // The term was pressed but not moved, so the click held back by Click happens now, as the
    // single click without modifiers it was.
    if (drag == EDrag::kPressed)
        PlaceClick(mPressX, mPressY, 1, 0);
}

bool vl_CFormulaEditView::CanUndo() const
{
    const vl_StFormulaContext context(*mFormula);
    // Undo and redo share one saved state, and mUndone tells which of the two it stands for, so
    // they are never both possible.
    return !mUndone && MECanUndo();
}

bool vl_CFormulaEditView::CanRedo() const
{
    const vl_StFormulaContext context(*mFormula);
    return mUndone && MECanUndo();
}

void vl_CFormulaEditView::Undo()
{
    if (!CanUndo())
        return;
    {
        const StEngine engine(*this);
        MERestoreSnapshot();
    }
    Changed();
    // Set after Changed, which clears it. An edit leaves it false, Undo sets it true so that
    // CanRedo holds, and Redo calls the same restore and leaves it false through Changed, so Undo
    // is possible again.
    mUndone = true;
}

void vl_CFormulaEditView::Redo()
{
    if (!CanRedo())
        return;
    {
        const StEngine engine(*this);
        MERestoreSnapshot();
    }
    Changed();
}

bool vl_CFormulaEditView::CanCopy() const
{
    const vl_StFormulaContext context(*mFormula);
    return MEHasCopyableSelection();
}

void vl_CFormulaEditView::Copy()
{
    const StEngine engine(*this);
    vl_UFormulaClipboard::CopyFormulaToClipboard();
}

void vl_CFormulaEditView::Cut()
{
    // Checked first so that Clear does not run when there was nothing to copy.
    if (!CanCopy())
        return;
    Copy();
    Clear();
}

void vl_CFormulaEditView::Clear() { DoEngineCommand(kMECmdClear); }

bool vl_CFormulaEditView::Paste(qel_CString& message)
{
    bool pasted = false;
    {
        const StEngine engine(*this);
        pasted = vl_UFormulaClipboard::PasteFormulaFromClipboard();
    }
    if (pasted) {
        // Done before receivers are told, so they see the pasted formula with its renames applied.
        mFormula->ApplyRenames();
        Changed();
        return true;
    }
    std::string encoded;
    std::string plain;
    // An empty or unreadable clipboard is no error: the answer is true, with no message and no
    // change.
    if (!qel_UMFSClipboard::ReadMFSClipboard(encoded, plain) || plain.empty())
        return true;
    return PasteText(plain, message);
}

bool vl_CFormulaEditView::PasteText(std::string_view text, qel_CString& message)
{
    const auto refuse = [&message] {
        message = qel_CTextResource(vl_CFormulaEditWindow::kUnreadableText).GetText();
        return false;
    };
    if (text.size() > kMaxPastedText)
        return refuse();
    // Line breaks and tabs of a copied text are blanks; other control characters would be
    // editing keys and make the text unreadable.
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
        else if (static_cast<unsigned char>(c) < 32)
            return refuse();
    }
    if (line.find_first_not_of(' ') == std::string::npos)
        return true;
    // Read into a formula of its own, as the editor reads a formula written on one line, so
    // that the edited formula sees only the finished tree.
    vl_CFormula scratch(*mFormula);
    scratch.SetTrackDependencies(false);
    // The text is first read as a whole; only if some of it stays unread is it typed in key by
    // key. A result other than 0 from that refuses the paste, with the edited formula still
    // untouched.
    scratch.SetText(line);
    if (scratch.HasUnreadText() && scratch.TypeText(vl_CFormulaEditWindow::KeystrokesOf(line)) != 0)
        return refuse();
    if (scratch.IsEmpty())
        return true;
    const std::string formulaText(scratch.GetText());
    {
        const StEngine engine(*this);
        MESetClipboardText(formulaText);
        // Tested before the paste command, so a text the engine cannot turn into a tree leaves the
        // formula and selection as they were.
        if (MEGetClipboardTree() == nullptr)
            return refuse();
        MEDispatchCommand(kMECmdPaste);
    }
    Changed();
    return true;
}

bool vl_CFormulaEditView::DropText(int32_t x, int32_t y, std::string_view text, qel_CString& message)
{
    mDrag = EDrag::kNone;
    // The caret goes to the drop point first, since the text is pasted at the selection. It stays
    // there when the text is refused.
    PlaceClick(x, y, 1, 0);
    if (!PasteText(text, message))
        return false;
    // A drop is accepted at once. Clearing mChanged keeps Return or deactivation from accepting
    // the same change again.
    GetFormula(*mFormula);
    mChanged = false;
    Notify(kAcceptCode);
    return true;
}

void vl_CFormulaEditView::SelectAll()
{
    {
        const StEngine engine(*this);
        // Converted first, so the selection is set on the tree as it stands after conversion.
        MEAutoConvertNames();
        MEExpression* e = MEGetCurrentExpression();
        MESetCaret(e->root, kSelNode);
    }
    Notify(kChangedCode);
}

bool vl_CFormulaEditView::SelectFirstPrompt()
{
    bool found = false;
    {
        const StEngine engine(*this);
        MEExpression* e = MEGetCurrentExpression();
        // Walks each node before its children, from the root on, so the first prompt in that order
        // is chosen. Without one, the selection stays and no notice is sent.
        for (MENode* node = e->root; node != nullptr; node = MEPreorderNextWithin(node, e->root)) {
            if (MEIsPrompt(node)) {
                MESetCaret(node, kSelNode);
                found = true;
                break;
            }
        }
    }
    if (found)
        Notify(kChangedCode);
    return found;
}

int32_t vl_CFormulaEditView::HintKind()
{
    const MEExpression* e = mFormula->GetExpression();
    // Climbs from the selection, and the nearest match wins. In an exponent inside a fraction the
    // answer is 3; in the base of that power, whose index is 0, the climb goes on to the fraction
    // and gives 4. Elsewhere it is 0.
    for (const MENode* node = e->current; node != nullptr && node->parent != nullptr; node = node->parent) {
        if (node->parent->kind == kMEPower && node->indexInParent == 1)
            return 3;
        if (node->parent->kind == kMEOver)
            return 4;
    }
    return 0;
}

int32_t vl_CFormulaEditView::GetHint()
{
    if (!mShowsHint)
        return 0;
    int32_t width = 0;
    int32_t height = 0;
    GetFormulaSize(width, height);
    // In a view 200 wide, a formula of 184 leaves 16 and gets no hint, while one of 183 leaves 17
    // and may show one.
    if (mWidth - width <= kHintRoom)
        return 0;
    return HintKind();
}

void vl_CFormulaEditView::GetFormulaSize(int32_t& width, int32_t& height)
{
    const StEngine engine(*this);
    LayOut();
    const MEExpression* e = mFormula->GetExpression();
    // Sizes are fixed-point with 65536 to the pixel. Rounding up turns 10.25 into 11, so the last
    // part of a pixel is not cut off.
    width = static_cast<int32_t>(std::ceil(MEExpressionWidth(e) / 65536.0));
    height = static_cast<int32_t>(std::ceil(MEExpressionHeight(e) / 65536.0));
}

void vl_CFormulaEditView::Draw(qel_CGraphicsPort& target, bool caretOn) { Draw(target, caretOn, 0, 0); }

void vl_CFormulaEditView::Draw(qel_CGraphicsPort& target, bool caretOn, int32_t left, int32_t top)
{
    const std::unique_ptr<MEPlatform> port = MEPortFactory::Get().MakePort(&target);
    if (!port || mWidth <= 0 || mHeight <= 0)
        return;
    // Worked out before the drawing scope opens, because GetHint opens a scope of its own on the
    // measuring port.
    const int32_t hint = GetHint();
    const StEngine engine(*this, port.get());
    LayOut();
    MEPlatform& p = *port;
    // Everything stays inside the view's rectangle on the port.
    p.PushClip(top, left, top + mHeight, left + mWidth);
    p.EraseRect(top, left, top + mHeight, left + mWidth);
    const int32_t previousMode = p.SetPenMode(8);
    // The border is drawn each time, black when framed and active and white otherwise, so a black
    // frame disappears once the view is inactive.
    const MERGB previousColour = p.SetForeColor(mFramedWhenActive && mActive ? MERGB{} : MERGB{65535, 65535, 65535});
    p.PenSize(1, 1);
    p.MoveTo(left, top);
    p.LineTo(left + mWidth - 1, top);
    p.LineTo(left + mWidth - 1, top + mHeight - 1);
    p.LineTo(left, top + mHeight - 1);
    p.LineTo(left, top);
    p.SetForeColor(previousColour);
    p.SetPenMode(previousMode);

    // The drawing origin belongs to the engine, so the old one is kept and put back after the
    // redraw.
    const int32_t originH = MEDrawingOriginH();
    const int32_t originV = MEDrawingOriginV();
    MESetDrawingOrigin(left + mInsetX, top + mInsetY);
    // The engine erases and clips to the expression's view rectangle, in port coordinates.
    MEExpression* e = mFormula->GetExpression();
    // The stored rectangle is relative to the view. It is shifted only for this redraw, so a left
    // edge of 1 in a view drawn at 50 becomes 51, and then restored; otherwise each draw would
    // shift it further. The clamps keep the sum within 16 bits.
    const int16_t viewTop = e->viewTop, viewLeft = e->viewLeft, viewBottom = e->viewBottom, viewRight = e->viewRight;
    e->viewTop = static_cast<int16_t>(std::clamp(viewTop + top, -32768, 32767));
    e->viewLeft = static_cast<int16_t>(std::clamp(viewLeft + left, -32768, 32767));
    e->viewBottom = static_cast<int16_t>(std::clamp(viewBottom + top, -32768, 32767));
    e->viewRight = static_cast<int16_t>(std::clamp(viewRight + left, -32768, 32767));
    MERedrawExpression();
    // Toggling shows the caret only because the redraw has just painted the formula without it, so
    // it must come after.
    if (caretOn && mActive)
        METoggleCaret();
    e->viewTop = viewTop;
    e->viewLeft = viewLeft;
    e->viewBottom = viewBottom;
    e->viewRight = viewRight;
    MESetDrawingOrigin(originH, originV);

    if (hint != 0) {
        const qel_CString text = qel_CStringListItem(kHintList, hint).GetString();
        if (!text.empty()) {
            p.SetFont(kMETextFont);
            p.SetTextSize(kHintTextSize);
            p.SetFace(false, false);
            const MERGB colour = p.SetForeColor(kHintColour);
            // The descent is rounded up so that letters reaching below the line stay inside: in a
            // view 40 high with a descent of 3 the baseline lies 35 below the top.
            const int32_t descent = static_cast<int32_t>(std::ceil(p.FontDescent() / 65536.0));
            p.MoveTo(left + 2, top + mHeight - 2 - descent);
            p.DrawString(std::string_view(text.data(), text.size()));
            p.SetForeColor(colour);
        }
    }
    p.PopClip();
}
