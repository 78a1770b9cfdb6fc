/*
 * Stacks the attribute panel, a view special to the test's class where there is one, and the
 * scrolling result text, and keeps them in step with the model. Relayout places all three from the
 * top down. Changes arrive through ReceiveNotification, which acts at once or, during a change
 * batch of the model, notes what is pending and does it when the batch ends. The special view and
 * the menu handlers are tied to the current test, so they are rebuilt when another test takes its
 * place.
 */
#include "vl_CStatView.h"

#include "qel_CCanvas.h"
#include "qel_CControlTextView.h"
#include "vl_CControlTextView.h"
#include "qel_CMenu.h"
#include "qel_CScrollerView.h"
#include "qel_UStringLists.h"
#include "qel_CSpecialViews.h"
#include "qel_CStdFonts.h"
#include "qel_CTableControlText.h"
#include "qel_CViewContext.h"
#include "qel_CFrameView.h"
#include "vl_CAttributePanel.h"
#include "vl_CMultRegressFormulaHdlr.h"
#include "vl_CMultRegressionMenuHdlr.h"
#include "vl_CMultipleRegression.h"
#include "vl_CStatModel.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestRegistry.h"
#include "vl_CTestSpecificViewCreator.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {
// The model's codes after which the result text is shown again.
constexpr qel_FourCC kTextCodes[] = {qel_FourChar("Csch"), qel_FourChar("Csin"), qel_FourChar("Csrm"),
                                     kNotifyStatStateChanged, kNotifyStatVerboseChanged, qel_FourChar("Tain"),
                                     qel_FourChar("Tarm"), kNotifyTestTextsCleared};
// The codes of the specific view's tables.
constexpr qel_FourCC kTableCodes[] = {qel_FourChar("TBcc"), qel_FourChar("TBci"), qel_FourChar("TBcr"),
                                      qel_FourChar("TBri"), qel_FourChar("TBrr")};
// Kept where Relayout puts them (left, top, width and height fixed).
constexpr uint32_t kPlacedViewBinding = kBindLeft | kBindTop | kBindFixedWidth | kBindFixedHeight;
constexpr int16_t kFormulaItemTexts = vl_UResourceIDs::kFormulaItemsList;
constexpr double kTextMargin = 4;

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
    // These arrays are also what ReceiveNotification sorts codes by, so a code added to one of
    // them is both listened for and handled.
    for (const qel_FourCC code : kTextCodes)
        ListenTo(&mModel, code);
    for (const qel_FourCC code : kTableCodes)
        ListenTo(&mModel, code);
    for (const qel_FourCC code : {kNotifyStatSelectionChanged, kNotifyStatTestReplaced, kNotifyChangeBatchEnds})
        ListenTo(&mModel, code);
}

vl_CStatView::~vl_CStatView()
{
    // The frame view was given plain pointers to the handlers this view owns, so they are taken
    // out of it before the members are destroyed.
    RemoveTestMenuHandler();
}

qel_CControlTextView* vl_CStatView::GetTextView() const
{
    return mTextView;
}

void vl_CStatView::CreateSubviews()
{
    // The panel marks the subviews as made; a second call would otherwise create a second set.
    if (mPanel != nullptr)
        return;
    mPanel = new vl_CAttributePanel(this, qel_CRect(), vl_CAttributePanel::kViewID, mModel, mComponent);
    // Relayout places the panel and the scroller after every change of size; bound to
    // their super view's edges, they would move again once it returned.
    mPanel->SetBinding(kPlacedViewBinding);
    mScroller = new qel_CEditTextScrollerView(this, qel_CRect(), kScrollerID);
    mScroller->SetBinding(kPlacedViewBinding);
    mScroller->CreateSubviews();
    mTextView = new vl_CControlTextView(mScroller, qel_CRect(), kTextViewID, GetDefaultTextFont());
    mTextView->SetTextInsets(qel_CRect(kTextMargin, kTextMargin, kTextMargin, kTextMargin));
    mScroller->SetScrolledView(mTextView);
    Relayout();
    ShowCurrentText();
}

void vl_CStatView::InstallHandlers()
{
    qel_CSuperView::InstallHandlers();
    // The regression handlers go into the frame view, which RebuildTestMenuHandler has to find.
    // The rebuild first removes what an earlier one left, so it may run again.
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
    // The panel and the scroller are left out: their sizes are read or set by Relayout itself, and
    // the special view is the one that reports a new size from outside it.
    if (view != nullptr && view == mSpecificView)
        Relayout();
}

void vl_CStatView::ShowCurrentText()
{
    // Listening starts in the constructor, so a notification can come before CreateSubviews has
    // made the text view.
    if (mTextView == nullptr)
        return;
    qel_CControlText* text = &mModel.GetResultText();
    // The same text object is laid out again in place; a different one has to be attached.
    if (mTextView->GetControlText() == text)
        mTextView->Rebuild();
    else
        mTextView->AttachControlText(text, true);
}

void vl_CStatView::Relayout()
{
    const qel_CRect bounds = GetLocalBounds();
    // The lower edge of what is placed so far. With bounds starting at 0, a panel 50 high and a
    // special view 100 high, the panel takes 4 to 54, the special view 55 to 155, and the scroller
    // starts at 156. A hidden view leaves top alone, so what follows moves up.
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
            // At least as wide as the bounds less 2, so 298 in a view 300 wide; a special view
            // that prefers more gets it and runs past the right edge.
            const double width = std::max(preferred.x, bounds.right - bounds.left - 2);
            mSpecificView->SetFrame(qel_CRect(2, top + 1, 2 + width, top + 1 + preferred.y));
            top = top + 1 + preferred.y;
        }
    }
    if (mScroller != nullptr) {
        // When the views above use up the height, the maximum gives the scroller a height of zero
        // rather than a negative one.
        mScroller->SetFrame(
            qel_CRect(bounds.left + 1, top + 1, bounds.right - 1, std::max(top + 1, bounds.bottom - 1)));
        // The text's height follows its new width only once the scroller sized it, and
        // the passes on the way may leave the bar as the old height wanted it.
        mScroller->UpdateScrollBars();
    }
}

void vl_CStatView::AddContextMenuItems(qel_CPopupMenu& menu) const
{
    // The separator is added only if the text view put items above it.
    if (mTextView != nullptr && mTextView->AddContextMenuItems(menu) > 0)
        menu.AppendSeparator();
    // Item i of the string list labels command i of the array, so the two must keep the same
    // order.
    for (size_t i = 0; i < std::size(kFormulaItemCommands); ++i)
        menu.AppendItem(qel_CStringListItem(kFormulaItemTexts, static_cast<int32_t>(i)).GetString(),
                        kFormulaItemCommands[i]);
}

void vl_CStatView::StyleChanged()
{
    // Measured before Relayout, which asks the panel for its preferred height.
    if (mPanel != nullptr)
        mPanel->MeasureRowText();
    if (mTextView != nullptr)
        mTextView->StyleChanged();
    Relayout();
    Invalidate();
}

void vl_CStatView::OnPreferencesChanged()
{
    qel_CSuperView::OnPreferencesChanged();
    StyleChanged();
}

void vl_CStatView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    qel_CRect bounds = GetLocalBounds();
    // Brought in by one so that lines along the right and bottom edges fall inside the view.
    bounds.right -= 1;
    bounds.bottom -= 1;
    // The left edge always; the right and bottom ones where no scroll bar of the result
    // text stands along them.
    context.DrawLine(qel_CPoint(bounds.left, bounds.top), qel_CPoint(bounds.left, bounds.bottom));
    if (mScroller == nullptr || !mScroller->HasVerticalScrollBar())
        context.DrawLine(qel_CPoint(bounds.right, bounds.top), qel_CPoint(bounds.right, bounds.bottom));
    if (mScroller == nullptr || !mScroller->HasHorizontalScrollBar())
        context.DrawLine(qel_CPoint(bounds.left, bounds.bottom), qel_CPoint(bounds.right, bounds.bottom));
    if (mScroller != nullptr && mScroller->IsShown()) {
        // Relayout leaves a margin of one around the scroller, and this frame is drawn in it.
        qel_CRect around = mScroller->GetFrameInSuper();
        around.Inset(-1, -1, -1, -1);
        context.DrawRect(around, kDrawFrame);
    }
    if (mPanel == nullptr || !mPanel->IsShown())
        return;
    // A rule across the top, and one halfway between the panel and what follows it.
    context.DrawLine(qel_CPoint(bounds.left, bounds.top), qel_CPoint(bounds.right, bounds.top));
    const qel_CRect panel = mPanel->GetFrameInSuper();
    // The special view follows the panel when it is shown, otherwise the scroller does; with
    // neither, the rule falls on the panel's own bottom edge.
    const qel_CView* next = mSpecificView != nullptr && mSpecificView->IsShown()
                                ? mSpecificView
                                : static_cast<const qel_CView*>(mScroller);
    const double below = next != nullptr ? next->GetFrameInSuper().top : panel.bottom;
    // Rounded down to a whole coordinate: a panel ending at 54 above a view starting at 55 gives
    // 54.5 and so a rule at 54.
    const double y = std::floor((panel.bottom + below) / 2);
    context.DrawLine(qel_CPoint(bounds.left, y), qel_CPoint(bounds.right, y));
}

void vl_CStatView::ForgetSpecificView()
{
    // Already null when the test is being destroyed, since ReceiveNotification clears it first.
    if (mWatchedTest != nullptr)
        StopListening(mWatchedTest);
    mWatchedTest = nullptr;
    if (mSpecificView != nullptr) {
        // The member is cleared before the view is removed and deleted, so a Relayout or size
        // notification set off on the way does not reach a view that is going.
        qel_CView* view = mSpecificView;
        mSpecificView = nullptr;
        RemoveSubview(view);
        delete view;
    }
}

void vl_CStatView::RebuildSpecificView()
{
    // The old view and the link to the old test go first, even if the new test turns out to have
    // no view of its own.
    ForgetSpecificView();
    vl_CStatTest& test = mModel.GetTest();
    qel_CSuperView* view =
        CreateTestSpecificView(GetTestSpecificViewRegistry(), test.GetClassID(), this, GetLocalBounds(), &test);
    if (view != nullptr) {
        mSpecificView = view;
        mWatchedTest = &test;
        // The view was made with a pointer to the test, so the test's end has to be heard in order
        // to delete the view in time.
        ListenTo(mWatchedTest, kNotifyNotifierDying);
        view->SetBinding(kPlacedViewBinding);
    }
    RebuildTestMenuHandler();
    Relayout();
}

void vl_CStatView::RemoveTestMenuHandler()
{
    // Removal uses the frame view remembered at installation rather than asking for the current
    // one, and comes before the reset below that destroys the handlers.
    if (mTestMenuHandler != nullptr && mTestMenuHost != nullptr)
        mTestMenuHost->RemoveHandler(mTestMenuHandler.get());
    if (mTestFormulaHandler != nullptr && mTestMenuHost != nullptr)
        mTestMenuHost->RemoveHandler(mTestFormulaHandler.get());
    mTestMenuHost = nullptr;
    mTestMenuHandler.reset();
    mTestFormulaHandler.reset();
}

void vl_CStatView::RebuildTestMenuHandler()
{
    RemoveTestMenuHandler();
    auto* regression = dynamic_cast<vl_CMultipleRegression*>(&mModel.GetTest());
    qel_CFrameView* frame = GetFrameView();
    // Other tests need no handlers. Without a frame view there is nowhere to put them, and the
    // next RebuildSpecificView tries again.
    if (regression == nullptr || frame == nullptr)
        return;
    mTestMenuHandler = std::make_unique<vl_CMultRegressionMenuHdlr>(nullptr, GetCommandOwner(), regression);
    frame->AddHandler(mTestMenuHandler.get(), false);
    mTestFormulaHandler = std::make_unique<vl_CMultRegressFormulaHdlr>(frame, regression);
    frame->AddHandler(mTestFormulaHandler.get(), false);
    // RemoveTestMenuHandler takes the handlers out of a frame view only when this is set.
    mTestMenuHost = frame;
}

void vl_CStatView::SetKindPopup(qel_CPopupMenuView* popup)
{
    // Null is accepted and ends the updating of the former popup, since the rebuilding methods
    // then do nothing.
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
    // Commands count the named items and pass over separators: two names, a separator and a third
    // name get the first command, the next and the one after. A command's offset is thus a
    // position among the names, not a menu index, which may have gaps.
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
    // Taken from the test rather than from the chosen item, so the title also follows a test
    // replaced by other means than the popup.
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
    // Whatever the watched test sends ends in this branch; its changes reach the view through the
    // model's codes instead.
    if (mWatchedTest != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(mWatchedTest)) {
        if (code == kNotifyNotifierDying) {
            // The test goes before the model replaces it: its view goes at once.
            mWatchedTest = nullptr;
            // With mWatchedTest already null, this deletes the view without calling StopListening
            // on a test in the middle of its destruction.
            ForgetSpecificView();
        }
        return;
    }
    const bool quiet = !mModel.IsInChangeBatch();
    if (code == kNotifyStatTestReplaced) {
        if (!quiet) {
            // Rebuilding waits for the end of the batch, when the model has settled; until then
            // the flags add up, so several replacements cost one rebuild.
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
        // New text can come with a change in whether the test has results, which decides if the
        // special view is shown.
        Relayout();
        Invalidate();
    } else if (IsOneOf(code, kTableCodes)) {
        if (!quiet) {
            // Kept apart from mTextPending because a table change calls for a new layout but not
            // for the text to be shown again.
            mLayoutPending = true;
            return;
        }
        Relayout();
        Invalidate();
    } else if (code == kNotifyStatSelectionChanged) {
        // Repaints even during a batch, as the selection alters neither layout nor text.
        Invalidate();
    } else if (code == kNotifyChangeBatchEnds) {
        // The flags are copied and cleared before the work starts, so a request that arrives while
        // it runs is kept for the next batch end instead of being wiped.
        const bool text = mTextPending, specific = mSpecificPending;
        bool layout = mLayoutPending;
        mTextPending = mLayoutPending = mSpecificPending = false;
        if (text) {
            ShowCurrentText();
            layout = true;
        }
        if (specific) {
            RebuildSpecificView();
            // The popup keeps its items here and takes on the new test's name as its title.
            UpdatePopupTitle();
            RebuildObjectMenu();
        } else if (layout) {
            // Not needed after RebuildSpecificView, which ends with a layout of its own.
            Relayout();
        }
        Invalidate();
    }
}
