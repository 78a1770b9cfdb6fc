/*
 * Lays out a label and a link side by side and narrows the button's clicks and cursor to the
 * link's rectangle. Layout is worked out afresh from the texts and the bounds at each use, so
 * drawing and hit testing agree without stored positions. The address acts as the switch: while it
 * is empty there is no size, drawing, hit area or context menu. Copying runs through one handler
 * that the button adopts and that the context menu choice calls directly.
 */
#include "qel_CURLButtonView.h"

#include "qel_CCursor.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CMenu.h"
#include "qel_CMenuHandler.h"
#include "qel_CResourceFile.h"
#include "qel_MClipboardService.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextAlignment.h"
#include "qel_CTextStyle.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"
#include "qel_USystemCursors.h"
#include "qel_UURLOpening.h"

#include <algorithm>

namespace {

constexpr qel_CColor kLinkColor = qel_CColor::From8Bit(0, 0, 204);
constexpr qel_CColor kPressedLinkColor = qel_CColor::From8Bit(255, 0, 0);

const qel_CTextStyle& LabelStyle()
{
    return GetStandardFonts().GetProportionalStyle();
}

qel_CTextStyle LinkStyle()
{
    // Works on a copy, so the shared label style is not underlined too; face bits already set are
    // kept.
    qel_CTextStyle style = LabelStyle();
    style.SetFace(style.GetFace() | kFaceUnderline);
    return style;
}

qel_CPoint Measure(const qel_CString& text, const qel_CTextStyle& style)
{
    return text.empty() ? qel_CPoint(0, 0) : qel_CGraphicsContext::MeasureStringOffscreen(text, style);
}

// Enables Copy URL while there is text to copy, and puts that text on the clipboard.
class CCopyURLHandler : public qel_CMenuItemHandler {
public:
    explicit CCopyURLHandler(const qel_CURLButtonView& button)
        : qel_CMenuItemHandler(qel_CURLButtonView::kCopyURLCommand), mButton(button)
    {
    }
    bool IsItemEnabled() override { return !mButton.GetTextToCopy().empty(); }
    bool DoCommand(const qel_CMenuEvent&) override
    {
        const qel_CString& text = mButton.GetTextToCopy();
        const std::unique_ptr<qel_CInterchangeFormatData> data =
            MakeTextFormatData(std::string_view(text.data(), text.size()));
        // The service gets a bare pointer, while the data stays owned here and is destroyed on
        // return.
        qel_MClipboardService::Get().PutFormats({data.get()});
        return true;
    }

private:
    // Borrowed: the button adopts this handler. The text is read from the button at each command,
    // so a later SetCopyText or SetAddress is taken into account.
    const qel_CURLButtonView& mButton;
};

} // namespace

qel_CURLButtonView::qel_CURLButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                       const qel_CString& label, const qel_CString& linkText,
                                       const qel_CString& copyText, const qel_CString& address)
    : qel_CButtonView(superView, frame, viewId, false),
      mLabel(label),
      mLinkText(linkText),
      mCopyText(copyText),
      mAddress(address)
{
    auto* copy = new CCopyURLHandler(*this);
    AdoptHandler(copy);
    mCopyHandler = copy;
    UpdatePreferredSize();
}

std::unique_ptr<qel_CPopupMenu> qel_CURLButtonView::CreateContextMenu(const qel_CMouseEvent&)
{
    const qel_CResourceFile& file = qel_CResourceFile::Get();
    // With an address present GetTextToCopy cannot be empty, so the menu is never offered with
    // nothing to copy. The menu is looked up before it is built from the file below.
    if (mAddress.empty() || file.FindMenu(kContextMenuID) == nullptr)
        return nullptr;
    auto menu = std::make_unique<qel_CPopupMenu>(kContextMenuID, qel_CString());
    menu->CopyItemsFrom(qel_CMenu(file, kContextMenuID));
    return menu;
}

void qel_CURLButtonView::OnContextMenuChoice(qel_CPopupMenu&, int32_t command)
{
    if (command == kCopyURLCommand && mCopyHandler != nullptr)
        mCopyHandler->ObeyCommand(qel_CMenuEvent(command, kContextMenuID, 1, GetPlatformWindow()));
}

void qel_CURLButtonView::SetCopyText(const qel_CString& text)
{
    // The copy text is neither drawn nor measured, so a change needs no new layout, redraw or
    // notification.
    if (text != mCopyText)
        mCopyText = text;
}

void qel_CURLButtonView::SetAddress(const qel_CString& address)
{
    if (address == mAddress)
        return;
    // Stored before UpdatePreferredSize, which reads it. The address is not measured itself; it
    // only switches the size between zero and that of the label and link text.
    mAddress = address;
    UpdatePreferredSize();
    Invalidate();
    NotifyViewChanged();
}

void qel_CURLButtonView::UpdatePreferredSize()
{
    if (mAddress.empty()) {
        SetPreferredSize(qel_CPoint(0, 0));
        return;
    }
    const qel_CPoint label = Measure(mLabel, LabelStyle());
    const qel_CPoint link = Measure(mLinkText, LinkStyle());
    // A label of 60 by 12, a gap of 4 and a link of 80 by 14 ask for 144 by 14. The side insets
    // are not added: at a width of 144, Layout starts the text at 5 + (134 - 144) / 2 = 0, which
    // fills the width exactly.
    SetPreferredSize(qel_CPoint(label.x + Gap() + link.x, std::max(label.y, link.y)));
}

// The tests for empty texts must come first, since back() and front() are undefined on an empty
// string. "Data from" and "the provider" get one blank in the label's style; "Data from " with its
// own blank gets 0.
double qel_CURLButtonView::Gap() const
{
    // "Data from" and "the provider" read as two words, whatever blanks the texts end with.
    if (mLabel.empty() || mLinkText.empty() || mLabel.back() == ' ' || mLinkText.front() == ' ')
        return 0;
    return Measure(qel_CString(" "), LabelStyle()).x;
}

qel_CURLButtonView::SLayout qel_CURLButtonView::Layout() const
{
    // Both rectangles stay empty, which HitsLink refuses, so clicks and cursor need no address
    // test of their own.
    if (mAddress.empty())
        return SLayout{};
    qel_CRect area = GetLocalBounds();
    area.Inset(5, 1, 5, 1);
    const qel_CPoint label = Measure(mLabel, LabelStyle());
    const qel_CPoint link = Measure(mLinkText, LinkStyle());
    const double gap = Gap();
    // In bounds 200 wide the area runs from 5 to 195. With a label of 60, a gap of 4 and a link of
    // 80, left is 5 + (190 - 144) / 2 = 28, the label spans 28 to 88 and the link 92 to 172. Text
    // wider than the area sticks out equally on both sides.
    const double left = area.left + ((area.right - area.left) - (label.x + gap + link.x)) / 2;
    SLayout layout;
    layout.label = qel_CRect(left, area.top, left + label.x, area.top + label.y);
    layout.link = qel_CRect(left + label.x + gap, area.top, left + label.x + gap + link.x, area.top + link.y);
    return layout;
}

qel_CRect qel_CURLButtonView::GetLinkRect() const
{
    return Layout().link;
}

qel_CRect qel_CURLButtonView::GetLabelRect() const
{
    return Layout().label;
}

namespace {

// A link from 92 to 172 takes x from 91 to 173, both ends included. Without the test for empty,
// the tolerance would turn an empty rectangle into a small target around its corner.
bool HitsLink(const qel_CRect& link, const qel_CPoint& local)
{
    // A tolerance of one unit around the text.
    return !link.IsEmpty() && local.x >= link.left - 1 && local.x <= link.right + 1 && local.y >= link.top - 1 &&
           local.y <= link.bottom + 1;
}

} // namespace

// A press off the link answers false before the base class sees it, so the button does not start a
// click there.
bool qel_CURLButtonView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (!HitsLink(GetLinkRect(), CanvasToLocal(event.GetLocalWhere())))
        return false;
    return qel_CButtonView::HandleMouseDown(event);
}

void qel_CURLButtonView::Draw(qel_CCanvas& canvas)
{
    if (mAddress.empty())
        return;
    const SLayout layout = Layout();
    qel_CViewContext context(canvas, *this);
    const qel_CTextAlignment topLeft(kAlignLeft, kAlignTop);
    qel_CPenColors labelPen;
    InitPenColors(labelPen, BlackColor, WhiteColor, kTransferOr);
    if (!mLabel.empty())
        context.DrawString(mLabel, layout.label.TopLeft(), LabelStyle(), topLeft, 1, labelPen);
    qel_CPenColors linkPen;
    // The colour follows the button's value at drawing time: a nonzero value shows the pressed
    // colour.
    InitPenColors(linkPen, GetValue() ? kPressedLinkColor : kLinkColor, WhiteColor, kTransferOr);
    if (!mLinkText.empty())
        context.DrawString(mLinkText, layout.link.TopLeft(), LinkStyle(), topLeft, 1, linkPen);
}

bool qel_CURLButtonView::AdjustCursor(const qel_CPoint& point)
{
    // The point is in window coordinates here, unlike the canvas point of a mouse press, hence the
    // other conversion.
    if (!HitsLink(GetLinkRect(), WindowToLocal(point)))
        return false;
    qel_USystemCursors::GetAppCursor141().Set();
    return true;
}

void qel_CURLButtonView::FinishClick()
{
    // The address is opened before the base class finishes the click, so listeners are told after
    // the attempt.
    if (!mAddress.empty())
        qel_UURLOpening::OpenAddress(mAddress);
    qel_CButtonView::FinishClick();
}
