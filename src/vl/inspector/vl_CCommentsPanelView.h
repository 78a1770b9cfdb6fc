// vl_CCommentsPanelView: the Comments tab of a collection's inspector, a scrolled text field
// in which the user edits the collection's comment in place.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"
#include "qel_MTabKeyHandler.h"

class qel_CEditTextScrollerView;
class qel_CSimpleEditView;
class vl_CCommentsPanelModel;

// A super view (id 0) holding the scroller ('ScVw') inset by 4 and with a 12-unit band free
// at the bottom, and inside it the multi-line editor ('cpve', at most 31744 characters,
// margins 4) on the model's comment. Each accepted edit ('EDac') hands the whole text to the
// model; an edit still open when the view goes is accepted first, so that switching tabs
// keeps it. The Tab key puts the keyboard focus into the text. A change of the preferences
// gives the editor the current default text font. The model is not owned and outlives the
// view. Owned by its super view; main thread only.
class vl_CCommentsPanelView : public qel_CSuperView, public qel_MReceiver, public qel_MTabKeyHandler {
public:
    static constexpr qel_FourCC kScrollerID = qel_FourChar("ScVw");
    static constexpr qel_FourCC kEditorID = qel_FourChar("cpve");

    vl_CCommentsPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CCommentsPanelModel& model);
    ~vl_CCommentsPanelView() override;

    // Fills the band around the scroller with the scheme's face colour.
    void Draw(qel_CCanvas& canvas) override;
    void OnPreferencesChanged() override;
    void CreateSubviews() override;
    // The editor becomes the keyboard target; true.
    bool TakeTabFocus() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    qel_CEditTextScrollerView* GetScroller() const { return mScroller; }
    qel_CSimpleEditView* GetEditor() const { return mEditor; }

private:
    qel_CEditTextScrollerView* mScroller = nullptr;
    qel_CSimpleEditView* mEditor = nullptr;
    vl_CCommentsPanelModel& mModel;
};
