// qel_CRichEditView and qel_CControlTextView: an edit view that shows a control text and
// turns keys, clicks and selection moves into operations of its nuggets.
#pragma once

#include "qel_CEditView.h"
#include "qel_CTextNugget.h"

#include <vector>

class qel_CControlText;

// The edit view for texts of several runs. Its helper comes from the platform's text
// engine; a helper that keeps one style draws all runs in the view's style (the runs'
// faces and colours are applied through the helper's run operations, which such a helper
// ignores).
class qel_CRichEditView : public qel_CEditView {
public:
    qel_CRichEditView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t maxLength,
                      uint16_t flags);

protected:
    std::unique_ptr<qel_CEditViewHelper> CreateHelper(const qel_CRect& textRect, const qel_CString& text,
                                                      const qel_CTextStyle& font, int32_t alignment,
                                                      uint16_t flags) override;
};

// Shows one control text (not owned; the view forgets it when it announces -102). The
// edit view is read-only: every change goes through the nuggets, Cut, Paste and Clear
// (and their keys) through the value being edited. Select All selects that value, and
// Undo while it is typed in takes the typing back. Rebuilds (takes the runs of all nuggets again) on 'CTac', once
// at the end of a change batch of the control text; follows 'CTsc' with its selection.
// Main thread only.
class qel_CControlTextView : public qel_CRichEditView {
public:
    qel_CControlTextView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                         const qel_CTextStyle& style, uint16_t flags = kEditMultiLine);
    ~qel_CControlTextView() override;

    // Nothing when already attached; gives the control text this view's command owner.
    void AttachControlText(qel_CControlText* text, bool rebuildNow);
    qel_CControlText* GetControlText() const { return mControlText; }

    bool ObeyCommand(const qel_CMenuEvent& event) override;
    // A click on a nugget with choices pops them up; other clicks place the caret (a
    // double click selects the word, or the whole of an editable value).
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    bool HandleCharKey(const qel_CCharKeyEvent& event) override;
    void OnResignedTarget() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    bool OnSelectionChanged(int32_t start, int32_t end) override;

    // Selects the nugget at the offset, shows its choices and types the chosen one in.
    virtual void PopUpChoices(int32_t offset, const qel_CPoint& point);
    // The chosen item's number from 1, 0 for none.
    virtual int32_t ShowChoicesMenu(const qel_CPoint& point, const std::vector<qel_CString>& choices,
                                    int32_t currentIndex);
    virtual qel_CTextStyle GetNuggetStyle(const qel_CTextNugget* nugget);
    // The nugget's run of that index (its GetRun here); a view may restyle it.
    virtual bool GetNuggetRun(const qel_CTextNugget* nugget, int32_t index, qel_STextRun& run);
    virtual void AppendNuggetRuns(qel_CTextNugget* nugget);
    // Takes the text of all nuggets again; the caret stays at the end of the selection.
    virtual void Rebuild();

private:
    void DeleteAtSelection(bool forward);
    // Paste (the clipboard's text up to its first line break), Cut or Clear of the
    // selection, through the current nugget; false when there is nothing to do.
    bool ReplaceInCurrentNugget(int32_t command);
    // Control characters (Enter, Tab, Return, Escape and the like) type nothing.
    void TypeCharacter(char32_t c);

    qel_CControlText* mControlText = nullptr;
    bool mRebuildPending = false;
    bool mRebuilding = false;
    qel_CTextStyle mStyle;
};
