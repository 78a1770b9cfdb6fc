// qel_CEditView: the framework's text field, and qel_CSimpleEditView, its single-style form.
#pragma once

#include "qel_CColor.h"
#include "qel_CEditMenuHandler.h"
#include "qel_CEditViewHelper.h"
#include "qel_CTextStyle.h"
#include "qel_CView.h"
#include "qel_MNotifier.h"
#include "qel_UCommands.h"

#include <cstdint>
#include <memory>
#include <optional>

class qel_CUndoHistory;

// Codes an edit view announces: the text changed; an edit ended with a change (accepted);
// an edit ended without one, or was cancelled.
inline constexpr qel_FourCC kNotifyEditTextChanged = qel_FourChar("EDch");
inline constexpr qel_FourCC kNotifyEditAccepted = qel_FourChar("EDac");
inline constexpr qel_FourCC kNotifyEditCancelled = qel_FourChar("EDcn");

// Flags of edit views.
enum qel_EEditFlags : uint16_t {
    kEditFramed = 0x01,     // a 1-unit border in the frame colour; the text inset by 1
    kEditReadOnly = 0x02,   // the Edit menu does not change the text
    kEditMultiLine = 0x04,  // Return inserts a line break, Tab is left to others, text wraps
    kEditAutoScroll = 0x08, // scrolls while selecting
};

// The max length every caller gives.
inline constexpr int32_t kEditMaxLength = 31744;

// Command numbers an edit view serves or watches: the Edit menu's (qel_EEditCommand,
// qel_CEditMenuHandler.h) and these.
enum qel_EEditCommands : int32_t {
    kCommandBeginTextEditing = qel_UCommands::kBeginTextEditing,
    kCommandCancelTextEditing = qel_UCommands::kCancelTextEditing,
    kCommandFinishTextEditing = qel_UCommands::kFinishTextEditing,
};

// A view that edits one text through its helper (qel_CEditViewHelper, made by
// CreateHelper). An edit starts when the view becomes the keyboard target: the text is
// saved, and with undoable typing a mark goes into the command owner's undo history, so
// that Undo and Redo during the edit work on the typing. The first user change of the edit
// records one typing command there. The edit ends with CommitEdit (Return or Tab in a
// single-line view, command 2541, losing the target, any command that ends the edit) or
// CancelEdit (Escape, command 2540); the mark and everything after it leave the history,
// and 'EDac' (changed) or 'EDcn' (unchanged or cancelled) lets the owner record the final
// change as its own command. A user change after an edit ended while the view kept the
// target starts a new edit (text saved, new mark), so that its text reaches the owner when
// that edit ends too. Every change of the text announces 'EDch'.
//
// Positions and lengths count characters. Without a command owner, or without undoable
// typing, nothing is recorded and the Edit-menu commands change the text directly.
// Owns its helper; owned by its super view. Main thread only.
class qel_CEditView : public qel_CView, public qel_MNotifier, public qel_MReceiver {
public:
    // No helper until Initialize.
    qel_CEditView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t maxLength,
                  uint16_t flags);
    // Ends an edit in progress first (its records leave the undo history).
    ~qel_CEditView() override;

    // Makes the helper for the text rectangle (CreateHelper), applies the font and the max
    // length, hides the text when the view is not visible and sets the preferred size.
    // Throws what CreateHelper throws; an earlier helper is kept then.
    void Initialize(const qel_CString& text, const qel_CTextStyle& font, int32_t alignment, uint16_t flags);

    qel_CEditViewHelper& GetHelper() const { return *mHelper; }
    bool HasFrame() const { return (mFlags & kEditFramed) != 0; }
    bool IsReadOnly() const { return (mFlags & kEditReadOnly) != 0; }
    bool IsMultiLine() const { return (mFlags & kEditMultiLine) != 0; }
    bool WantsAutoScroll() const { return (mFlags & kEditAutoScroll) != 0; }
    uint16_t GetFlags() const { return mFlags; }
    int32_t GetMaxLength() const { return mMaxLength; }
    const qel_CRect& GetTextInsets() const { return mTextInsets; }
    // Then UpdateTextRect.
    void SetTextInsets(const qel_CRect& insets);
    void SetFrameColor(const qel_CColor& colour);
    bool IsEditing() const { return mEditing; }
    bool IsCommitted() const { return mCommitted; }
    bool IsUndoableTyping() const { return mUndoableTyping; }
    void SetUndoableTyping(bool undoable) { mUndoableTyping = undoable; }
    bool IsUpToDate() const { return mUpToDate; }
    void SetUpToDate() { mUpToDate = true; }
    void ClearUpToDate() { mUpToDate = false; }
    void SetIgnoreSelectionNotices(bool ignore) { mIgnoreSelectionNotices = ignore; }

    qel_CString GetText() const;
    int32_t GetTextLength() const;
    // Empty when the selection is.
    qel_CString GetSelectedText() const;
    // Characters that are not blank: ASCII ones for which isgraph holds, and every
    // character beyond ASCII but the no-break and ideographic spaces.
    int32_t CountGraphicChars() const;
    bool HasRoomFor(int32_t count) const;
    void GetSelection(int32_t& start, int32_t& end) const;
    qel_CPoint GetScrollOrigin() const;
    void ScrollTo(const qel_CPoint& origin);
    void SetMultiLine(bool multiLine);
    void RecalcText();
    // The current width and the helper's text height.
    void UpdatePreferredSize();
    // The text rectangle (local bounds, inset by the frame and the text insets) in canvas
    // coordinates, handed to the helper.
    void UpdateTextRect();

    // Changing the text from code; each announces 'EDch' and is not a user change.
    void SetText(const qel_CString& text);
    void ClearText();
    void InsertText(const qel_CString& text);
    void InsertTextAt(const qel_CString& text, int32_t position);
    void SetSelection(int32_t start, int32_t end);
    void SelectAll();
    void SetFont(const qel_CTextStyle& font);
    // The font last given to SetFont; none before.
    const std::optional<qel_CTextStyle>& GetFont() const { return mFont; }

    // After every change of the text: a user change starts the edit's typing command when
    // there is none yet; any other change ends the typing step. Announces 'EDch'.
    void NoteTextChanged(bool userEdit);
    // Ends the edit: 'EDac' when the text differs from the saved one, else 'EDcn'. Nothing
    // when the edit is already ended.
    void CommitEdit();
    // Puts the saved text back and announces 'EDch', then 'EDcn'; the edit is ended.
    void CancelEdit();
    // Whether the command ends the edit before it is carried out: not Undo while the edit
    // has typing to undo, not Redo during an edit, not 2539; every other command does.
    bool EndsEdit(int32_t command) const;
    // Cut, Copy, Paste, Clear and Select All; answers whether it did something.
    bool DoEditCommand(int32_t command);
    // The Edit menu's command of a standard editing key: with the command key (Ctrl here)
    // and no option or control key, A Select All, C Copy, X Cut, V Paste, Z Undo and
    // shift-Z Redo; 0 for any other key.
    static int32_t GetEditKeyCommand(const qel_CVirtualKeyEvent& event);
    // A standard editing key, sent from this view along the target chain as its Edit menu
    // command, so that it works in every field whether or not its window has an Edit menu.
    // Answers true for the keys of Select All, Copy, Cut and Paste even when nothing took
    // them (the keys are the field's), and for Undo and Redo only when something took
    // them; false for other keys.
    bool HandleEditKey(const qel_CVirtualKeyEvent& event);

    // Hooks: the selection changed (helper notices, when the view listens to its helper);
    // the view gained (true) or lost the keyboard focus.
    virtual bool OnSelectionChanged(int32_t start, int32_t end);
    virtual void OnFocusChanged(bool focused);
    // With the caret's idle step.
    virtual void Idle();

    // Visible in its hierarchy.
    bool CanBeTarget() const override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    bool HandleCharKey(const qel_CCharKeyEvent& event) override;
    // notify: select the whole text.
    void OnBecameTarget(bool notify) override;
    void OnResignedTarget() override;
    void SetShown(bool shown) override;
    void Draw(qel_CCanvas& canvas) override;
    bool AdjustCursor(const qel_CPoint& point) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void OnVisibilityChanged(bool visible) override;
    void OnCanvasLocationChanged(const qel_CPoint& point) override;
    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    // The platform's helper for the rectangle, initialised with the arguments.
    virtual std::unique_ptr<qel_CEditViewHelper> CreateHelper(const qel_CRect& textRect, const qel_CString& text,
                                                              const qel_CTextStyle& font, int32_t alignment,
                                                              uint16_t flags) = 0;
    // The helper's drawing for printing and pictures.
    virtual void DrawForOutput(qel_CGraphicsContext& context, const qel_CRect& rect);

private:
    // The history the edit's mark is in; null without an owner or undoable typing.
    qel_CUndoHistory* GetHistory() const;
    qel_CRect GetTextRectLocal() const;
    // Starts an edit: the text saved, the typing base taken, the mark added.
    void BeginEdit();
    // Before a user change: a view that kept the target after its edit ended starts a
    // new edit.
    void ResumeEdit();
    // The edit's mark and what follows it leave the history.
    void DropMark();
    // Caret keys: arrows and Home and End, extending with shift; false for other keys.
    bool MoveCaret(const qel_CVirtualKeyEvent& event);

    std::optional<qel_CString> mSavedText;
    // The text before the next user change: what a typing command undoes to.
    qel_CString mTypingBase;
    uint16_t mFlags;
    std::optional<qel_CTextStyle> mFont;
    int32_t mMaxLength;
    qel_CRect mTextInsets{0, 0, 0, 0};
    bool mEditing = false;
    bool mCommitted = false;
    bool mMarked = false;
    bool mIgnoreSelectionNotices = false;
    bool mUpToDate = false;
    bool mUndoableTyping = true;
    std::unique_ptr<qel_CEditViewHelper> mHelper;
    qel_CColor mFrameColor;
};

// The single-style edit view: one font for the whole text, from the platform's simple
// helper (qel_MEditHelperFactory).
class qel_CSimpleEditView : public qel_CEditView {
public:
    // Builds the view, then Initialize; throws what that throws (the view is then not made).
    qel_CSimpleEditView(qel_CSuperView* superView, const qel_CRect& frame, const qel_CString& text,
                        const qel_CTextStyle& font, int32_t alignment, qel_FourCC viewId, int32_t maxLength,
                        uint16_t flags);

protected:
    std::unique_ptr<qel_CEditViewHelper> CreateHelper(const qel_CRect& textRect, const qel_CString& text,
                                                      const qel_CTextStyle& font, int32_t alignment,
                                                      uint16_t flags) override;
};
