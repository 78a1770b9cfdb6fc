/*
 * Builds the controls of a survey's panel, lays them out and keeps them in step with the origin,
 * which holds the data. The constructor starts listening, CreateSubviews makes the controls, and
 * InstallHandlers, which needs them, fills the check box and connects the format popup to the
 * table's layout. Clicks and edits come back as notifications: ReceiveNotification passes a
 * control's message to HandleControl, which calls the origin, and answers changes of origin, lock
 * or cell editing with Refresh or UpdateUploadControls. Both of these end in Layout, because the
 * origin's addresses decide which controls take up room.
 */
#include "sy_CSurveyPanelView.h"

#include "qel_CCanvas.h"
#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPushButtonView.h"
#include "qel_CScrollerView.h"
#include "qel_CStdFonts.h"
#include "qel_CTableView.h"
#include "qel_CTextButtonView.h"
#include "qel_CTextResource.h"
#include "qel_CURLButtonView.h"
#include "qel_CViewContext.h"
#include "qel_UStringLists.h"
#include "sy_CFormatPopupHandler.h"
#include "sy_CSurveyOrigin.h"
#include "sy_CSurveyTableModel.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_COriginViewCreator.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {

constexpr int16_t kTexts = vl_UResourceIDs::kSurveyTextsList;
constexpr int32_t kUploadItem = 1;
constexpr int32_t kUploadedItem = 2;
constexpr int32_t kDownloadItem = 3;
constexpr int32_t kReplaceItem = 5;
constexpr int32_t kViewSurveyItem = 9;
constexpr int32_t kInstructionsItem = 10;
constexpr int32_t kReplaceTipText = 29696;
constexpr int32_t kViewTipText = 29697;
// The question list sends the two editing codes on from its table. sy_CSurveyTableModel.cpp spells
// out the same values, and both places must agree or the panel no longer hears of an edit.
constexpr qel_FourCC kEditingChanged = qel_FourChar("EDch");
constexpr qel_FourCC kEditingCancelled = qel_FourChar("EDcn");
constexpr qel_FourCC kCategoriesChanged = qel_FourChar("CStC");
// kEdge is the margin to the panel's sides and the inset of the instructions text, kGap the space
// between stacked rows. kDownloadRight is the right margin that the download button and the view
// link share, so their right edges line up.
constexpr double kEdge = 4;
constexpr double kGap = 5;
constexpr double kDownloadRight = 20;
constexpr uint16_t kEditorFlags = kEditFramed | kEditMultiLine | kEditAutoScroll;

qel_CString Item(int32_t item)
{
    return qel_CStringListItem(kTexts, item).GetString();
}

// Layout reserves the label's band with this size and Draw places the label with it, so the two
// must go on using the same value.
double TextSize()
{
    return GetDefaultTextFont().GetSize();
}

} // namespace

// Listening starts before the controls exist, so Refresh, UpdateUploadControls and Layout test a
// control pointer before they do anything. Without a collection the panel follows the origin and
// the lock alone.
sy_CSurveyPanelView::sy_CSurveyPanelView(qel_CSuperView* superView, const qel_CRect& bounds, sy_CSurveyOrigin& origin)
    : vl_COriginPanelView(superView, bounds, nullptr, &origin)
{
    FollowLock();
    if (vl_CCaseDataNode* collection = origin.GetCollection())
        for (const qel_FourCC code : {kNotifyCaseValuesChanged, kNotifyCasesInserted, kNotifyCasesRemoved,
                                      kCategoriesChanged})
            ListenTo(collection->AsNotifier(), code);
    ListenTo(&origin, sy_CSurveyOrigin::kNotifyChanged);
}

sy_CSurveyPanelView::~sy_CSurveyPanelView()
{
    if (mFormatHandler != nullptr)
        delete RemoveHandler(mFormatHandler);
}

sy_CSurveyOrigin* sy_CSurveyPanelView::GetSurveyOrigin() const
{
    // The constructor takes no other kind of origin, so the static cast fits. Callers still test
    // the result for null.
    return static_cast<sy_CSurveyOrigin*>(GetOrigin());
}

void sy_CSurveyPanelView::CreateSubviews()
{
    vl_COriginPanelView::CreateSubviews();
    sy_CSurveyOrigin* origin = GetSurveyOrigin();
    // A set mUpload means that the controls exist already, so a repeated call adds nothing.
    if (mUpload != nullptr || origin == nullptr)
        return;
    mUpload = new qel_CPushButtonView(this, qel_CRect(), kUploadID, Item(kUploadItem));
    mReplace = new qel_CCheckBoxView(this, qel_CRect(), kReplaceID, Item(kReplaceItem));
    mReplace->SetToolTip(qel_CTextResource(kReplaceTipText).GetText());
    mDownload = new qel_CPushButtonView(this, qel_CRect(), kDownloadID, Item(kDownloadItem));
    const qel_CString link(origin->GetViewLink());
    mViewLink = new qel_CURLButtonView(this, qel_CRect(), kViewLinkID, qel_CString(), Item(kViewSurveyItem), link, link);
    mViewLink->SetToolTip(qel_CTextResource(kViewTipText).GetText());
    // Without a question table mQuestions stays null, which EndQuestionEdit and Layout allow for.
    if (sy_CSurveyTableModel* table = origin->GetQuestionTable()) {
        mQuestions = new sy_CSurveyListView(this, qel_CRect(0, 0, GetSize().x, 100), *table);
        mQuestions->CreateSubviews();
        ListenTo(mQuestions, kEditingChanged);
        ListenTo(mQuestions, kEditingCancelled);
    }
    mScroller = new qel_CEditTextScrollerView(this, qel_CRect(0, 0, 100, 40), kScrollerID);
    mScroller->CreateSubviews();
    // The edit view is a child of the scroller, not of the panel, so Layout gives its frame in the
    // scroller's coordinates, starting at 0, 0.
    mInstructions = new qel_CSimpleEditView(mScroller, qel_CRect(0, 0, 100, 40), qel_CString(origin->GetInstructions()),
                                            GetDefaultTextFont(), 0, kInstructionsID, kEditMaxLength, kEditorFlags);
    mInstructions->SetTextInsets(qel_CRect(kEdge, kEdge, kEdge, kEdge));
    mScroller->SetScrolledView(mInstructions);
    ListenTo(mInstructions, kNotifyEditAccepted);
    // The casts bring different view classes to the one type the list needs; ReceiveNotification
    // compares senders through the same cast.
    for (qel_MNotifier* control : {static_cast<qel_MNotifier*>(mUpload), static_cast<qel_MNotifier*>(mReplace),
                                   static_cast<qel_MNotifier*>(mDownload), static_cast<qel_MNotifier*>(mViewLink)})
        ListenTo(control, kNotifyViewChanged);
    Refresh();
    Layout();
}

void sy_CSurveyPanelView::InstallHandlers()
{
    vl_COriginPanelView::InstallHandlers();
    sy_CSurveyOrigin* origin = GetSurveyOrigin();
    if (origin == nullptr || mReplace == nullptr)
        return;
    mReplace->SetValue(origin->GetReplaceData());
    // Handlers can be installed more than once. The old handler is taken out and deleted first,
    // since the new one is bound to the owner, table and collection found now.
    if (mFormatHandler != nullptr) {
        delete RemoveHandler(mFormatHandler);
        mFormatHandler = nullptr;
    }
    sy_CSurveyTableModel* table = origin->GetQuestionTable();
    vl_CCollection* collection = vl_CCollection::CollectionOf(origin->GetCollection());
    qel_MCommandOwner* owner = GetCommandOwner() != nullptr ? GetCommandOwner() : origin->GetCommandOwner();
    if (table != nullptr && collection != nullptr && owner != nullptr) {
        mFormatHandler = new sy_CFormatPopupHandler(*owner, *table, *collection, GetPlatformWindow());
        AdoptHandler(mFormatHandler);
        // The layout opens the format menu and passes the choice to this handler; without one,
        // ChooseFormat does nothing. An owner the layout already has is kept, but a missing one is
        // filled in, because renames, question edits and new attributes are dropped without it.
        if (auto* layout = dynamic_cast<sy_CSurveyTableLayout*>(table->GetLayout())) {
            layout->SetPopupHandler(mFormatHandler);
            if (layout->GetCommandOwner() == nullptr)
                layout->SetCommandOwner(owner);
        }
    }
    Refresh();
    Layout();
}

void sy_CSurveyPanelView::Refresh()
{
    sy_CSurveyOrigin* origin = GetSurveyOrigin();
    if (origin == nullptr || mDownload == nullptr)
        return;
    mDownload->SetEnabled(origin->GetCollection() != nullptr && !IsLocked() && origin->HasSurveyAddress());
    UpdateUploadControls(origin->GetUploadAddress().IsValid(), origin->IsChanged());
    const qel_CString link(origin->GetViewLink());
    mViewLink->SetCopyText(link);
    mViewLink->SetAddress(link);
    Layout();
}

// The caller says what counts as changed, so the button can react before the origin does. With
// changed true the button has the title of item 1 and is enabled unless the panel is locked; with
// changed false it has the title of item 2 and is disabled.
void sy_CSurveyPanelView::UpdateUploadControls(bool hasUploadAddress, bool changed)
{
    if (mUpload == nullptr)
        return;
    mUpload->SetShown(hasUploadAddress);
    mReplace->SetShown(hasUploadAddress);
    if (hasUploadAddress) {
        mUpload->SetTitle(Item(changed ? kUploadItem : kUploadedItem));
        mUpload->SetEnabled(changed && !IsLocked());
    }
    Layout();
}

void sy_CSurveyPanelView::Draw(qel_CCanvas& canvas)
{
    vl_COriginPanelView::Draw(canvas);
    if (mScroller == nullptr)
        return;
    qel_CViewContext context(canvas, *this);
    const qel_CRect box = mScroller->GetFrameInSuper();
    // The label just above the instructions box, in the band the layout leaves for it.
    const double size = TextSize();
    // At a text size of 12 this point lies 2 + 9 = 11 above the box, inside the band of 12 + 5 =
    // 17 between table and box.
    context.DrawString(Item(kInstructionsItem), qel_CPoint(box.left, box.top - 2 - size * 0.75), GetDefaultTextFont(),
                       qel_CTextAlignment(0, 48), 1, GetPanelTextColours());
}

void sy_CSurveyPanelView::SizeChanged(const qel_CPoint& oldSize)
{
    vl_COriginPanelView::SizeChanged(oldSize);
    Layout();
}

// Works upwards from the bottom edge. With a height of 400, buttons 20 high, a row 16 high and a
// text size of 12, buttonTop is 376, rowTop 355 and the scroller starts at 355 * 2 / 3 + 12 + 5,
// about 253.7, and ends at 350. The table gets the top 236.7, which is two thirds of rowTop.
void sy_CSurveyPanelView::Layout()
{
    sy_CSurveyOrigin* origin = GetSurveyOrigin();
    if (mUpload == nullptr || origin == nullptr)
        return;
    const double width = GetSize().x;
    const double height = GetSize().y;
    const qel_CPoint upload = mUpload->GetPreferredSize();
    mUpload->SetFrame(qel_CRect(kEdge, height - kEdge - upload.y, kEdge + upload.x, height - kEdge));
    const qel_CPoint download = mDownload->GetPreferredSize();
    const double downloadRight = width - kDownloadRight;
    mDownload->SetFrame(qel_CRect(downloadRight - download.x, height - kEdge - download.y, downloadRight, height - kEdge));
    const double buttonTop = std::min(height - kEdge - upload.y, height - kEdge - download.y);

    // A control without its address counts as zero size. With both absent the row has no height,
    // and the table and the instructions share the space gained.
    const qel_CPoint box = origin->GetUploadAddress().IsValid() ? mReplace->GetPreferredSize() : qel_CPoint();
    const qel_CPoint link = origin->GetViewAddress().IsValid() ? mViewLink->GetPreferredSize() : qel_CPoint();
    const double rowHeight = std::max(box.y, link.y);
    const double rowBottom = buttonTop - kGap;
    const double rowTop = rowBottom - rowHeight;
    mReplace->SetFrame(qel_CRect(kEdge, rowTop, kEdge + box.x, rowTop + box.y));
    mViewLink->SetFrame(qel_CRect(downloadRight - link.x, rowTop, downloadRight, rowTop + link.y));

    const double scrollerTop = rowTop * 2 / 3 + TextSize() + kGap;
    // In a very low panel rowTop can turn negative; the limits here and below keep heights from
    // doing the same. A panel 40 high, with the sizes of the example above, has rowTop -5 and
    // scrollerTop about 13.7, so the scroller is 0 high, the edit view 1 and the table 0.
    const double scrollerBottom = std::max(scrollerTop, rowTop - kGap);
    const qel_CRect scroller(kEdge, scrollerTop, std::max(kEdge, width - kEdge), scrollerBottom);
    mScroller->SetFrame(scroller);
    mInstructions->SetFrame(qel_CRect(0, 0, scroller.GetWidth(), std::max(scroller.GetHeight(), 1.0)));
    if (mQuestions != nullptr)
        mQuestions->SetFrame(qel_CRect(0, 0, width, std::max(0.0, scrollerTop - kGap - TextSize())));
    Invalidate();
}

void sy_CSurveyPanelView::EndQuestionEdit()
{
    if (mQuestions != nullptr)
        mQuestions->EndCellEdit();
}

// Download, replace and upload end an open cell edit before they call the origin, so that it does
// not act while a question is still being typed.
void sy_CSurveyPanelView::HandleControl(qel_FourCC id)
{
    sy_CSurveyOrigin* origin = GetSurveyOrigin();
    if (origin == nullptr)
        return;
    qel_MCommandOwner* owner = GetCommandOwner() != nullptr ? GetCommandOwner() : origin->GetCommandOwner();
    if (id == kDownloadID) {
        if (IsLocked())
            return;
        EndQuestionEdit();
        origin->DownloadResults(GetPlatformWindow(), owner);
    } else if (id == kReplaceID) {
        EndQuestionEdit();
        origin->SetReplaceData(mReplace->GetValue());
    } else if (id == kUploadID) {
        EndQuestionEdit();
        origin->Upload(GetPlatformWindow(), owner);
    } else if (id == kViewLinkID) {
        Layout();
    }
}

void sy_CSurveyPanelView::ReceiveNotification(qel_CNotification& notification)
{
    vl_COriginPanelView::ReceiveNotification(notification);
    sy_CSurveyOrigin* origin = GetSurveyOrigin();
    if (origin == nullptr)
        return;
    const qel_FourCC code = notification.GetCode();
    qel_MNotifier* sender = notification.GetSender();
    if (code == kNotifyViewChanged) {
        if (sender == static_cast<qel_MNotifier*>(mUpload))
            HandleControl(kUploadID);
        else if (sender == static_cast<qel_MNotifier*>(mReplace))
            HandleControl(kReplaceID);
        else if (sender == static_cast<qel_MNotifier*>(mDownload))
            HandleControl(kDownloadID);
        else if (sender == static_cast<qel_MNotifier*>(mViewLink))
            HandleControl(kViewLinkID);
        // A view change from another sender ends here too.
        return;
    }
    if (code == kCategoriesChanged) {
        Invalidate();
    } else if (code == kNotifyCasesInserted || code == kNotifyCasesRemoved || code == kNotifyCaseValuesChanged) {
        // Case changes count while the origin's replace setting is on; the upload button is then
        // offered at once, without asking IsChanged.
        if (origin->GetReplaceData())
            UpdateUploadControls(origin->GetUploadAddress().IsValid(), true);
    } else if (code == kEditingChanged) {
        // Passes true while the typing still goes on. If the edit is cancelled, Refresh below puts
        // the button back to what IsChanged says.
        UpdateUploadControls(origin->GetUploadAddress().IsValid(), true);
    } else if (code == kNotifyEditAccepted && sender == static_cast<qel_MNotifier*>(mInstructions)) {
        origin->SetInstructions(mInstructions->GetText());
    } else if (code == kEditingCancelled || code == kNotifyLockChanged || code == sy_CSurveyOrigin::kNotifyChanged) {
        Refresh();
    }
}

void sy_RegisterSurveyPanel()
{
    std::unique_ptr<vl_COriginViewCreator> creator =
        std::make_unique<vl_LStdOriginViewCreator<sy_CSurveyOrigin, sy_CSurveyPanelView>>();
    RegisterOriginViewCreator(GetOriginViewCreatorRegistry(), sy_CSurveyOrigin::kClassID, creator);
}
