/*
 * Shows the choices of the origin's current outline element as a column of controls and carries
 * the user's input back into them. Rebuild lays out the rows and records in mControls which choice
 * each row's view ID stands for; notifications from the rows are then resolved through that map. A
 * run of radio buttons shares one row, so its later choices are reached by stepping through the
 * origin from the first. Typed text stays in its field until EndTyping stores or rejects it, which
 * is why that runs before rows are replaced or other input is handled.
 */
#include "vl_CImportChoicesView.h"

#include "qel_CEditFieldView.h"
#include "qel_CEditView.h"
#include "qel_CNotifierView.h"
#include "qel_CRadioClusterView.h"
#include "qel_CStaticTextView.h"
#include "qel_CStatusBar.h"
#include "qel_CStdFonts.h"
#include "qel_CTextButtonView.h"
#include "qel_CTextAlignment.h"
#include "qel_CCommand.h"
#include "qel_CGraphicsContext.h"
#include "vl_COriginPanelView.h"
#include "vl_CStdImportOrigin.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr double kMargin = 5.0;
constexpr double kCheckBoxHeight = 15.0;
constexpr double kRowStep = 20.0;
constexpr double kRadioSpacing = 20.0;
constexpr double kGap = 5.0;
constexpr int16_t kEditFieldChars = 10;
constexpr uint16_t kFollowLeftTopRight = kBindLeft | kBindTop | kBindRight;

vl_CImportChoice::EKind KindOf(const vl_CImportChoice& choice)
{
    if (choice.GetKind() != vl_CImportChoice::kOtherKind)
        return choice.GetKind();
    return vl_CImportChoice::KindOfControlType(choice.GetControlType());
}

} // namespace

// Builds one row per choice from the top, keeping runs of radio buttons for one cluster.
class vl_CImportChoicesView::CConfigureOneChoiceElement final : public vl_CDoToEachChoiceElementFunc {
public:
    explicit CConfigureOneChoiceElement(vl_CImportChoicesView& view) : mView(view) {}

    // Radio buttons are only collected here; a choice of any other kind, even one that gets no
    // row, first closes the pending run. This keeps the rows in the order of the choices and gives
    // separated runs separate clusters.
    void operator()(vl_CImportChoice& choice) override
    {
        const vl_CImportChoice::EKind kind = KindOf(choice);
        if (kind != vl_CImportChoice::kRadioButton)
            FlushRadioGroup();
        switch (kind) {
        case vl_CImportChoice::kCheckBox: AddCheckBox(choice); break;
        case vl_CImportChoice::kRadioButton:
            if (mGroupFirst == nullptr)
                mGroupFirst = &choice;
            mGroup.push_back(&choice);
            break;
        case vl_CImportChoice::kStaticText: AddStaticText(choice); break;
        case vl_CImportChoice::kEditText: AddEditField(choice); break;
        default: break;
        }
    }

    // Ends a pending run of radio buttons with its cluster.
    void FlushRadioGroup()
    {
        if (mGroup.empty())
            return;
        // Three buttons starting at 5 give a cluster from 5 to 65, and the next row starts at 70
        // after the gap.
        const double height = static_cast<double>(mGroup.size()) * kRadioSpacing;
        // The whole run takes a single ID, mapped to its first choice. FindChoiceAt and
        // ReceiveNotification rely on this when they count on from that choice to the button they
        // need.
        const qel_FourCC id = NextID(*mGroupFirst);
        auto* cluster = new qel_CRadioClusterView(&mView, qel_CRect(kMargin, mTop, Width(), mTop + height), id);
        int32_t selected = -1;
        for (size_t i = 0; i < mGroup.size(); ++i) {
            cluster->AddButton(mGroup[i]->GetTitle());
            // If several choices of the run are on, the last one wins; if none is, the cluster is
            // left without a selection being made.
            if (mGroup[i]->IsOn())
                selected = static_cast<int32_t>(i);
        }
        cluster->SetButtonSpacing(kRadioSpacing);
        if (selected >= 0)
            cluster->SelectIndexQuietly(selected);
        cluster->SetBinding(kFollowLeftTopRight);
        Finish(*cluster, cluster->GetWidestTitleWidth() + 20.0, height + kGap);
        // Listening starts after the initial selection is set, so building a row does not come
        // back as a user's change.
        mView.ListenTo(cluster, kNotifyViewChanged);
        mGroup.clear();
        mGroupFirst = nullptr;
    }

    qel_CPoint GetExtent() const { return qel_CPoint(mExtentWidth, mTop); }

private:
    // The lower limit keeps a row's right edge beyond its left one when the view is narrower than
    // the margin.
    double Width() const { return std::max(kMargin + 1.0, mView.GetSize().x); }

    // IDs start again at 1 with each Rebuild, which is sound only because mControls is cleared and
    // the old rows are deleted beforehand. Static texts get an ID too, so that their comments can
    // be found for the status bar.
    qel_FourCC NextID(vl_CImportChoice& choice)
    {
        const qel_FourCC id = mNextID++;
        mView.mControls[id] = &choice;
        return id;
    }

    void Finish(qel_CView& row, double controlWidth, double step)
    {
        row.CreateSubviewsDeep();
        // During InstallHandlers the flag is off and the base class's pass reaches the new rows;
        // at other times the row must be given its handlers here.
        if (mView.mInstallRows)
            row.InstallHandlersDeep();
        mExtentWidth = std::max(mExtentWidth, kMargin + controlWidth);
        mTop += step;
    }

    void AddCheckBox(vl_CImportChoice& choice)
    {
        auto* box = new qel_CCheckBoxView(&mView, qel_CRect(kMargin, mTop, Width(), mTop + kCheckBoxHeight),
                                          NextID(choice), choice.GetTitle());
        box->SetValue(choice.IsOn());
        box->SetBinding(kFollowLeftTopRight);
        if (!choice.GetComment().empty())
            box->SetToolTip(choice.GetComment());
        Finish(*box, box->GetPreferredSize().x, kRowStep);
        mView.ListenTo(box, kNotifyViewChanged);
    }

    void AddStaticText(vl_CImportChoice& choice)
    {
        const qel_CTextStyle& style = GetDefaultTextFont();
        const qel_CPoint size = choice.GetTitle().empty() ? qel_CPoint(0, 0)
                                                          : qel_CGraphicsContext::MeasureStringOffscreen(choice.GetTitle(), style);
        // The text is cut to the view less both margins: in a view 200 wide, a title measuring 300
        // gets 190. An empty title still gets a row 1 wide and 10 high.
        const double width = std::max(1.0, std::min(size.x, mView.GetSize().x - 2 * kMargin));
        const double height = size.y + 10.0;
        auto* text = new qel_CStaticTextView(&mView, qel_CRect(kMargin, mTop, kMargin + width, mTop + height),
                                             choice.GetTitle(), style, NextID(choice), qel_CTextAlignment(),
                                             vl_COriginPanelView::GetPanelTextColours());
        Finish(*text, width, height + kGap);
    }

    void AddEditField(vl_CImportChoice& choice)
    {
        // The 100 by 20 frame is provisional. The field is measured only once its subviews and
        // text exist, then resized, so this row does its own bookkeeping instead of calling
        // Finish.
        auto* field = new qel_CEditFieldView(&mView, qel_CRect(kMargin, mTop, kMargin + 100, mTop + 20), NextID(choice),
                                             choice.GetTitle(), kEditFieldChars, false, 0);
        field->CreateSubviewsDeep();
        field->SetText(choice.GetValueText());
        const qel_CPoint natural = field->GetPreferredSize();
        field->SetFrame(qel_CRect(kMargin, mTop, kMargin + natural.x, mTop + natural.y + 2));
        if (mView.mInstallRows)
            field->InstallHandlersDeep();
        mExtentWidth = std::max(mExtentWidth, kMargin + natural.x);
        mTop += natural.y + 2 + kGap;
        mView.ListenTo(field, kNotifyEditAccepted);
        mView.ListenTo(field, kNotifyEditCancelled);
    }

    vl_CImportChoicesView& mView;
    double mTop = kMargin;
    double mExtentWidth = kMargin;
    qel_FourCC mNextID = 1;
    std::vector<vl_CImportChoice*> mGroup;
    vl_CImportChoice* mGroupFirst = nullptr;
};

vl_CImportChoicesView::vl_CImportChoicesView(qel_CSuperView* superView, const qel_CRect& bounds,
                                             vl_CStdImportOrigin& origin)
    : qel_CSuperView(superView, bounds, 0), mOrigin(&origin)
{
    // No rows are made yet; the first ones come with InstallHandlers. The dying notice is needed
    // because mOrigin is a plain pointer that would otherwise outlast its object.
    ListenTo(&origin, vl_CStdImportOrigin::kOutlineElementChanged);
    ListenTo(&origin, vl_CConfigurationOrigin::kRequestStateChanged);
    ListenTo(&origin, kNotifyNotifierDying);
}

void vl_CImportChoicesView::InstallHandlers()
{
    // The rows made now get their handlers from the installing pass that runs this.
    mInstallRows = false;
    Rebuild();
    mInstallRows = true;
    qel_CSuperView::InstallHandlers();
}

void vl_CImportChoicesView::Rebuild()
{
    // Must come first: it needs the old fields and the old mControls entries to store pending
    // text, so the previous element's choices must still exist at this point. Listening is then
    // stopped before the rows are deleted.
    EndTyping();
    for (size_t i = 0; i < CountSubviews(); ++i)
        StopListening(dynamic_cast<qel_MNotifier*>(GetSubview(i)));
    DeleteAllSubviews();
    mControls.clear();
    CConfigureOneChoiceElement configure(*this);
    if (mOrigin != nullptr) {
        if (vl_COutlineElement* element = mOrigin->GetCurrentOutlineElement()) {
            for (const auto& choice : element->GetChoices())
                configure(*choice);
        }
    }
    // A run at the end of the list has no later choice to close it. Without an element nothing is
    // pending and the view stays empty.
    configure.FlushRadioGroup();
    SetPreferredSize(configure.GetExtent());
    Invalidate();
}

vl_CImportChoice* vl_CImportChoicesView::GetChoiceOf(qel_FourCC viewId) const
{
    const auto found = mControls.find(viewId);
    return found != mControls.end() ? found->second : nullptr;
}

// The point is in this view's coordinates. Within a cluster it is shifted to the cluster's own,
// and the button's index gives the number of steps from the first choice: index 2 means two calls
// of NextChoiceAfter. A point in a cluster but on no button finds nothing.
vl_CImportChoice* vl_CImportChoicesView::FindChoiceAt(const qel_CPoint& point)
{
    for (size_t i = 0; i < CountSubviews(); ++i) {
        qel_CView* row = GetSubview(i);
        if (!row->IsShown() || !row->GetFrameInSuper().Contains(point))
            continue;
        vl_CImportChoice* choice = GetChoiceOf(row->GetViewID());
        if (auto* cluster = dynamic_cast<qel_CRadioClusterView*>(row); cluster != nullptr && choice != nullptr) {
            const qel_CPoint location = row->GetLocationInSuper();
            const int32_t index = cluster->FindButtonAt(qel_CPoint(point.x - location.x, point.y - location.y));
            if (index < 0)
                return nullptr;
            for (int32_t step = 0; step < index && choice != nullptr; ++step)
                choice = mOrigin != nullptr ? mOrigin->NextChoiceAfter(choice) : nullptr;
        }
        return choice;
    }
    return nullptr;
}

void vl_CImportChoicesView::EndTyping()
{
    for (size_t i = 0; i < CountSubviews(); ++i)
        if (dynamic_cast<qel_CEditFieldView*>(GetSubview(i)) != nullptr)
            EndTypingIn(*GetSubview(i));
}

// The view must be an edit field, as the cast is unchecked; EndTyping tests for it, and only edit
// fields are listened to for the accepted and cancelled notices. Text that fails IsValidText is
// replaced by the stored value: with a maximum of 10 and a value of "5", typing "12" puts "5"
// back.
void vl_CImportChoicesView::EndTypingIn(qel_CView& view)
{
    auto& field = static_cast<qel_CEditFieldView&>(view);
    vl_CImportChoice* choice = GetChoiceOf(field.GetViewID());
    if (choice == nullptr || mOrigin == nullptr)
        return;
    const qel_CString typed = field.GetText();
    if (std::string(typed) != std::string(choice->GetValueText())) {
        if (choice->IsValidText(typed)) {
            choice->SetValueText(typed);
            MarkChanged();
        } else {
            field.SetText(choice->GetValueText());
        }
    }
    field.EndEditing();
}

void vl_CImportChoicesView::MarkChanged()
{
    if (qel_MCommandOwner* owner = GetCommandOwner())
        owner->MarkChanged();
}

bool vl_CImportChoicesView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // Pending text is settled before the click reaches a row, so the control acts on up-to-date
    // choices.
    EndTyping();
    return qel_CSuperView::HandleMouseDown(event);
}

bool vl_CImportChoicesView::UpdateStatusText(const qel_CPoint& point)
{
    const vl_CImportChoice* choice = FindChoiceAt(CanvasToLocal(point));
    if (choice == nullptr)
        return false;
    // An empty comment is set as well, which clears the text left by another row.
    qel_CStatusBar::Get().SetTextString(GetPlatformWindow(), choice->GetComment());
    return true;
}

void vl_CImportChoicesView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    qel_MNotifier* sender = notification.GetSender();
    if (mOrigin != nullptr && sender == static_cast<qel_MNotifier*>(mOrigin)) {
        if (code == kNotifyNotifierDying) {
            mOrigin = nullptr;
            // The rows stay on screen, but with the map empty they no longer lead to any choice.
            mControls.clear();
        } else if (code == vl_CStdImportOrigin::kOutlineElementChanged) {
            Rebuild();
        } else if (code == vl_CConfigurationOrigin::kRequestStateChanged && !mOrigin->IsIdle()) {
            // When the origin turns busy, text still being typed goes into its choice rather than
            // waiting for the field to be left.
            EndTyping();
        }
        return;
    }
    auto* view = dynamic_cast<qel_CView*>(sender);
    if (view == nullptr || view->GetSuperView() != this || mOrigin == nullptr)
        return;
    if (code == kNotifyEditAccepted || code == kNotifyEditCancelled) {
        // Ending an edit may itself raise such a notice; the flag keeps it from starting the same
        // work again.
        if (!mEnding) {
            mEnding = true;
            EndTypingIn(*view);
            mEnding = false;
        }
        return;
    }
    if (code != kNotifyViewChanged)
        return;
    if (!mEnding) {
        mEnding = true;
        EndTyping();
        mEnding = false;
    }
    vl_CImportChoice* choice = GetChoiceOf(view->GetViewID());
    if (choice == nullptr)
        return;
    if (auto* cluster = dynamic_cast<qel_CRadioClusterView*>(view)) {
        const int32_t selected = cluster->GetSelectedIndex();
        for (int32_t i = 0; i < cluster->CountButtons() && choice != nullptr; ++i) {
            // Every button of the run is set, but SetOn announces only real changes. Moving from
            // button 0 to button 1 of three turns the first off, then the second on, and leaves
            // the third silent; a listener can thus briefly see none on, or two when moving
            // upwards.
            choice->SetOn(i == selected);
            choice = mOrigin->NextChoiceAfter(choice);
        }
    } else if (auto* box = dynamic_cast<qel_CCheckBoxView*>(view)) {
        choice->SetOn(box->GetValue());
    } else {
        return;
    }
    MarkChanged();
}
