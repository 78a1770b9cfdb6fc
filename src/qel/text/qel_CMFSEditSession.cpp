/*
 * Edits one expression through a working record: Open deep-copies the tree into it, the key,
 * typing, mouse, clipboard and style calls change that copy, and Close swaps the result back into
 * the expression. DoKey recounts positions and then passes the code to a private helper. The
 * selection is a start and an end in the record, with anchorAtStart telling which end stays fixed
 * when it is extended. Two things carry over between calls: the column of repeated up and down
 * keys, and the last click. The private helpers use mRecord unchecked, so their callers must have
 * made sure a record exists.
 */
#include "qel_CMFSEditSession.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <cstdlib>

qel_CMFSEditSession::~qel_CMFSEditSession()
{
    // While a destructor runs, overrides in a derived class are no longer reached, so OnClosing
    // called from here is the empty base version. A derived class that needs the hook has to close
    // the session in its own destructor.
    if (mRecord != nullptr)
        Close(false);
}

void qel_CMFSEditSession::RefreshDisplay()
{
    if (mRecord != nullptr)
        Redraw(*mRecord);
}

void qel_CMFSEditSession::Open(qel_CMFSExpression& expression, const qel_SMFSEnvironment& environment,
                               const qel_SMFSRect& view, int startMode)
{
    // An edit still open goes back to its expression before the new tree is read, so reopening on
    // the same expression copies the edited text and not the old one.
    if (mRecord != nullptr)
        Close(true);
    expression.EnsureLayout(environment);
    // An expression without a tree is edited as one empty kMFSSlot node, so the record has a root
    // in either case.
    qel_SMFSNode* copy = expression.GetRoot() ? CopyTree(expression.GetRoot()) : CreateNode(kMFSSlot, nullptr, 0);
    if (copy == nullptr)
        throw qel_XMemoryError("Out of memory while opening styled text for editing");
    qel_SMFSEditRecord* record = NewEditRecord(copy, environment, view, startMode == 2 ? kMFSSelectAll : kMFSSelectStart);
    if (record == nullptr) {
        // The copy still belongs to this method when no record was made, so it is freed here. The
        // members are set only after this point, which leaves the session closed when Open throws.
        FreeTree(copy);
        throw qel_XMemoryError("Out of memory while opening styled text for editing");
    }
    mRecord = record;
    mExpression = &expression;
    // Both callbacks capture this, so the session must outlive the record. They are installed
    // before OnOpened, so a hook that changes the style there is already heard.
    record->onStyleChanged = [this](const qel_SMFSStyle& style, qel_SMFSEditRecord&) { OnSelectionStyleChanged(style); };
    record->onDispose = [this](qel_SMFSEditRecord&, bool flag) { OnClosing(flag); };
    OnOpened();
}

void qel_CMFSEditSession::Close(bool commit)
{
    if (mRecord == nullptr)
        return;
    HideCaret(*mRecord);
    qel_SMFSNode* edited = DisposeEditRecord(mRecord, commit);
    // The members are cleared before the exchange because Swap notifies: a listener that asks this
    // session then finds it closed and does not reach the disposed record.
    mRecord = nullptr;
    qel_CMFSExpression* expression = mExpression;
    mExpression = nullptr;
    // The temporary adopts the edited tree. After the swap it holds the expression's former tree
    // together with its ownership flag, and its destructor releases that tree if the expression
    // owned it.
    qel_CMFSExpression temporary(edited, qel_CMFSExpression::kAdopt);
    expression->Swap(temporary);
}

qel_SMFSNode* qel_CMFSEditSession::GetEditRoot() const { return mRecord ? mRecord->root : nullptr; }

int32_t qel_CMFSEditSession::GetEditPositionCount() const
{
    if (mRecord == nullptr)
        return 0;
    // The count is stored in the nodes and can be stale after an edit, so it is refreshed before
    // it is read, even in this const method.
    RecountPositions(mRecord->root);
    return mRecord->root->positions;
}

qel_SMFSRect qel_CMFSEditSession::GetViewRect() const { return mRecord ? mRecord->view : qel_SMFSRect{}; }

void qel_CMFSEditSession::SetViewRect(const qel_SMFSRect& rect)
{
    if (mRecord == nullptr)
        return;
    mRecord->view = rect;
    // A rectangle of zero or negative width wraps at 1, so the lines node is not given a width
    // below that.
    SetLinesMode(mRecord->root, std::max(1, rect.right - rect.left), 0);
    UpdateLayout(mRecord->root, mRecord->environment);
}

// The origin is the left end of the root's baseline, so the offset is how far it has moved from
// its unscrolled place. With view.left 10 and originH -30 the horizontal offset is 40. Vertically
// the unscrolled baseline lies at view.top plus the ascent, which is why the layout must be
// current first.
qel_SMFSPoint qel_CMFSEditSession::GetScrollOffset() const
{
    if (mRecord == nullptr)
        return qel_SMFSPoint{};
    UpdateLayout(mRecord->root, mRecord->environment);
    return qel_SMFSPoint{mRecord->view.left - mRecord->environment.originH,
                     mRecord->view.top + mRecord->root->ascent - mRecord->environment.originV};
}

// Inverse of GetScrollOffset: with view.left 10, an offset of 40 puts originH back at -30. The
// result is narrowed to 16 bits, and nothing is redrawn here.
void qel_CMFSEditSession::SetScrollOffset(qel_SMFSPoint offset)
{
    if (mRecord == nullptr)
        return;
    UpdateLayout(mRecord->root, mRecord->environment);
    mRecord->environment.originH = static_cast<int16_t>(mRecord->view.left - offset.h);
    mRecord->environment.originV = static_cast<int16_t>(mRecord->view.top + mRecord->root->ascent - offset.v);
}

qel_SMFSPoint qel_CMFSEditSession::GetScrollNeeded(const qel_SMFSRect& rect) const
{
    return mRecord ? ScrollDeltaToShow(*mRecord, rect) : qel_SMFSPoint{};
}

// Moves the free end to target when extending, else puts a caret there. If the free end crosses
// the fixed one, the ends are swapped and the anchor flag flips, so the same place stays fixed:
// with 3..5 anchored at the start, target 1 gives 1..3 anchored at the end.
void qel_CMFSEditSession::MoveSelection(int32_t target, bool extend)
{
    qel_SMFSEditRecord& r = *mRecord;
    int32_t start = r.start;
    int32_t end = r.end;
    if (!extend) {
        start = end = target;
        r.anchorAtStart = true;
    } else if (r.anchorAtStart) {
        end = target;
    } else {
        start = target;
    }
    if (end < start) {
        std::swap(start, end);
        r.anchorAtStart = !r.anchorAtStart;
    }
    SetSelection(r, start, end);
}

// Must come before the tree is changed, since the snapshot is the state to return to. The caret is
// left hidden, so a caller that keeps a caret shows it again.
void qel_CMFSEditSession::WithSnapshot()
{
    HideCaret(*mRecord);
    TakeSnapshot(*mRecord);
}

// Finds the next line by probing: from a point at the caret it steps 2 pixels at a time up or down
// until PixelToPosition gives a position beyond the starting one. The horizontal coordinate stays
// the same throughout, so the move follows the layout and needs no knowledge of lines or
// fractions.
void qel_CMFSEditSession::VerticalMove(bool down, bool extend)
{
    qel_SMFSEditRecord& r = *mRecord;
    UpdateLayout(r.root, r.environment);
    const int32_t n = r.root->positions;
    const int32_t freeEnd = r.IsCaret() ? r.start : (r.anchorAtStart ? r.end : r.start);
    qel_SMFSPoint probe;
    // In a run of vertical keys the probe goes on from where the last one stopped, so passing
    // through a short line does not pull the caret to the left for good. Otherwise it starts
    // halfway up the caret.
    if (mLastVertical && r.columnRemembered) {
        probe = r.column;
    } else {
        const qel_SMFSCaret caret = CaretPoints(r.root, r.environment, freeEnd);
        probe = qel_SMFSPoint{caret.bottom.h, (caret.top.v + caret.bottom.v) / 2};
    }
    const int32_t top = r.environment.originV - r.root->ascent;
    const int32_t bottom = r.environment.originV + r.root->descent;
    const int32_t p0 = PixelToPosition(r.root, r.environment, probe).position;
    // A probe outside the layout on the far side is first brought to its edge; without this the
    // range test in the loop would stop the search at its first step.
    if (down)
        probe.v = std::max(probe.v, top);
    else
        probe.v = std::min(probe.v, bottom - 1);
    // When the probe leaves the layout without finding a further position, Down goes to the end of
    // the text and Up to its start.
    int32_t target = down ? n : 0;
    for (int32_t guard = 0; guard < 100000; ++guard) {
        probe.v += down ? 2 : -2;
        if (probe.v < top || probe.v >= bottom)
            break;
        const int32_t p = PixelToPosition(r.root, r.environment, probe).position;
        if (down ? p > p0 : p < p0) {
            target = p;
            break;
        }
    }
    r.column = probe;
    r.columnRemembered = true;
    // A caret already at the target has nothing to move; the column has been stored by now, so the
    // run of vertical keys continues.
    if (target == freeEnd && r.IsCaret())
        return;
    MoveSelection(target, extend);
}

// Left and right move the caret one place, collapse a selection to its side, or (extending)
// move the selection's free end. Positions are counted.
void qel_CMFSEditSession::HorizontalMove(bool right, bool extend)
{
    qel_SMFSEditRecord& r = *mRecord;
    const int32_t s = r.start;
    const int32_t e = r.end;
    const int32_t n = r.root->positions;
    // With 3..5 anchored at the end the free end is 3, so extending to the right shrinks the
    // selection to 4..5.
    const int32_t freeEnd = r.anchorAtStart ? e : s;
    if (right) {
        if (r.IsCaret() && !extend)
            MoveSelection(std::min(e + 1, n), false);
        else if (!extend)
            MoveSelection(e, false);
        else
            MoveSelection(std::min(freeEnd + 1, n), true);
    } else {
        if (r.IsCaret() && !extend)
            MoveSelection(std::max(s - 1, 0), false);
        else if (!extend)
            MoveSelection(s, false);
        else
            MoveSelection(std::max(freeEnd - 1, 0), true);
    }
}

// To the end of the word after the selection or the start of the one before it, skipping
// the word the caret already stands at the edge of. Positions are counted.
void qel_CMFSEditSession::WordMove(bool right, bool extend)
{
    qel_SMFSEditRecord& r = *mRecord;
    const int32_t s = r.start;
    const int32_t e = r.end;
    const int32_t n = r.root->positions;
    int32_t a = 0;
    int32_t b = 0;
    if (right) {
        if (e >= n)
            return;
        WordRange(r.root, r.environment, e, false, a, b);
        // The caret stands at the end of its word, so the word is looked up again one place
        // further on. For a caret at 5 after a word 0..5, the second lookup starts from 6.
        if (b <= e)
            WordRange(r.root, r.environment, std::min(e + 1, n), false, a, b);
        // Extending to the right moves the end and keeps the start, whichever end is anchored; the
        // left branch mirrors this. Without extending, the caret advances by at least one place
        // even if WordRange finds no further word.
        if (extend)
            SetSelection(r, s, std::max(b, s));
        else
            MoveSelection(std::min(std::max(b, e + 1), n), false);
    } else {
        if (s <= 0)
            return;
        WordRange(r.root, r.environment, s, false, a, b);
        if (a >= s)
            WordRange(r.root, r.environment, s - 1, false, a, b);
        if (extend)
            SetSelection(r, std::min(a, e), e);
        else
            MoveSelection(std::max(0, std::min(a, s - 1)), false);
    }
}

// Deletes the selection, or the one position before (or after) the caret. Positions are
// counted.
void qel_CMFSEditSession::DeleteKey(bool forward)
{
    qel_SMFSEditRecord& r = *mRecord;
    const int32_t s = r.start;
    // At the very start or end of the text none of the branches applies and the key does nothing.
    if (!r.IsCaret())
        DeleteRange(r, s, r.end);
    else if (forward && s < r.root->positions)
        DeleteRange(r, s, s + 1);
    else if (!forward && s > 0)
        DeleteRange(r, s - 1, s);
}

// Replaces the selection with a line break; the new line starts at level 0 in the style
// typed before it. Beeps when the line cannot break there.
void qel_CMFSEditSession::NewLineKey(bool extend)
{
    qel_SMFSEditRecord& r = *mRecord;
    if (!r.IsCaret())
        DeleteRange(r, r.start, r.end);
    // Saved before the break, because the new line has to go on in this style after the selection
    // has moved.
    const qel_SMFSStyle before = r.selectionStyle;
    WithSnapshot();
    if (BreakLine(r.root, r.start, r.environment, extend)) {
        // The break changes the tree, so the positions are counted again before the caret is put
        // one place further, past the break, and limited to the new count.
        RecountPositions(r.root);
        r.start = r.end = std::min(r.start + 1, r.root->positions);
        ShowCaret(r);
        RefreshDisplay();
        if (r.onStyleChanged) {
            r.typingStyle = before;
            r.typingStyle[qel_SMFSStyle::kLevel] = 0;
            ReportStyle(r);
        }
    } else {
        r.environment.port->Beep();
        ShowCaret(r);
    }
}

void qel_CMFSEditSession::AlignKey(int32_t code)
{
    qel_SMFSEditRecord& r = *mRecord;
    const int32_t s = r.start;
    const int32_t e = r.end;
    WithSnapshot();
    // Both centre codes end up in the last case.
    const int32_t alignment = code == kMFSKeyAlignLeft ? kMFSAlignLeft
                              : code == kMFSKeyAlignRight ? kMFSAlignRight
                                                          : kMFSAlignCenter;
    if (SetAlignmentInRange(r.root, r.environment, s, e, alignment)) {
        UpdateLayout(r.root, r.environment);
        RefreshDisplay();
    } else {
        r.environment.port->Beep();
    }
    ShowCaret(r);
}

void qel_CMFSEditSession::InsertTemplateKey(int32_t code)
{
    // Indexed by the key code less kMFSKeyFraction, so the order must match the codes 18 to 25:
    // kMFSKeySuperscript is 22, which gives index 4, kMFSSuper. DoKey passes no code outside that
    // range.
    static constexpr int32_t kKinds[] = {kMFSFraction, kMFSBrackets, kMFSParens, kMFSBraces,
                                         kMFSSuper,    kMFSRadical,  kMFSBars,   kMFSSub};
    qel_SMFSNode* select = nullptr;
    qel_SMFSNode* node = NewTemplate(kKinds[code - kMFSKeyFraction], &select);
    if (node != nullptr)
        InsertFragment(*mRecord, node, select);
}

void qel_CMFSEditSession::DoKey(int32_t code, bool extend)
{
    if (mRecord == nullptr)
        return;
    qel_SMFSEditRecord& r = *mRecord;
    const bool vertical = code == kMFSKeyUp || code == kMFSKeyDown;
    // A key other than up or down ends the run, so the next vertical move takes its column from
    // the caret again.
    if (!vertical) {
        r.columnRemembered = false;
    }
    // Tested before the switch because the low bits can equal a plain key code: 0x0805 inserts
    // symbol 5 and is not Down.
    if ((code & kMFSKeySymbolBit) != 0) {
        qel_SMFSNode* symbol = CreateNode(kMFSSymbol, nullptr, 0);
        if (symbol != nullptr) {
            symbol->code = code & ~kMFSKeySymbolBit;
            InsertFragment(r, symbol, nullptr);
        }
        mLastVertical = false;
        return;
    }
    // The movement and deletion helpers read root->positions directly and rely on this recount.
    RecountPositions(r.root);
    const int32_t n = r.root->positions;
    switch (code) {
    case kMFSKeyLeft:
    case kMFSKeyRight: HorizontalMove(code == kMFSKeyRight, extend); break;
    case kMFSKeyUp:
    case kMFSKeyDown: VerticalMove(code == kMFSKeyDown, extend); break;
    case kMFSKeyDeleteBackward:
    case kMFSKeyDeleteForward: DeleteKey(code == kMFSKeyDeleteForward); break;
    case kMFSKeyNewLine: NewLineKey(extend); break;
    case kMFSKeySelectAll: SetSelection(r, 0, n); break;
    case kMFSKeyHome:
    case kMFSKeyEnd: MoveSelection(code == kMFSKeyHome ? 0 : n, extend); break;
    case kMFSKeyAlignLeft:
    case kMFSKeyAlignRight:
    case kMFSKeyAlignCenter:
    case kMFSKeyAlignCenter2: AlignKey(code); break;
    case kMFSKeyWordRight:
    case kMFSKeyWordLeft: WordMove(code == kMFSKeyWordRight, extend); break;
    case kMFSKeyFraction:
    case kMFSKeyBrackets:
    case kMFSKeyParentheses:
    case kMFSKeyBraces:
    case kMFSKeySuperscript:
    case kMFSKeyRadical:
    case kMFSKeyBars:
    case kMFSKeySubscript: InsertTemplateKey(code); break;
    default: break;
    }
    // Set after the switch, so that VerticalMove still sees whether the previous key was a
    // vertical one.
    mLastVertical = vertical;
}

bool qel_CMFSEditSession::TypeText(std::string_view bytes)
{
    mLastVertical = false;
    return mRecord != nullptr && InsertPlainText(*mRecord, bytes);
}

void qel_CMFSEditSession::TrackMouse(qel_SMFSPoint point, bool extend, const std::vector<qel_SMFSPoint>& dragTo)
{
    if (mRecord == nullptr)
        return;
    qel_SMFSEditRecord& r = *mRecord;
    qel_MMFSPort& port = *r.environment.port;
    const uint32_t now = port.TickCount();
    // A double click needs the second press before the deadline, less than 5 pixels away on both
    // axes, and a caret as selection. The last condition makes a press on a word that was just
    // selected count as a new single click.
    const bool doubleClick = mDoubleClickDeadline != 0 && now < mDoubleClickDeadline &&
                             std::abs(point.h - mLastClick.h) < 5 && std::abs(point.v - mLastClick.v) < 5 &&
                             r.IsCaret();
    mDoubleClickDeadline = 0;
    mLastVertical = false;
    int32_t firstStart = 0;
    int32_t firstEnd = 0;
    int32_t first = 0;
    std::vector<qel_SMFSPoint> points{point};
    points.insert(points.end(), dragTo.begin(), dragTo.end());
    // Pass 0 is the press itself and later passes are the drag points; each sets the selection and
    // calls OnTrackStep, so a view can follow the drag.
    for (size_t pass = 0; pass < points.size(); ++pass) {
        const qel_SMFSHit hit = PixelToPosition(r.root, r.environment, points[pass]);
        int32_t start = hit.position;
        int32_t end = hit.position;
        const bool extending = extend || pass > 0;
        if (extending && !doubleClick) {
            // A drag turns about the position of the press, an extending press about the
            // selection's fixed end. Pressing at 8 and dragging to 3 gives 3..8 with the anchor at
            // the end.
            const int32_t fixed = pass > 0 ? first : (r.anchorAtStart ? r.start : r.end);
            start = std::min(fixed, hit.position);
            end = std::max(fixed, hit.position);
            r.anchorAtStart = hit.position >= fixed;
        } else {
            r.anchorAtStart = true;
        }
        if (doubleClick) {
            int32_t a = 0;
            int32_t b = 0;
            WordRange(r.root, r.environment, hit.position, hit.atEnd, a, b);
            // A double click keeps its first word whole and grows by words. With first word 6..10,
            // dragging into a word 12..17 selects 6..17, and dragging back into a word 0..5
            // selects 0..10.
            if (pass == 0) {
                firstStart = a;
                firstEnd = b;
                start = a;
                end = b;
            } else if (hit.position >= first) {
                start = firstStart;
                end = b;
            } else {
                start = a;
                end = firstEnd;
            }
        }
        if (pass == 0)
            first = hit.position;
        SetSelection(r, start, end);
        OnTrackStep();
    }
    // A drag leaves the deadline at 0, so the press after it cannot count as a double click.
    if (points.size() == 1) {
        mDoubleClickDeadline = port.TickCount() + 30;
        mLastClick = point;
    }
}

bool qel_CMFSEditSession::CutText(std::string& encoded, std::string& plain)
{
    return mRecord != nullptr && CutSelection(*mRecord, encoded, plain);
}

bool qel_CMFSEditSession::CopyText(std::string& encoded, std::string& plain)
{
    return mRecord != nullptr && CopySelection(*mRecord, encoded, plain);
}

bool qel_CMFSEditSession::PasteText(std::string_view encoded, std::string_view plain)
{
    if (mRecord == nullptr)
        return false;
    if (!encoded.empty())
        return Paste(*mRecord, encoded, true);
    if (!plain.empty())
        return Paste(*mRecord, plain, false);
    return false;
}

void qel_CMFSEditSession::ClearSelection()
{
    if (mRecord == nullptr)
        return;
    mRecord->columnRemembered = false;
    DeleteRange(*mRecord, mRecord->start, mRecord->end);
}

void qel_CMFSEditSession::ApplyStyleToSelection(const qel_SMFSStyle& style)
{
    if (mRecord == nullptr)
        return;
    qel_SMFSEditRecord& r = *mRecord;
    // A caret has no text to restyle, so the style is laid over the typing style and no snapshot
    // is taken.
    if (r.IsCaret()) {
        OverlayMFSStyle(r.typingStyle, style);
    } else {
        WithSnapshot();
        ApplyStyleToRange(r.root, r.environment, r.start, r.end, style);
        RefreshDisplay();
    }
    ReportStyle(r);
}

// Changes the tree without a snapshot, redraw or style report; a caller that needs these does them
// itself.
void qel_CMFSEditSession::ApplyStyleToEditRange(int32_t start, int32_t end, const qel_SMFSStyle& style)
{
    if (mRecord != nullptr)
        ApplyStyleToRange(mRecord->root, mRecord->environment, start, end, style);
}

qel_SMFSStyle qel_CMFSEditSession::GetSelectionStyle() const { return mRecord ? mRecord->selectionStyle : qel_SMFSStyle(); }

qel_SMFSStyle qel_CMFSEditSession::GetEditRangeStyle(int32_t start, int32_t end) const
{
    return mRecord ? GetRangeStyle(mRecord->root, mRecord->environment, start, end) : qel_SMFSStyle();
}

std::pair<int32_t, int32_t> qel_CMFSEditSession::GetEditSize() const
{
    if (mRecord == nullptr)
        return {0, 0};
    UpdateLayout(mRecord->root, mRecord->environment);
    return {mRecord->root->width, mRecord->root->ascent + mRecord->root->descent};
}

void qel_CMFSEditSession::SetEnvironmentStyle(const qel_SMFSStyle& style)
{
    if (mRecord == nullptr)
        return;
    mRecord->environment.style = style;
    // Nodes take their style from the environment where they set none, so the cached layout of the
    // whole tree is out of date.
    MarkSubtreeDirty(mRecord->root);
}

// Without an open session the result keeps its defaults, with start and end at -1.
qel_SMFSUndoState qel_CMFSEditSession::GetUndoState() const
{
    qel_SMFSUndoState state;
    if (mRecord != nullptr) {
        state.originV = mRecord->environment.originV;
        state.originH = mRecord->environment.originH;
        state.start = mRecord->start;
        state.end = mRecord->end;
    }
    return state;
}

// A pure exchange: state and expression receive what the record had, so calling it again with the
// same two arguments reverses it. That serves undo and redo alike.
void qel_CMFSEditSession::SwapUndoState(qel_CMFSExpression& expression, qel_SMFSUndoState& state)
{
    if (mRecord == nullptr)
        return;
    std::swap(mRecord->environment.originV, state.originV);
    std::swap(mRecord->environment.originH, state.originH);
    // The record takes the expression's tree, the expression the record's.
    qel_SMFSNode* tree = expression.GetRoot();
    SwapTree(*mRecord, tree, state.start, state.end);
    // The local now holds the record's former tree, which goes to the expression. What comes back
    // in it already belongs to the record and must not be freed here.
    expression.SwapRoot(tree);
    RefreshDisplay();
}

int32_t qel_CMFSEditSession::GetEditAlignment() const
{
    int32_t width = 0;
    int32_t alignment = 0;
    if (mRecord != nullptr)
        GetLinesInfo(mRecord->root, width, alignment);
    return alignment;
}

void qel_CMFSEditSession::SetEditAlignment(int32_t alignment)
{
    if (mRecord != nullptr)
        SetAlignmentInRange(mRecord->root, mRecord->environment, mRecord->start, mRecord->end, alignment);
}

bool qel_CMFSEditSession::IsAllSelected() const
{
    // An empty text counts as all selected, since 0 >= 0 holds.
    return mRecord != nullptr && mRecord->start == 0 && mRecord->end >= GetEditPositionCount();
}

bool qel_CMFSEditSession::IsSelectionEmpty() const { return mRecord == nullptr || mRecord->IsCaret(); }
