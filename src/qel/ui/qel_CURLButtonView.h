// qel_CURLButtonView: a button that shows a label and an underlined address and opens the
// address when its link is clicked.
#pragma once

#include "qel_CButtonView.h"
#include "qel_CString.h"
#include "qel_UCommands.h"

class qel_CGraphicsContext;

// The label and the link text sit side by side, a blank apart (unless either text brings
// its own), centred in the bounds inset by 5 and 1,
// in the application's default font; the link is underlined in the link colour (red while
// pressed). Only a click on the link text counts; a completed click opens the address
// (qel_UURLOpening::OpenAddress: web and mail addresses only) and then notifies. With an
// empty address the button draws nothing, takes no clicks and asks for no space. A context
// click offers "Copy URL" (command 2606), which puts the text to copy on the clipboard as
// text; its handler is the button's own. Owned by its super view. Main thread only.
class qel_CURLButtonView : public qel_CButtonView {
public:
    static constexpr int32_t kCopyURLCommand = qel_UCommands::kCopyURL;
    static constexpr int16_t kContextMenuID = 52;

    qel_CURLButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, const qel_CString& label,
                       const qel_CString& linkText, const qel_CString& copyText, const qel_CString& address);

    const qel_CString& GetAddress() const { return mAddress; }
    const qel_CString& GetCopyText() const { return mCopyText; }
    // The copy text, or the address when the copy text is empty.
    const qel_CString& GetTextToCopy() const { return mCopyText.empty() ? mAddress : mCopyText; }
    void SetCopyText(const qel_CString& text);
    // A new address changes the preferred size, redraws and broadcasts 'VwCh'.
    void SetAddress(const qel_CString& address);

    // The link text's rectangle in local coordinates (empty with an empty address).
    qel_CRect GetLinkRect() const;
    qel_CRect GetLabelRect() const;

    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void Draw(qel_CCanvas& canvas) override;
    bool AdjustCursor(const qel_CPoint& point) override;
    void FinishClick() override;
    // Menu 52 while the address is not empty; none otherwise, or when the program has no
    // menu 52.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    // A button never holds the target, so the chosen command would not come back to its
    // handler through the window's chain: the copy is obeyed here.
    void OnContextMenuChoice(qel_CPopupMenu& menu, int32_t command) override;

private:
    struct SLayout {
        qel_CRect label;
        qel_CRect link;
    };
    SLayout Layout() const;
    // The blank between the label and the link when neither text brings one.
    double Gap() const;
    void UpdatePreferredSize();

    // The copy handler, adopted (owned) by the button.
    qel_MEventHandler* mCopyHandler = nullptr;
    qel_CString mLabel;
    qel_CString mLinkText;
    qel_CString mCopyText;
    qel_CString mAddress;
};
