/*
 * Routes keys, clicks and Edit-menu commands into a helper that holds the text, and keeps one edit
 * at a time in step with the undo history. Input handlers call ResumeEdit first, then change the
 * helper, then report through NoteTextChanged, which records typing, resizes and notifies. Three
 * flags carry the state between calls: mCommitted says the edit is over, mMarked that the history
 * holds its mark, mEditing that its typing command exists. CommitEdit and CancelEdit both take the
 * mark out of the history before they announce the end. Most methods use the helper unchecked, so
 * Initialize must have run before them.
 */
#include "qel_CEditView.h"

#include "qel_CCanvas.h"
#include "qel_CCommand.h"
#include "qel_CEventDispatcher.h"
#include "qel_CInterchangeClient.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextCommands.h"
#include "qel_CUndoHistory.h"
#include "qel_CViewContext.h"
#include "qel_MClipboardService.h"
#include "qel_StandardColors.h"
#include "qel_UEventServices.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UUtf8.h"

#include <algorithm>
#include <cctype>

qel_CEditView::qel_CEditView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t maxLength,
                             uint16_t flags)
    : qel_CView(superView, frame, viewId), mFlags(flags), mMaxLength(maxLength), mFrameColor(BlackColor)
{
}

qel_CEditView::~qel_CEditView()
{
    // The base would resign the target only after this view is gone, and the edit's
    // records in the history refer to this view: end the edit while it still stands.
    if (IsTarget()) {
        ResignTarget();
    }
    // A mark left behind would stay in the owner's history with no view to remove it, so it goes
    // even when the view is not the target.
    if (mMarked) {
        DropMark();
    }
}

void qel_CEditView::Initialize(const qel_CString& text, const qel_CTextStyle& font, int32_t alignment, uint16_t flags)
{
    std::unique_ptr<qel_CEditViewHelper> helper = CreateHelper(LocalToCanvas(GetTextRectLocal()), text, font, alignment, flags);
    mHelper = std::move(helper);
    // Clicks, keys and drags move the selection inside the helper; OnSelectionChanged
    // hears of it through the helper's notice.
    ListenTo(mHelper.get(), kNotifyEditSelectionChanged);
    SetFont(font);
    mHelper->SetMaxLength(mMaxLength);
    // The helper took the text before it knew this view's limit.
    if (mHelper->GetLength() > mMaxLength) {
        // Setting the same text again passes it through the helper once more, now with the limit
        // in place. The selection then goes to the start, since old positions may lie beyond the
        // new end.
        mHelper->SetText(mHelper->GetText());
        mHelper->SetSelection(0, 0);
    }
    mUpToDate = true;
    if (!IsVisibleInHierarchy()) {
        mHelper->SetVisible(false);
    }
    // The text came in through the helper and not through SetText, so NoteTextChanged has not run
    // and the typing base must be taken here.
    mTypingBase = mHelper->GetText();
    UpdatePreferredSize();
}

// The insets rectangle is used as four distances, not as an area. With a frame and insets of 2 on
// each side, bounds of (0, 0, 100, 20) become (1, 1, 99, 19) and then (3, 3, 97, 17).
qel_CRect qel_CEditView::GetTextRectLocal() const
{
    qel_CRect rect = GetLocalBounds();
    if (HasFrame()) {
        rect.Inset(1, 1, 1, 1);
    }
    rect.Inset(mTextInsets.left, mTextInsets.top, mTextInsets.right, mTextInsets.bottom);
    return rect;
}

void qel_CEditView::UpdateTextRect()
{
    // Insets may be set before Initialize has made the helper. They are then just kept, and
    // Initialize reads them when it computes the rectangle.
    if (mHelper) {
        mHelper->SetViewRect(LocalToCanvas(GetTextRectLocal()));
    }
}

void qel_CEditView::SetTextInsets(const qel_CRect& insets)
{
    mTextInsets = insets;
    UpdateTextRect();
}

void qel_CEditView::SetFrameColor(const qel_CColor& colour)
{
    mFrameColor = colour;
}

qel_CString qel_CEditView::GetText() const
{
    return mHelper->GetText();
}

int32_t qel_CEditView::GetTextLength() const
{
    return mHelper->GetLength();
}

void qel_CEditView::GetSelection(int32_t& start, int32_t& end) const
{
    mHelper->GetSelection(start, end);
}

// The helper counts characters but the string is cut by bytes, so both ends are converted first.
// In "aéb" the selection 1 to 2 becomes bytes 1 to 3, because é takes two bytes in UTF-8, and the
// result is "é".
qel_CString qel_CEditView::GetSelectedText() const
{
    int32_t start = 0;
    int32_t end = 0;
    GetSelection(start, end);
    const qel_CString text = GetText();
    const size_t from = qel_UUtf8::ByteOffsetOfChar(text, static_cast<size_t>(start));
    const size_t to = qel_UUtf8::ByteOffsetOfChar(text, static_cast<size_t>(end));
    return qel_CString(text.substr(from, to - from));
}

int32_t qel_CEditView::CountGraphicChars() const
{
    const qel_CString text = GetText();
    int32_t count = 0;
    for (size_t pos = 0; pos < text.size();) {
        // DecodeNext moves pos past the character it reads, which is why the loop has no step of
        // its own.
        const char32_t c = qel_UUtf8::DecodeNext(text, pos);
        // isgraph is defined only for unsigned char values and EOF, so just the ASCII range is
        // passed to it. The text "a b" followed by a no-break space and "é" counts 3.
        if (c < 0x80) {
            count += std::isgraph(static_cast<int>(c)) != 0 ? 1 : 0;
        } else {
            count += (c == 0xA0 || c == 0x3000) ? 0 : 1;
        }
    }
    return count;
}

bool qel_CEditView::HasRoomFor(int32_t count) const
{
    return mHelper->GetRemainingRoom() >= count;
}

qel_CPoint qel_CEditView::GetScrollOrigin() const
{
    return mHelper->GetScrollOrigin();
}

void qel_CEditView::ScrollTo(const qel_CPoint& origin)
{
    mHelper->ScrollTo(origin);
}

void qel_CEditView::SetMultiLine(bool multiLine)
{
    // The flag steers this view's handling of Return, Tab and the scroll position at commit, while
    // the helper has its own setting, so both must change together.
    mFlags = static_cast<uint16_t>(multiLine ? (mFlags | kEditMultiLine) : (mFlags & ~kEditMultiLine));
    mHelper->SetMultiLine(multiLine);
}

void qel_CEditView::RecalcText()
{
    mHelper->RecalcLines();
}

void qel_CEditView::UpdatePreferredSize()
{
    SetPreferredSize(qel_CPoint(GetSize().x, mHelper->GetTextHeight()));
}

// Counts as a change from code: the typing step ends and the new text becomes the typing base. The
// saved text stays as it was, so during an edit CommitEdit still compares with the text from
// before the edit.
void qel_CEditView::SetText(const qel_CString& text)
{
    mHelper->SetText(text);
    Invalidate();
    NoteTextChanged(false);
}

void qel_CEditView::ClearText()
{
    SetText(qel_CString());
}

void qel_CEditView::InsertText(const qel_CString& text)
{
    mHelper->InsertText(text);
    NoteTextChanged(false);
}

void qel_CEditView::InsertTextAt(const qel_CString& text, int32_t position)
{
    const int32_t at = static_cast<int16_t>(position);
    mHelper->SetSelection(at, at);
    InsertText(text);
}

void qel_CEditView::SetSelection(int32_t start, int32_t end)
{
    mHelper->SetSelection(start, end);
    Invalidate();
}

void qel_CEditView::SelectAll()
{
    mHelper->SelectAll();
}

void qel_CEditView::SetFont(const qel_CTextStyle& font)
{
    mHelper->SetFont(font);
    mFont = font;
}

// A null result makes BeginEdit add no mark, and without a mark neither typing nor Edit-menu
// changes are recorded.
qel_CUndoHistory* qel_CEditView::GetHistory() const
{
    qel_MCommandOwner* owner = GetCommandOwner();
    return mUndoableTyping && owner != nullptr ? &owner->GetUndoHistory() : nullptr;
}

// Saved text and typing base start out equal but part later: the saved text stays fixed until the
// edit ends, while the base follows changes made from code.
void qel_CEditView::BeginEdit()
{
    mCommitted = false;
    mSavedText = GetText();
    mTypingBase = *mSavedText;
    if (qel_CUndoHistory* history = GetHistory()) {
        history->AddMark();
        mMarked = true;
    }
}

void qel_CEditView::ResumeEdit()
{
    // Return or Tab ended the edit but the view kept the keyboard: without a new edit the
    // next change would have no mark to live under and would never be announced.
    if (mCommitted && IsTarget()) {
        BeginEdit();
        mHelper->Activate();
        Invalidate();
    }
}

void qel_CEditView::DropMark()
{
    mMarked = false;
    // The owner is asked directly and not through GetHistory, so that the mark is removed even if
    // undoable typing was switched off after the edit began.
    if (qel_MCommandOwner* owner = GetCommandOwner()) {
        owner->GetUndoHistory().RemoveLastMark();
    }
}

// One typing command covers a run of user changes. Typing "c" and then "d" after "ab" creates a
// command with base "ab" at the first key; the second key finds mEditing set and only scrolls to
// the selection. A change from code clears mEditing, so the next key starts a new command from the
// text as it is then.
void qel_CEditView::NoteTextChanged(bool userEdit)
{
    if (userEdit && !mEditing) {
        qel_MCommandOwner* owner = GetCommandOwner();
        // Without a mark nothing is recorded and mEditing stays false, but the size and the notice
        // below still follow the change.
        if (mMarked && owner != nullptr) {
            mEditing = true;
            (new qel_CTypingCommand(owner, *this, mTypingBase))->Do(true);
        }
        mHelper->ShowSelection();
    } else if (userEdit) {
        mHelper->ShowSelection();
    } else {
        mEditing = false;
        mTypingBase = GetText();
    }
    UpdatePreferredSize();
    Notify(kNotifyEditTextChanged);
}

void qel_CEditView::CommitEdit()
{
    if (mCommitted) {
        return;
    }
    // Set before anything else, so that a second call, such as the one from losing the target
    // after Return, finds the edit ended and announces nothing more.
    mCommitted = true;
    // The mark must go before the notice. A command that the owner records on hearing it would
    // otherwise lie after the mark and be removed along with the typing.
    if (mMarked) {
        DropMark();
    }
    mEditing = false;
    mHelper->Deactivate();
    if (!IsMultiLine()) {
        mHelper->ScrollTo(qel_CPoint(0.0, 0.0));
    }
    // The text itself is compared, not whether keys were pressed: typing a letter and deleting it
    // again ends as cancelled. Without a saved text, as when no edit was begun, the result counts
    // as changed.
    const bool changed = !mSavedText || GetText() != *mSavedText;
    mSavedText.reset();
    mTypingBase = GetText();
    Invalidate();
    Notify(changed ? kNotifyEditAccepted : kNotifyEditCancelled);
}

void qel_CEditView::CancelEdit()
{
    if (mMarked) {
        DropMark();
    }
    mEditing = false;
    mHelper->Deactivate();
    const qel_CString saved = mSavedText.value_or(qel_CString());
    // The edit is over: losing the target afterwards must not announce the restored text
    // as an accepted change.
    mCommitted = true;
    SetText(saved);
    Notify(kNotifyEditCancelled);
    mSavedText.reset();
}

// With one typing command done since the mark, Undo finds a count of 1 and stays inside the edit.
// Once that is undone the count is 0, and the next Undo ends the edit first. Without a mark, both
// Undo and Redo end it.
bool qel_CEditView::EndsEdit(int32_t command) const
{
    const qel_CUndoHistory* history = mMarked ? GetHistory() : nullptr;
    switch (command) {
    case kCommandUndo:
        return history == nullptr || history->CountDoneAfterLastMark() <= 0;
    case kCommandRedo:
        return history == nullptr || history->CountDoneAfterLastMark() < 0;
    case kCommandBeginTextEditing:
        return false;
    default:
        return true;
    }
}

bool qel_CEditView::DoEditCommand(int32_t command)
{
    int32_t start = 0;
    int32_t end = 0;
    GetSelection(start, end);
    const bool hasSelection = start != end;
    // Select All changes no text, so it needs neither a selection nor a writable field and skips
    // the tests below.
    if (command == kCommandSelectAll) {
        SelectAll();
        return true;
    }
    bool wanted = false;
    switch (command) {
    case kCommandCut:
    case kCommandClear:
        wanted = hasSelection && !IsReadOnly();
        break;
    case kCommandCopy:
        wanted = hasSelection;
        break;
    case kCommandPaste:
        wanted = !IsReadOnly() &&
                 qel_MClipboardService::Get().MakeClipboardClient()->HasFormat(qel_UInterchangeFormats::kTextFormat, 0);
        break;
    default:
        break;
    }
    if (!wanted) {
        return false;
    }
    // Copy leaves the text alone and so must not open a new edit. For the others this has to come
    // before the test of mMarked, because a resumed edit may have just added the mark.
    if (command != kCommandCopy) {
        ResumeEdit();
    }
    qel_MCommandOwner* owner = GetCommandOwner();
    if (owner == nullptr || !mMarked) {
        // Nothing records this edit: change the text directly.
        switch (command) {
        case kCommandCut:
            mHelper->Cut();
            break;
        case kCommandCopy:
            mHelper->Copy();
            // Returns before NoteTextChanged: copying must not announce a change or break off the
            // current typing step.
            return true;
        case kCommandPaste:
            mHelper->Paste();
            break;
        default:
            mHelper->DeleteSelection();
            break;
        }
        NoteTextChanged(false);
        return true;
    }
    qel_CCommand* made = nullptr;
    switch (command) {
    case kCommandCut:
        made = new qel_CCutTextCommand(owner, *this);
        break;
    case kCommandCopy:
        made = new qel_CCopyTextCommand(owner, *this);
        break;
    case kCommandPaste:
        made = new qel_CPasteTextCommand(owner, *this);
        break;
    default:
        made = new qel_CClearTextCommand(owner, *this);
        break;
    }
    made->Do(true);
    return true;
}

bool qel_CEditView::OnSelectionChanged(int32_t, int32_t)
{
    return false;
}

void qel_CEditView::OnFocusChanged(bool)
{
}

void qel_CEditView::Idle()
{
    mHelper->Idle();
}

bool qel_CEditView::CanBeTarget() const
{
    return IsVisibleInHierarchy();
}

bool qel_CEditView::ObeyCommand(const qel_CMenuEvent& event)
{
    const int32_t command = event.GetCommand();
    switch (command) {
    case kCommandCut:
    case kCommandCopy:
    case kCommandPaste:
    case kCommandClear:
    case kCommandSelectAll:
        return DoEditCommand(command);
    // Ends the edit but answers false, so that the command goes on to later handlers as well.
    case kCommandCancelTextEditing:
        CancelEdit();
        return false;
    case kCommandFinishTextEditing:
        CommitEdit();
        return false;
    default:
        if (EndsEdit(command)) {
            // The next handler is read before the resignation, which ends the edit and sends
            // notices, so the call below goes to the handler that followed this view when the
            // command arrived.
            qel_MEventHandler* next = GetNextHandler();
            ResignTarget();
            if (next != nullptr) {
                next->OnSubTargetResigned(0);
            }
        }
        return false;
    }
}

bool qel_CEditView::HandleMouseDown(const qel_CMouseEvent& event)
{
    ResumeEdit();
    mHelper->Click(event.GetLocalWhere(), event.IsShiftKeyDown(), event.GetClickCount());
    return true;
}

bool qel_CEditView::MoveCaret(const qel_CVirtualKeyEvent& event)
{
    int32_t start = 0;
    int32_t end = 0;
    GetSelection(start, end);
    const int32_t length = GetTextLength();
    const bool extend = event.IsShiftKeyDown();
    int32_t caret = end;
    switch (event.GetKeyCode()) {
    case kKeyLeftArrow:
        // Without shift, an arrow key first collapses a selection to its near end: with 2 to 5
        // selected, Left goes to 2 and Right to 5. A bare caret moves by one and stops at 0 or at
        // the text length.
        caret = !extend && start != end ? start : std::max(end - 1, 0);
        break;
    case kKeyRightArrow:
        caret = !extend && start != end ? end : std::min(end + 1, length);
        break;
    case kKeyUpArrow:
    case kKeyDownArrow: {
        const qel_CPoint foot = mHelper->PointAtOffset(end);
        const double step = mHelper->GetLineHeight(0) > 0 ? mHelper->GetLineHeight(0) : 1.0;
        // Both targets are half a line inside the wanted line, counting from the foot of the
        // current one. With a line height of 12 and a foot at 24, Up looks at 6 and Down at 30,
        // clear of the line borders at 12 and 24.
        const double y = event.GetKeyCode() == kKeyUpArrow ? foot.y - 1.5 * step : foot.y + 0.5 * step;
        caret = mHelper->OffsetAtPoint(qel_CPoint(foot.x, y));
        break;
    }
    case kKeyHome:
        caret = 0;
        break;
    case kKeyEnd:
        caret = length;
        break;
    default:
        return false;
    }
    mHelper->SetSelection(extend ? start : caret, caret);
    mHelper->ShowSelection();
    return true;
}

int32_t qel_CEditView::GetEditKeyCommand(const qel_CVirtualKeyEvent& event)
{
    // A key with a virtual key code, such as an arrow, is not a letter key and is turned away here
    // along with option and control combinations.
    if (!event.IsCommandKeyDown() || (event.GetModifiers() & (kOptionKey | kControlKey)) != 0 || event.GetKeyCode() != 0)
        return 0;
    char32_t c = event.GetCharacter();
    // Shift or caps lock may deliver a capital, so letters are folded first. Redo is then told
    // from Undo by the shift key and not by the case of the letter.
    if (c >= 'A' && c <= 'Z')
        c += 'a' - 'A';
    switch (c) {
    case 'a':
        return kCommandSelectAll;
    case 'c':
        return kCommandCopy;
    case 'x':
        return kCommandCut;
    case 'v':
        return kCommandPaste;
    case 'z':
        return event.IsShiftKeyDown() ? kCommandRedo : kCommandUndo;
    default:
        return 0;
    }
}

bool qel_CEditView::HandleEditKey(const qel_CVirtualKeyEvent& event)
{
    const int32_t command = GetEditKeyCommand(event);
    if (command == 0)
        return false;
    // The key is the Edit menu's command, whether or not the window has that menu (an
    // inspector, a panel): it travels from this view along the target chain as the menu's
    // choice would, so that Undo reaches the history that holds the typing.
    const qel_CMenuEvent choice(command, 0, 0, event.GetWindow());
    if (WalkHandlerChain<qel_CMenuEvent>(this, choice, &DeliverCommand))
        return true;
    // Undo and Redo that nothing took go on to the window's menu keys; the other keys are
    // the field's, even when there is nothing to select, copy or paste.
    return command != kCommandUndo && command != kCommandRedo;
}

bool qel_CEditView::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    if (HandleEditKey(event))
        return true;
    switch (event.GetKeyCode()) {
    case kKeyReturn:
    case kKeyEnter:
        if (IsMultiLine()) {
            ResumeEdit();
            mHelper->InsertText("\r");
            NoteTextChanged(true);
        } else {
            CommitEdit();
        }
        return true;
    case kKeyTab:
        if (IsMultiLine()) {
            return false;
        }
        CommitEdit();
        return true;
    case kKeyBackspace:
    case kKeyForwardDelete: {
        if (event.IsCommandKeyDown()) {
            return false;
        }
        ResumeEdit();
        int32_t start = 0;
        int32_t end = 0;
        GetSelection(start, end);
        // A bare caret is widened to the one character to delete. In "hello" with the caret at 3,
        // Backspace selects 2 to 3 and removes the second "l". Backspace at 0 or forward delete at
        // the end leaves the range empty, so nothing changes and no notice goes out, yet the key
        // counts as handled.
        if (start == end && GetTextLength() > 0) {
            if (event.GetKeyCode() == kKeyBackspace && start >= 1) {
                --start;
            } else if (event.GetKeyCode() == kKeyForwardDelete && end < GetTextLength()) {
                ++end;
            }
            mHelper->SetSelection(start, end);
        }
        if (start != end) {
            mHelper->DeleteSelection();
            NoteTextChanged(true);
        }
        return true;
    }
    case kKeyEscape:
        // A view without undoable typing keeps its text on Escape and ends the edit as Return does
        // in a single-line field.
        if (mUndoableTyping) {
            CancelEdit();
        } else {
            CommitEdit();
        }
        return true;
    default:
        return !event.IsCommandKeyDown() && MoveCaret(event);
    }
}

bool qel_CEditView::HandleCharKey(const qel_CCharKeyEvent& event)
{
    // Keys that type no character (function keys) are not a change.
    if (event.GetCharacter() == 0) {
        return false;
    }
    ResumeEdit();
    if (!event.IsCommandKeyDown()) {
        mHelper->TypeChar(event.GetCharacter());
    }
    NoteTextChanged(true);
    return true;
}

void qel_CEditView::OnBecameTarget(bool notify)
{
    // Starts the edit before the helper is activated, so that the saved text is the one the field
    // had when it gained the keyboard.
    BeginEdit();
    if (notify) {
        SelectAll();
    }
    mHelper->Activate();
    Invalidate();
}

void qel_CEditView::OnResignedTarget()
{
    if (GetPlatformWindow() != nullptr) {
        int32_t start = 0;
        int32_t end = 0;
        GetSelection(start, end);
        // Collapses the selection to its end, so 2 to 5 becomes a caret at 5 and no selected range
        // is left in a field without the keyboard.
        mHelper->SetSelection(end, end);
    }
    CommitEdit();
    OnFocusChanged(false);
}

void qel_CEditView::SetShown(bool shown)
{
    qel_CView::SetShown(shown);
    // Resigns while the helper still shows its text, so that the edit is committed before the
    // field disappears.
    if (!shown && IsTarget()) {
        ResignTarget();
    }
    mHelper->SetVisible(shown);
}

void qel_CEditView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    if (HasFrame()) {
        qel_CPenColors pen;
        InitPenColors(pen, mFrameColor, WhiteColor, kTransferCopy);
        context.DrawRect(bounds, 1, pen);
    }
    // Pictures and printing take a separate path through the virtual DrawForOutput, which a
    // subclass can replace. The frame is already drawn by then, so both paths share it.
    if (canvas.IsPicture() || canvas.IsPrinting()) {
        DrawForOutput(context, bounds);
        return;
    }
    qel_CRect inner = bounds;
    if (HasFrame()) {
        inner.Inset(1, 1, 1, 1);
    }
    // Clears the band that the text insets leave between frame and text. The helper is given only
    // the text rectangle, so old pixels could otherwise remain there.
    context.FillFrameBetween(inner, GetTextRectLocal(), ErasePenColors);
    mHelper->Draw(canvas);
}

void qel_CEditView::DrawForOutput(qel_CGraphicsContext& context, const qel_CRect& rect)
{
    mHelper->DrawForOutput(context, rect);
}

bool qel_CEditView::AdjustCursor(const qel_CPoint& point)
{
    return mHelper->AdjustCursor(point);
}

void qel_CEditView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CView::SizeChanged(oldSize);
    // The helper needs the new rectangle before its height is asked for, since the height of
    // wrapped text depends on the width.
    UpdateTextRect();
    UpdatePreferredSize();
}

void qel_CEditView::OnVisibilityChanged(bool visible)
{
    // CanBeTarget demands visibility, so a view that becomes hidden, also through a view above it,
    // must give up the keyboard.
    if (!visible && IsTarget()) {
        ResignTarget();
    }
    if (mHelper) {
        mHelper->SetVisible(IsVisibleInHierarchy());
    }
}

void qel_CEditView::OnCanvasLocationChanged(const qel_CPoint&)
{
    // The helper works in canvas coordinates, so a move needs a new rectangle even when the size
    // stays the same.
    UpdateTextRect();
}

void qel_CEditView::ReceiveNotification(qel_CNotification& notification)
{
    // Accepts notices from the view's own helper only, and none while they are switched off. The
    // hook gets the selection as it is now, read afresh from the helper.
    if (notification.GetCode() == kNotifyEditSelectionChanged && !mIgnoreSelectionNotices &&
        notification.GetSender() == mHelper.get()) {
        int32_t start = 0;
        int32_t end = 0;
        GetSelection(start, end);
        OnSelectionChanged(start, end);
    }
}

qel_CSimpleEditView::qel_CSimpleEditView(qel_CSuperView* superView, const qel_CRect& frame, const qel_CString& text,
                                         const qel_CTextStyle& font, int32_t alignment, qel_FourCC viewId,
                                         int32_t maxLength, uint16_t flags)
    : qel_CEditView(superView, frame, viewId, maxLength, flags)
{
    // Runs here and not in the base constructor, where the pure virtual CreateHelper could not be
    // reached. During this constructor the call finds this class's CreateHelper, even if a further
    // subclass overrides it.
    Initialize(text, font, alignment, flags);
}

std::unique_ptr<qel_CEditViewHelper> qel_CSimpleEditView::CreateHelper(const qel_CRect& textRect,
                                                                       const qel_CString& text,
                                                                       const qel_CTextStyle& font, int32_t alignment,
                                                                       uint16_t flags)
{
    std::unique_ptr<qel_CEditViewHelper> helper = qel_MEditHelperFactory::Get().MakeSimpleHelper(*this);
    // If this throws, the local pointer deletes the new helper and the view's own helper pointer
    // is left untouched.
    helper->Initialize(textRect, text, font, alignment, flags);
    return helper;
}
