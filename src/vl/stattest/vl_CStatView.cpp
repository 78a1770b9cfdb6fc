#include "vl_CStatView.h"

#include "qel_CCanvas.h"
#include "qel_CControlTextView.h"
#include "vl_CControlTextView.h"
#include "qel_CMenu.h"
#include "qel_CSpecialViews.h"
#include "qel_CStdFonts.h"
#include "qel_CTableControlText.h"
#include "qel_CViewContext.h"
#include "vl_CAttributePanel.h"
#include "vl_CStatModel.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestRegistry.h"
#include "vl_CTestSpecificViewCreator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The model's codes after which the result text is shown again.
constexpr qel_FourCC kTextCodes[] = {qel_FourChar("Csch"), qel_FourChar("Csin"), qel_FourChar("Csrm"),
                                     kNotifyStatStateChanged, kNotifyStatVerboseChanged, qel_FourChar("Tain"),
                                     qel_FourChar("Tarm"), kNotifyTestTextsCleared};
// The codes of the specific view's tables.
constexpr qel_FourCC kTableCodes[] = {qel_FourChar("TBcc"), qel_FourChar("TBci"), qel_FourChar("TBcr"),
                                      qel_FourChar("TBri"), qel_FourChar("TBrr")};
// Left, top, fixed width and height: the subviews Relayout places keep the frame it gives.
constexpr uint16_t kPlacedByRelayout = kBindLeft | kBindTop | kBindFixedWidth | kBindFixedHeight;

template <size_t N>
bool IsOneOf(uint32_t code, const qel_FourCC (&codes)[N])
{
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}
}  // namespace

vl_CStatView::vl_CStatView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CStatModel& model,
                           vl_CStatComponent* component, qel_CMenu* objectMenu)
    : qel_CSuperView(superView, frame, viewId), mModel(model), mComponent(component), mObjectMenu(objectMenu)
{
    for (const qel_FourCC code : kTextCodes)
        ListenTo(&mModel, code);
    for (const qel_FourCC code : kTableCodes)
        ListenTo(&mModel, code);
    for (const qel_FourCC code : {kNotifyStatSelectionChanged, kNotifyStatTestReplaced, kNotifyChangeBatchEnds})
        ListenTo(&mModel, code);
}

vl_CStatView::~vl_CStatView() = default;

void vl_CStatView::CreateSubviews()
{
    if (mPanel != nullptr)
        return;
    mPanel = new vl_CAttributePanel(this, qel_CRect(), vl_CAttributePanel::kViewID, mModel, mComponent);
    // Placed by Relayout at every size change: bindings that followed the size as well
    // would move them twice.
    mPanel->SetBinding(kPlacedByRelayout);
    mTextView = new vl_CControlTextView(this, qel_CRect(), kTextViewID, GetDefaultTextFont());
    mTextView->SetBinding(kPlacedByRelayout);
    Relayout();
    ShowCurrentText();
}

void vl_CStatView::InstallHandlers()
{
    qel_CSuperView::InstallHandlers();
    RebuildSpecificView();
}

void vl_CStatView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    Relayout();
}

void vl_CStatView::OnSubviewPreferredSizeChanged(qel_CView* view)
{
    qel_CSuperView::OnSubviewPreferredSizeChanged(view);
    if (view != nullptr && view == mSpecificView)
        Relayout();
}

void vl_CStatView::ShowCurrentText()
{
    if (mTextView == nullptr)
        return;
    qel_CControlText* text = &mModel.GetResultText();
    if (mTextView->GetControlText() == text)
        mTextView->Rebuild();
    else
        mTextView->AttachControlText(text, true);
}

void vl_CStatView::Relayout()
{
    const qel_CRect bounds = GetLocalBounds();
    double top = bounds.top;
    const vl_CStatTest& test = mModel.GetTest();
    if (mPanel != nullptr) {
        const bool shown = test.IsRealTest();
        mPanel->SetShown(shown);
        if (shown) {
            mPanel->SetFrame(qel_CRect(bounds.left + 4, bounds.top + 4, bounds.right - 4,
                                       bounds.top + 4 + mPanel->GetPreferredHeight()));
            top = bounds.top + 4 + mPanel->GetPreferredHeight();
        }
    }
    if (mSpecificView != nullptr) {
        const bool shown = test.HasResults();
        mSpecificView->SetShown(shown);
        if (shown) {
            const qel_CPoint preferred = mSpecificView->GetPreferredSize();
            const double width = std::max(preferred.x, bounds.right - bounds.left - 2);
            mSpecificView->SetFrame(qel_CRect(2, top + 1, 2 + width, top + 1 + preferred.y));
            top = top + 1 + preferred.y;
        }
    }
    if (mTextView != nullptr)
        mTextView->SetFrame(qel_CRect(bounds.left + 1, top + 1, bounds.right - 1, std::max(top + 1, bounds.bottom - 1)));
}

void vl_CStatView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    qel_CRect bounds = GetLocalBounds();
    bounds.right -= 1;
    bounds.bottom -= 1;
    context.DrawLine(qel_CPoint(bounds.left, bounds.top), qel_CPoint(bounds.left, bounds.bottom));
    if (mPanel == nullptr || !mPanel->IsShown())
        return;
    // A rule across the top, and one halfway between the panel and what follows it.
    context.DrawLine(qel_CPoint(bounds.left, bounds.top), qel_CPoint(bounds.right, bounds.top));
    const qel_CRect panel = mPanel->GetFrameInSuper();
    const qel_CView* next = mSpecificView != nullptr && mSpecificView->IsShown() ? mSpecificView : mTextView;
    const double below = next != nullptr ? next->GetFrameInSuper().top : panel.bottom;
    const double y = std::floor((panel.bottom + below) / 2);
    context.DrawLine(qel_CPoint(bounds.left, y), qel_CPoint(bounds.right, y));
}

void vl_CStatView::ForgetSpecificView()
{
    if (mWatchedTest != nullptr)
        StopListening(mWatchedTest);
    mWatchedTest = nullptr;
    if (mSpecificView != nullptr) {
        qel_CView* view = mSpecificView;
        mSpecificView = nullptr;
        RemoveSubview(view);
        delete view;
    }
}

void vl_CStatView::RebuildSpecificView()
{
    ForgetSpecificView();
    vl_CStatTest& test = mModel.GetTest();
    qel_CSuperView* view =
        CreateTestSpecificView(GetTestSpecificViewRegistry(), test.GetClassID(), this, GetLocalBounds(), &test);
    if (view != nullptr) {
        mSpecificView = view;
        mWatchedTest = &test;
        ListenTo(mWatchedTest, kNotifyNotifierDying);
        view->SetBinding(kPlacedByRelayout);
    }
    Relayout();
}

void vl_CStatView::SetKindPopup(qel_CPopupMenuView* popup)
{
    mKindPopup = popup;
    RebuildPopup();
}

void vl_CStatView::RebuildPopup()
{
    if (mKindPopup == nullptr)
        return;
    mKindPopup->RemoveAllItems();
    std::vector<qel_CString> names;
    vl_CStatTestRegistry::Instance().GetMenuNames(mModel.GetKind(), names);
    int32_t command = kFirstPopupCommand;
    for (const qel_CString& name : names) {
        if (name.empty())
            mKindPopup->AppendSeparator();
        else
            mKindPopup->AppendItem(name, command++);
    }
    UpdatePopupTitle();
}

void vl_CStatView::UpdatePopupTitle()
{
    if (mKindPopup != nullptr)
        mKindPopup->SetCurrentText(vl_CStatTestRegistry::GetMenuName(mModel.GetTest().GetMenuNameIndex()));
}

void vl_CStatView::RebuildObjectMenu()
{
    if (mObjectMenu == nullptr)
        return;
    mObjectMenu->RemoveAllItems();
    mModel.AddMenuItems(*mObjectMenu);
}

void vl_CStatView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (mWatchedTest != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(mWatchedTest)) {
        if (code == kNotifyNotifierDying) {
            // The test goes before the model replaces it: its view goes at once.
            mWatchedTest = nullptr;
            ForgetSpecificView();
        }
        return;
    }
    const bool quiet = !mModel.IsInChangeBatch();
    if (code == kNotifyStatTestReplaced) {
        if (!quiet) {
            mTextPending = mSpecificPending = true;
            return;
        }
        ShowCurrentText();
        RebuildSpecificView();
        RebuildPopup();
        RebuildObjectMenu();
        Invalidate();
    } else if (IsOneOf(code, kTextCodes)) {
        if (!quiet) {
            mTextPending = true;
            return;
        }
        ShowCurrentText();
        Relayout();
        Invalidate();
    } else if (IsOneOf(code, kTableCodes)) {
        if (!quiet) {
            mLayoutPending = true;
            return;
        }
        Relayout();
        Invalidate();
    } else if (code == kNotifyStatSelectionChanged) {
        Invalidate();
    } else if (code == kNotifyChangeBatchEnds) {
        const bool text = mTextPending, specific = mSpecificPending;
        bool layout = mLayoutPending;
        mTextPending = mLayoutPending = mSpecificPending = false;
        if (text) {
            ShowCurrentText();
            layout = true;
        }
        if (specific) {
            RebuildSpecificView();
            UpdatePopupTitle();
            RebuildObjectMenu();
        } else if (layout) {
            Relayout();
        }
        Invalidate();
    }
}
