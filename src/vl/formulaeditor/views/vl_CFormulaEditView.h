// vl_CFormulaEditView: a formula edited as laid-out mathematics: the engine's keys,
// commands, clicks, drawing, caret, undo and clipboard on one formula's copy.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class qel_CGraphicsPort;
class vl_CFormula;
class MEPlatform;
struct MEPoint;

// The surface a formula is built on: owns a copy of the caller's formula (its namespace
// cloned with it, dependency tracking off) and hands the formula engine its keys, commands,
// clicks and drawing, each inside the formula's context (vl_StFormulaContext) with a port of
// the program's MEPortFactory installed, all restored afterwards. The platform's widget (or
// a test) owns it, gives it its size and focus, and repaints it after each change.
//
// Broadcasts 'EDch' (kChangedCode) after every change, 'EDac' (kAcceptCode) when the
// changes are to be taken over (Return with changes pending, focus lost with changes
// pending) and 'EDde' (kDeactivatedCode) when it loses the focus. Without a port factory
// it still edits, measuring everything as 0. Main thread only.
class vl_CFormulaEditView : public qel_MNotifier {
public:
    static constexpr qel_FourCC kChangedCode = qel_FourChar("EDch");
    static constexpr qel_FourCC kAcceptCode = qel_FourChar("EDac");
    static constexpr qel_FourCC kDeactivatedCode = qel_FourChar("EDde");
    // The text size of the main level, in pixels, until SetTextSize.
    static constexpr int32_t kTextSize = 16;
    // The hints below the formula: string list 1169, items 3 (in an exponent) and 4 (in a
    // fraction's denominator).
    static constexpr int16_t kHintList = vl_UResourceIDs::kFormulaTitlesList;
    // The longest plain text a paste reads as a formula, in bytes.
    static constexpr size_t kMaxPastedText = 16384;

    // Modifier bits of keys and clicks, as the engine takes them (vl_MEEntryPoints.h): Ctrl
    // command, Shift, Alt option, Meta control.
    enum EModifier : int32_t { kCommand = 1, kShift = 2, kOption = 8, kControl = 16 };
    // Keys that type no character.
    enum class EKey { kReturn, kEnter, kHelp, kForwardDelete, kBackspace, kHome, kEnd, kLeft, kRight, kUp, kDown, kTab };

    explicit vl_CFormulaEditView(const vl_CFormula& formula);
    ~vl_CFormulaEditView() override;
    vl_CFormulaEditView(const vl_CFormulaEditView&) = delete;
    vl_CFormulaEditView& operator=(const vl_CFormulaEditView&) = delete;

    // Replaces the edited formula by a copy of formula (an empty one makes it empty); the
    // selection is the whole formula.
    void SetFormula(const vl_CFormula& formula);
    // Commits the pending input and copies the edited expression into formula.
    void GetFormula(vl_CFormula& formula);
    vl_CFormula& GetEditFormula() const { return *mFormula; }
    // The formula text of the edited formula (empty when it is empty).
    qel_CString GetFormulaText() const;

    // The view's size in pixels: the formula lays out inside it less a 1-pixel frame, its
    // lines breaking at that width.
    void SetFrame(int32_t width, int32_t height);
    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    // The text size of the main level in pixels (at most the engine's largest); another
    // size lays the formula out again and broadcasts 'EDch', without a pending change.
    void SetTextSize(int32_t size);
    int32_t GetTextSize() const { return mTextSize; }
    // Whether the hint shows below the formula (on until switched off).
    void SetShowsHint(bool shows) { mShowsHint = shows; }
    // With framed, the view draws a black frame while it has the focus.
    void SetFramedWhenActive(bool framed) { mFramedWhenActive = framed; }

    // Gaining the focus shows the caret; losing it broadcasts 'EDac' when changes are
    // pending, then 'EDde'.
    void SetActive(bool active);
    bool IsActive() const { return mActive; }
    bool HasPendingChanges() const { return mChanged; }

    // Finishes the name or number being typed.
    void CommitInput();
    // A typed character with the modifiers (EModifier bits); answers whether a key
    // mapping took it.
    bool TypeCharacter(char32_t character, int32_t modifiers);
    // Runs one engine command (vl_MEEditing.h codes).
    void DoEngineCommand(int32_t code);
    // Runs one algebra command (vl_MEAlgebra.h codes) on the selection, after committing the
    // pending input: one undo step, laid out at once. False, with the engine's message, when
    // the command refused its input as too large; a selection the command does not fit is
    // left as it was without a message (true).
    bool DoAlgebraCommand(int32_t code, qel_CString& message);
    // Whether the selection is one the algebra command acts on: a node, a run of children or
    // (but for Remember Rule) a block of matrix cells; for the moves, an operand that can
    // move; Equation with Itself always.
    bool CanDoAlgebraCommand(int32_t code) const;
    // Types the text, character by character, without modifiers; with commit, the pending
    // input is committed before and after.
    void InsertText(std::string_view text, bool commit);
    // Wraps the selection in a call of the named function (its argument prompts filled as
    // the function asks); a name nothing knows changes nothing.
    void InsertFunction(std::string_view name);
    // A key that types no character; answers whether the view took it.
    bool HandleKey(EKey key, int32_t modifiers);

    // A press at the view's pixel: a double click (count above 1) selects the element
    // under it, Shift extends the selection to it, otherwise the caret goes there. A plain
    // press inside a selected operand that can move waits: dragged, it moves the operand
    // (DragTo); released where it was, it places the caret (Release).
    void Click(int32_t x, int32_t y, int32_t clickCount, int32_t modifiers);
    // The mouse moved to the pixel with the button down since Click: the selection runs
    // from the press to it, or a selected operand being dragged moves one place each time
    // the mouse has gone 12 pixels further beyond its side (moves in a row: one undo step).
    // A term dragged across the equals sign crosses once ("2x+3=7" gives "2x=-3+7"); the
    // rest of that drag moves nothing.
    void DragTo(int32_t x, int32_t y);
    // The button went up: a press on a movable selection that did not move places the caret.
    void Release();
    bool IsDraggingSelection() const { return mDrag == EDrag::kMoving; }

    // One level of undo, toggling: Undo twice gives back the change.
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    bool CanCopy() const;
    // Through the system clipboard, as the formula format. Clipboard failures pass to the
    // caller.
    void Copy();
    void Cut();
    void Clear();
    // A formula on the clipboard is pasted at the selection; otherwise its plain text is
    // read as a formula (PasteText). False, with the message, when the text is refused;
    // true when pasted or when the clipboard held nothing to paste.
    bool Paste(qel_CString& message);
    // Reads a formula written as text (the formula text form or one line as typed, at most
    // kMaxPastedText bytes) and pastes it at the selection. The text is only read, never
    // run as keys: one that does not read changes nothing and answers false with the
    // unreadable-formula message.
    bool PasteText(std::string_view text, qel_CString& message);

    // Text dropped at the view's pixel: the caret goes there and the text is read and pasted
    // as PasteText does (never run as keys), then the formula is taken over ('EDac'). False,
    // with the unreadable-formula message and nothing changed but the caret, when the text
    // does not read.
    bool DropText(int32_t x, int32_t y, std::string_view text, qel_CString& message);

    // Selects the whole formula, so that what is typed next replaces it.
    void SelectAll();
    // Puts the caret into the first empty placeholder; false when there is none.
    bool SelectFirstPrompt();

    // Draws the whole view on the port with its top-left at (0, 0): white, the frame, the
    // formula with its selection, the caret when caretOn and the view is active, the hint.
    void Draw(qel_CGraphicsPort& port, bool caretOn);
    // The same with the view's top-left at (left, top) of the port, clipped to the view.
    void Draw(qel_CGraphicsPort& port, bool caretOn, int32_t left, int32_t top);
    // The formula's distance from the view's left and top edges (4 and 4 until set); clicks
    // and drawing follow it.
    void SetInsets(int32_t horizontal, int32_t vertical);
    // The hint shown below the formula: 3 inside an exponent, 4 inside a denominator, 0
    // none; only when the free width is above 16 pixels.
    int32_t GetHint();
    // The laid-out formula's width and height in pixels.
    void GetFormulaSize(int32_t& width, int32_t& height);

private:
    class StEngine;
    MEPoint ToLayoutPoint(int32_t x, int32_t y) const;
    void Changed();
    void LayOut();
    void PlaceClick(int32_t x, int32_t y, int32_t clickCount, int32_t modifiers);
    int32_t HintKind();

    std::unique_ptr<vl_CFormula> mFormula;
    std::unique_ptr<MEPlatform> mMeasuringPort;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mTextSize = kTextSize;
    int32_t mInsetX = 4;
    int32_t mInsetY = 4;
    bool mChanged = false;
    bool mActive = false;
    bool mFramedWhenActive = false;
    bool mShowsHint = true;
    bool mUndone = false;
    // A press on a movable selection: waiting for the mouse to move, then moving it, until
    // a move leaves another part selected (then the rest of the drag moves nothing).
    enum class EDrag { kNone, kPressed, kMoving, kEnded };
    EDrag mDrag = EDrag::kNone;
    int32_t mPressX = 0;
    int32_t mPressY = 0;
};
