// vl_CImportChoicesView: the controls of the current panel of an import module, one row per
// choice, that write the user's changes back into the choices.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <map>

class vl_CImportChoice;
class vl_CStdImportOrigin;

// Rows from the top (left 5, 5 apart): a check box 15 high as wide as the view for a check
// box; one cluster n x 20 high for a run of n radio buttons, the last one that is on
// selected; the title as text for a static text; a labelled edit field showing the value
// for an edit text; nothing for a control of another kind. Titles and comments are shown
// as plain text, never interpreted. Row views get ids 1, 2, 3, ... in order, each kept with
// its choice (a cluster with the first choice of its run). The view's preferred size is
// the rows' extent, for the scroller it sits in.
//
// A check box or cluster changed sets the choices' on flags; a typed value reaches its
// choice when typing ends, if the choice accepts it (vl_CImportChoice::IsValidText),
// otherwise the field shows the choice's value again; both mark the document changed.
// Typing ends before any other notification is handled, on a press in the view and when
// a request starts. The rows are built again when the origin's current element changes
// ('OESC'). While the mouse is over a row, its choice's comment is the status text. The
// origin is borrowed and forgotten when it goes. Main thread.
class vl_CImportChoicesView : public qel_CSuperView, public qel_MReceiver {
public:
    vl_CImportChoicesView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CStdImportOrigin& origin);

    // Deletes the rows and makes those of the current element.
    void Rebuild();
    // The choice of a row (for a cluster, its first choice), or null.
    vl_CImportChoice* GetChoiceOf(qel_FourCC viewId) const;
    // The choice whose control is at the local point, or null.
    vl_CImportChoice* FindChoiceAt(const qel_CPoint& point);
    // Commits or restores the text of every edit field and ends its typing.
    void EndTyping();

    void InstallHandlers() override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    bool UpdateStatusText(const qel_CPoint& point) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    class CConfigureOneChoiceElement;

    void EndTypingIn(qel_CView& field);
    void MarkChanged();

    vl_CStdImportOrigin* mOrigin;
    std::map<qel_FourCC, vl_CImportChoice*> mControls;
    bool mEnding = false;
    // Whether rows made by Rebuild install their handlers themselves.
    bool mInstallRows = true;
};
