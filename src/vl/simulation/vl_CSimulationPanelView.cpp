/*
 * Shows the settings of a simulation model as a panel of controls and writes the user's changes
 * back to the model. The model is the one store of the settings: controls report a change through
 * ReceiveNotification, HandleControl passes it to a model setter, and the model's own
 * notifications refresh the controls. CreateSubviews must run before InstallHandlers, which sets
 * the titles, loads the values and then places the controls by their preferred sizes. The flags
 * mLoading and mFilling mark the panel's own writes to its controls, so that these are not taken
 * for the user's.
 */
#include "vl_CSimulationPanelView.h"

#include "qel_CButtonView.h"
#include "qel_CEditFieldView.h"
#include "qel_CEditView.h"
#include "qel_CMenuHandler.h"
#include "qel_CPen.h"
#include "qel_CPushButtonView.h"
#include "qel_CRadioClusterView.h"
#include "qel_CSpecialViews.h"
#include "qel_CStaticTextView.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CTextButtonView.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CFormulaBarView.h"
#include "vl_CNamespace.h"
#include "vl_CMeasuresModel.h"
#include "vl_COriginViewCreator.h"
#include "vl_CSamplerModel.h"
#include "vl_CScramblerModel.h"
#include "vl_CSimulationSpec.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {

constexpr int16_t kPanelTexts = vl_UResourceIDs::kSimulationPanelList;
constexpr int32_t kWithReplacementItem = 2;
constexpr int32_t kAnimationItem = 3;
constexpr int32_t kSampleRerunItem = 4;
constexpr int32_t kSampleRunItem = 5;
constexpr int32_t kScrambleRunItem = 6;
constexpr int32_t kScrambleRerunItem = 7;
// The first of two consecutive items: SetTexts reads this one for the count mode and the next, 9,
// for the until mode. The measures' pair is 17 and 18 in the same way.
constexpr int32_t kSampleModesItem = 8;
constexpr int32_t kCasesItem = 10;
constexpr int32_t kReplaceItem = 13;
constexpr int32_t kMeasuresRerunItem = 15;
constexpr int32_t kMeasuresRunItem = 16;
constexpr int32_t kMeasuresModesItem = 17;
constexpr int32_t kMeasuresItem = 19;
constexpr int32_t kLimitNoteItem = 21;
constexpr int16_t kOriginTexts = vl_UResourceIDs::kSimulationTitlesList;
constexpr int32_t kConditionTitleItem = 0;
constexpr int16_t kCountWidthInChars = 6;
constexpr double kMargin = 5;
// Keeps its place when the panel is resized: Layout places it.
constexpr uint16_t kLaidOutBinding = 0x35;

qel_CString Item(int32_t item)
{
    return qel_CString(qel_CStringListItem(kPanelTexts, item).GetString());
}

// A control's frame at its preferred size with its top left at the point.
qel_CRect AtPreferredSize(const qel_CView& view, double left, double top)
{
    const qel_CPoint size = view.GetPreferredSize();
    return qel_CRect(left, top, left + size.x, top + size.y);
}

// The condition bar's command (a double click on the bar): edit the condition.
class CEditConditionItem final : public qel_CMenuItemHandler {
public:
    // The handler keeps a reference to the panel, so the panel must outlive it; the condition bar,
    // a subview of that panel, adopts it.
    explicit CEditConditionItem(vl_CCollectPanelView& panel)
        : qel_CMenuItemHandler(vl_CCollectPanelView::kEditConditionCommand), mPanel(panel)
    {
    }
    // Asked at each use, so the command follows the lock without being told of a change.
    bool IsItemEnabled() override { return !mPanel.IsLocked(); }
    bool DoCommand(const qel_CMenuEvent&) override
    {
        mPanel.EditCondition();
        return true;
    }

private:
    vl_CCollectPanelView& mPanel;
};

} // namespace

// ---- vl_CSimulationPanelView

vl_CSimulationPanelView::vl_CSimulationPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                                 vl_CSimulationModel& model)
    : vl_COriginPanelView(superView, bounds, nullptr, &model)
{
    // The code that acts on these two notifications is in vl_CCollectPanelView; a scrambler panel
    // hands them on to the base panel's handling.
    ListenTo(&model, vl_CSimulationModel::kCountChanged);
    ListenTo(&model, vl_CSimulationModel::kAnimateChanged);
    FollowLock();
}

vl_CSimulationPanelView::~vl_CSimulationPanelView() = default;

// The cast holds because the constructor takes a vl_CSimulationModel and gives it to the base as
// the origin. A null origin stays null through the cast, which is why callers test the result.
vl_CSimulationModel* vl_CSimulationPanelView::GetModel() const
{
    return static_cast<vl_CSimulationModel*>(GetOrigin());
}

// The cast finds the notifier side of a control known here just as a view; one without it is not
// listened to but still gets the binding. Without kLaidOutBinding a resize could move the control
// on its own, apart from Layout.
void vl_CSimulationPanelView::ListenToControl(qel_CView& control)
{
    if (auto* notifier = dynamic_cast<qel_MNotifier*>(&control))
        ListenTo(notifier, kNotifyViewChanged);
    control.SetBinding(kLaidOutBinding);
}

// Frames and titles start empty: the titles come with InstallHandlers of each kind and the frames
// with Layout, which needs the titles to measure by.
void vl_CSimulationPanelView::CreateSubviews()
{
    mRerunBox = new qel_CCheckBoxView(this, qel_CRect(), kRerunBoxID, qel_CString());
    mRunButton = new qel_CPushButtonView(this, qel_CRect(), kRunButtonID, qel_CString());
    ListenToControl(*mRerunBox);
    ListenToControl(*mRunButton);
    UpdateRunButton();
}

// The kinds set their titles before they call this, since Layout at the end asks the controls for
// their preferred sizes. A title set later would keep a frame measured for the old text.
void vl_CSimulationPanelView::InstallHandlers()
{
    vl_COriginPanelView::InstallHandlers();
    LoadFromModel();
    Layout();
}

// The Layout methods return while their controls are missing, so a resize that comes before
// CreateSubviews places nothing.
void vl_CSimulationPanelView::SizeChanged(const qel_CPoint& oldSize)
{
    vl_COriginPanelView::SizeChanged(oldSize);
    Layout();
}

void vl_CSimulationPanelView::LoadFromModel()
{
    if (const vl_CSimulationModel* model = GetModel(); model != nullptr && mRerunBox != nullptr)
        mRerunBox->SetValue(model->GetRerunOnSourceChange());
}

// CreateSubviews calls this once to give the new button its first state; before that the button is
// null and there is nothing to do.
void vl_CSimulationPanelView::UpdateRunButton()
{
    if (mRunButton != nullptr)
        mRunButton->SetEnabled(!IsLocked());
}

// The lock is tested here as well as shown on the button, so that a run does not depend on the
// button's state being up to date.
void vl_CSimulationPanelView::Run()
{
    if (!IsLocked())
        GetModel()->Regenerate(0, 0, true);
}

// Returns true when the control was dealt with. The kinds compare their own controls first and
// pass the rest down to here, so a control added to a kind has to be handled before that call.
bool vl_CSimulationPanelView::HandleControl(qel_CView& control)
{
    if (&control == mRunButton) {
        Run();
        return true;
    }
    if (&control == mRerunBox) {
        if (vl_CSimulationModel* model = GetModel())
            model->SetRerunOnSourceChange(mRerunBox->GetValue());
        return true;
    }
    return false;
}

// The base goes first. The sender arrives as a notifier and is cast across to a view, because
// HandleControl tells the controls apart by their addresses.
void vl_CSimulationPanelView::ReceiveNotification(qel_CNotification& notification)
{
    vl_COriginPanelView::ReceiveNotification(notification);
    if (notification.GetCode() == kNotifyViewChanged) {
        if (auto* control = dynamic_cast<qel_CView*>(notification.GetSender()))
            HandleControl(*control);
    }
}

// ---- vl_CCollectPanelView

vl_CCollectPanelView::vl_CCollectPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                           vl_CSimulationModel& model)
    : vl_CSimulationPanelView(superView, bounds, model)
{
}

// The base's run button and re-run box are made first. Each control made here is also the panel's
// sign that it is complete: SetTexts and Layout test mStopMode, LoadFromModel and EndTyping test
// mCountField.
void vl_CCollectPanelView::CreateSubviews()
{
    vl_CSimulationPanelView::CreateSubviews();
    mAnimateBox = new qel_CCheckBoxView(this, qel_CRect(), kAnimateBoxID, Item(kAnimationItem));
    mStopMode = new qel_CRadioClusterView(this, qel_CRect(), kStopModeID);
    mCountField = new qel_CEditFieldView(this, qel_CRect(), kCountFieldID, qel_CString(), kCountWidthInChars, true, 0);
    mCountField->SetLabelPosition(1);
    // The number in the note comes from the constant itself, so the text keeps up when the limit
    // changes.
    qel_CString note = Item(kLimitNoteItem);
    ReplaceParamToken(note, 1, vl_CSimulationSpec::kConditionItemLimit);
    mLimitNote = new qel_CStaticTextView(this, qel_CRect(), note, GetDefaultTextFont(), kLimitNoteID,
                                         qel_CTextAlignment(0, 0), GetPanelTextColours());
    mLimitNote->SetBinding(kLaidOutBinding);
    mReplaceBox = new qel_CCheckBoxView(this, qel_CRect(), kReplaceBoxID, Item(kReplaceItem));
    // Stays an empty formula when there is no model, so the bar can be built either way.
    vl_CFormula condition;
    if (const vl_CSimulationModel* model = GetModel())
        model->GetCondition(condition);
    mConditionBar = new vl_CFormulaBarView(this, qel_CRect(), kConditionBarID, condition, kEditConditionCommand,
                                           vl_CFormulaBarView::EMode::kInWindow);
    mConditionBar->SetBinding(kLaidOutBinding);
    // The bar takes over the handler made here; the panel keeps no pointer to it and must not
    // delete it.
    mConditionBar->AdoptHandler(new CEditConditionItem(*this));
    ListenToControl(*mAnimateBox);
    ListenToControl(*mReplaceBox);
    ListenToControl(*mStopMode);
    ListenToControl(*mCountField);
    // The field is listened to for two codes: the view change is ignored in HandleControl, and
    // this one, sent when the entry is accepted, stores the count.
    ListenTo(mCountField, kNotifyEditAccepted);
    // Both ends of an edit are needed: accepting stores the formula, and either one may have to
    // put the stop mode back when the formula is empty.
    ListenTo(mConditionBar, vl_CFormulaBarView::kNotifyAccepted);
    ListenTo(mConditionBar, vl_CFormulaBarView::kNotifyCancelled);
}

void vl_CCollectPanelView::SetTexts(int32_t firstModeItem, int32_t countLabelItem, int32_t runItem, int32_t rerunItem)
{
    if (mStopMode == nullptr)
        return;
    // The buttons are added once, so that calling this again changes the other titles without
    // doubling the modes. Their order is fixed: index 0 is the count mode and index 1 the until
    // mode, as SetStopMode, HandleControl and LoadFromModel assume.
    if (mStopMode->CountButtons() == 0) {
        mStopMode->AddButton(Item(firstModeItem));
        mStopMode->AddButton(Item(firstModeItem + 1));
    }
    mCountField->SetLabel(Item(countLabelItem));
    GetRunButton()->SetTitle(Item(runItem));
    GetRerunBox()->SetTitle(Item(rerunItem));
}

void vl_CCollectPanelView::LoadFromModel()
{
    vl_CSimulationPanelView::LoadFromModel();
    const vl_CSimulationModel* model = GetModel();
    if (model == nullptr || mCountField == nullptr)
        return;
    // While this is set HandleControl swallows what the controls report, so filling them does not
    // write half-loaded values back to the model. It must be cleared on the way out, or the panel
    // would stop reacting to the user.
    mLoading = true;
    mCountField->SetIntegerValue(model->GetCount());
    mReplaceBox->SetValue(model->GetReplaceExistingCases());
    mAnimateBox->SetValue(model->GetAnimate());
    // A stop mode other than kStopOnCondition shows as the count mode.
    mStopMode->SelectIndexQuietly(model->GetStopMode() == vl_CSimulationSpec::kStopOnCondition ? 1 : 0);
    vl_CFormula condition;
    model->GetCondition(condition);
    mConditionBar->SetFormula(condition);
    mLoading = false;
}

// The mode here is the index of the radio button, 0 or 1, and not the model's constant, which is
// chosen from it below. The model is set even when the right button is already selected, since the
// selection alone does not show that the model agrees.
void vl_CCollectPanelView::SetStopMode(int32_t mode)
{
    if (mStopMode != nullptr && mStopMode->GetSelectedIndex() != mode) {
        mLoading = true;
        mStopMode->SelectIndexQuietly(mode);
        mLoading = false;
    }
    if (vl_CSimulationModel* model = GetModel())
        model->SetStopMode(mode == 1 ? vl_CSimulationSpec::kStopOnCondition : vl_CSimulationSpec::kStopAtCount);
}

void vl_CCollectPanelView::EditCondition()
{
    if (mConditionBar == nullptr || GetModel() == nullptr)
        return;
    // The count being typed is stored first, before the edit window takes over from the field.
    EndTyping();
    // The until mode is chosen ahead of the edit. If the edit ends with an empty formula,
    // ConditionEditEnded returns to the count mode.
    SetStopMode(1);
    // The bar announces how the edit ended; ReceiveNotification takes it from there.
    mConditionBar->EditInWindow(qel_CString(qel_CStringListItem(kOriginTexts, kConditionTitleItem).GetString()));
}

// Runs after an accepted and after a cancelled edit, and goes by the formula the bar then holds.
// With a formula there, the until mode chosen by EditCondition stays, also after a cancel.
void vl_CCollectPanelView::ConditionEditEnded()
{
    if (mConditionBar != nullptr && mConditionBar->GetFormula().IsEmpty())
        SetStopMode(0);
}

void vl_CCollectPanelView::EndTyping()
{
    vl_CSimulationModel* model = GetModel();
    if (model == nullptr || mCountField == nullptr)
        return;
    // With a stored count of 10, typing 25 stores 25, typing -3 stores 0, and typing "abc" stores
    // nothing and puts 10 back in the field.
    int32_t count = 0;
    if (mCountField->TryGetIntegerValue(count))
        model->SetCount(std::max(count, 0));
    // The model's count, also when the text was not a whole number.
    mCountField->SetIntegerValue(model->GetCount());
}

bool vl_CCollectPanelView::HandleControl(qel_CView& control)
{
    // Answers true so that the change counts as handled and goes no further down the chain of
    // classes.
    if (mLoading)
        return true;
    vl_CSimulationModel* model = GetModel();
    if (&control == mCountField) {
        // Its 'VwCh' comes just before its 'EDac', which stores the count.
        return true;
    }
    // The typed count is stored before the run starts; otherwise a run started straight from
    // typing would use the count from before.
    if (&control == GetRunButton()) {
        EndTyping();
        Run();
        return true;
    }
    // The cases below need a model. The base's handling tests for one itself, so it can take over
    // here.
    if (model == nullptr)
        return vl_CSimulationPanelView::HandleControl(control);
    if (&control == mAnimateBox) {
        model->SetAnimate(mAnimateBox->GetValue());
        return true;
    }
    if (&control == mReplaceBox) {
        model->SetReplaceExistingCases(mReplaceBox->GetValue());
        return true;
    }
    if (&control == mStopMode) {
        // The model gets the new mode before EditCondition opens the bar's window; EditCondition
        // then finds the button already selected and just sets the mode again.
        const bool until = mStopMode->GetSelectedIndex() == 1;
        model->SetStopMode(until ? vl_CSimulationSpec::kStopOnCondition : vl_CSimulationSpec::kStopAtCount);
        // An until mode without a condition would never stop on its own: ask for one.
        if (until && mConditionBar != nullptr && mConditionBar->GetFormula().IsEmpty())
            EditCondition();
        return true;
    }
    return vl_CSimulationPanelView::HandleControl(control);
}

void vl_CCollectPanelView::ReceiveNotification(qel_CNotification& notification)
{
    const vl_CSimulationModel* model = GetModel();
    switch (notification.GetCode()) {
    // The count field and the condition bar share this code, so the sender decides. Both are
    // compared as notifiers, the form in which the sender is given. The cases that end in a return
    // here do not reach the base class.
    case kNotifyEditAccepted:
        if (notification.GetSender() == static_cast<qel_MNotifier*>(mCountField) && !mLoading)
            EndTyping();
        if (mConditionBar != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(mConditionBar)) {
            // The formula goes to the model before ConditionEditEnded, which may change the stop
            // mode because of it.
            if (vl_CSimulationModel* editing = GetModel())
                editing->SetCondition(mConditionBar->GetFormula());
            ConditionEditEnded();
        }
        return;
    case kNotifyEditCancelled:
        if (mConditionBar != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(mConditionBar))
            ConditionEditEnded();
        return;
    // SetCount sends this even for an unchanged count, also when EndTyping made the call. Writing
    // the field here does not start a circle, since HandleControl ignores the field's view
    // changes.
    case vl_CSimulationModel::kCountChanged:
        if (model != nullptr && mCountField != nullptr)
            mCountField->SetIntegerValue(model->GetCount());
        return;
    // The box follows changes made elsewhere, such as another model switching off animation up its
    // chain of sources. Should the box report the new value, SetAnimate does nothing with a value
    // it already has.
    case vl_CSimulationModel::kAnimateChanged:
        if (model != nullptr && mAnimateBox != nullptr)
            mAnimateBox->SetValue(model->GetAnimate());
        return;
    default:
        // View changes of the controls take this way: the base class receives them and calls
        // HandleControl.
        vl_CSimulationPanelView::ReceiveNotification(notification);
        return;
    }
}

void vl_CCollectPanelView::Layout()
{
    if (mStopMode == nullptr)
        return;
    const double width = GetSize().x;
    const double left = kMargin;
    const double right = width - kMargin;
    // The kind places its own row of options and returns the lowest edge it used; the rest is
    // stacked downwards from there, each step moving top past the control just placed.
    double top = LayoutOptionRow(left, kMargin, right) + kMargin;
    mReplaceBox->SetFrame(qel_CRect(left, top, right, top + mReplaceBox->GetPreferredSize().y));
    top = mReplaceBox->GetFrameInSuper().bottom + kMargin;
    GetRerunBox()->SetFrame(qel_CRect(left, top, right, top + GetRerunBox()->GetPreferredSize().y));
    top = GetRerunBox()->GetFrameInSuper().bottom + kMargin;
    const double row = GetStandardControlHeight();
    // Wide enough for the longer mode title plus 20, and at least 30: a title of 100 gives 120,
    // one of 5 gives 30.
    const double clusterWidth = std::max(mStopMode->GetWidestTitleWidth() + 20, 30.0);
    mStopMode->SetFrame(qel_CRect(left, top, left + clusterWidth, top + 2 * row));
    // The spacing equals the row height used for the frame, so the two buttons fill its two rows
    // and the count field below lines up with the first.
    mStopMode->SetButtonSpacing(row);
    const qel_CPoint count = mCountField->GetPreferredSize();
    // Centres the field in the cluster's first row: with a row of 22 and a field 16 high it starts
    // 3 below the top.
    const double countTop = top + (row - count.y) / 2;
    mCountField->SetFrame(qel_CRect(left + 20, countTop, left + 20 + count.x, countTop + count.y));
    // Past both rows of the cluster. The bar's right edge below is held at its left edge or
    // beyond: in a panel 20 wide, right is 15 and the bar starts at 25, so it gets no width
    // instead of a negative one.
    top += 2 * row + kMargin;
    // Two rows high, under the count field and reaching the panel's right margin.
    mConditionBar->SetFrame(qel_CRect(left + 20, top, std::max(right, left + 20), top + 2 * row));
    top += 2 * row + kMargin;
    // Room for two lines of text, each one unit more than the font size: a size of 12 gives 26.
    const double noteHeight = 2 * (GetDefaultTextFont().GetSize() + 1);
    mLimitNote->SetFrame(qel_CRect(left, top, right, top + noteHeight));
    top += noteHeight + kMargin;
    const qel_CPoint button = GetRunButton()->GetPreferredSize();
    // Set against the right side, 10 from the edge: in a panel 200 wide, a button of 60 runs from
    // 130 to 190.
    GetRunButton()->SetFrame(qel_CRect(width - 10 - button.x, top, width - 10, top + button.y));
}

// ---- vl_CSamplePanelView

vl_CSamplePanelView::vl_CSamplePanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CSamplerModel& model)
    : vl_CCollectPanelView(superView, bounds, model)
{
}

// The constructor accepts no other model than a vl_CSamplerModel, which makes the cast hold; null
// stays null.
vl_CSamplerModel* vl_CSamplePanelView::GetSampler() const { return static_cast<vl_CSamplerModel*>(GetModel()); }

void vl_CSamplePanelView::CreateSubviews()
{
    vl_CCollectPanelView::CreateSubviews();
    mReplacementBox = new qel_CCheckBoxView(this, qel_CRect(), kReplacementBoxID, Item(kWithReplacementItem));
    ListenToControl(*mReplacementBox);
}

void vl_CSamplePanelView::InstallHandlers()
{
    // Comes before the base's InstallHandlers, which measures the controls with these titles.
    // SetTexts needs the controls, so CreateSubviews must have run, or it does nothing.
    SetTexts(kSampleModesItem, kCasesItem, kSampleRunItem, kSampleRerunItem);
    vl_CCollectPanelView::InstallHandlers();
}

void vl_CSamplePanelView::LoadFromModel()
{
    vl_CCollectPanelView::LoadFromModel();
    if (const vl_CSamplerModel* sampler = GetSampler(); sampler != nullptr && mReplacementBox != nullptr)
        mReplacementBox->SetValue(sampler->GetWithReplacement());
}

bool vl_CSamplePanelView::HandleControl(qel_CView& control)
{
    if (&control == mReplacementBox) {
        if (vl_CSamplerModel* sampler = GetSampler())
            sampler->SetWithReplacement(mReplacementBox->GetValue());
        return true;
    }
    return vl_CCollectPanelView::HandleControl(control);
}

// Splits the row in two halves. In a panel 200 wide, left is 5, right 195 and middle 100, so the
// animation box runs from 10 to 95 and the replacement box from 105 to 190. The lower of the two
// bottoms is returned, so that the next control clears both.
double vl_CSamplePanelView::LayoutOptionRow(double left, double top, double right)
{
    const double middle = (left + right) / 2;
    qel_CCheckBoxView& animate = *GetAnimateBox();
    animate.SetFrame(qel_CRect(left + kMargin, top, middle - kMargin, top + animate.GetPreferredSize().y));
    mReplacementBox->SetFrame(
        qel_CRect(middle + kMargin, top, right - kMargin, top + mReplacementBox->GetPreferredSize().y));
    return std::max(animate.GetFrameInSuper().bottom, mReplacementBox->GetFrameInSuper().bottom);
}

// ---- vl_CCollectMeasuresPanelView

vl_CCollectMeasuresPanelView::vl_CCollectMeasuresPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                                           vl_CMeasuresModel& model)
    : vl_CCollectPanelView(superView, bounds, model)
{
}

void vl_CCollectMeasuresPanelView::InstallHandlers()
{
    // The same order as for samples: titles first, then the base's loading and layout.
    SetTexts(kMeasuresModesItem, kMeasuresItem, kMeasuresRunItem, kMeasuresRerunItem);
    vl_CCollectPanelView::InstallHandlers();
}

// The animation box has the row to itself: in a panel 200 wide it runs from 10 to 190.
double vl_CCollectMeasuresPanelView::LayoutOptionRow(double left, double top, double right)
{
    qel_CCheckBoxView& animate = *GetAnimateBox();
    animate.SetFrame(qel_CRect(left + kMargin, top, right - kMargin, top + animate.GetPreferredSize().y));
    return animate.GetFrameInSuper().bottom;
}

// ---- vl_CScramblerPanelView

vl_CScramblerPanelView::vl_CScramblerPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                               vl_CScramblerModel& model)
    : vl_CSimulationPanelView(superView, bounds, model)
{
    // The chosen attribute can change without the menu being used; this lets the panel refill the
    // menu then.
    ListenTo(&model, vl_CScramblerModel::kScrambledAttributeChanged);
}

vl_CScramblerModel* vl_CScramblerPanelView::GetScrambler() const
{
    return static_cast<vl_CScramblerModel*>(GetModel());
}

void vl_CScramblerPanelView::CreateSubviews()
{
    vl_CSimulationPanelView::CreateSubviews();
    mAttributeMenu = new qel_CPopupMenuView(this, qel_CRect(), kAttributeMenuID, qel_CString("None chosen"),
                                            kAttributeMenuViewID);
    mAttributeMenu->SetBinding(kLaidOutBinding);
    // The menu reports through its own code and so is handled in ReceiveNotification, not in
    // HandleControl.
    ListenTo(mAttributeMenu, kNotifyPopupTextChanged);
}

void vl_CScramblerPanelView::InstallHandlers()
{
    // A missing menu means that CreateSubviews has not run, and then the button and the box are
    // not there to be named either.
    if (mAttributeMenu != nullptr) {
        GetRunButton()->SetTitle(Item(kScrambleRunItem));
        GetRerunBox()->SetTitle(Item(kScrambleRerunItem));
        FillAttributeMenu();
    }
    vl_CSimulationPanelView::InstallHandlers();
}

void vl_CScramblerPanelView::FillAttributeMenu()
{
    const vl_CScramblerModel* model = GetScrambler();
    if (mAttributeMenu == nullptr || model == nullptr)
        return;
    // Emptying and refilling the menu can change its text; with this set, ReceiveNotification does
    // not store such a change as the user's choice.
    mFilling = true;
    mAttributeMenu->RemoveAllItems();
    if (const vl_CCollection* source = model->GetSourceCaseData()) {
        int32_t command = kFirstAttributeCommand;
        const auto attributes = source->NewAttributeIterator();
        vl_CAttributeReference ref;
        // The command number advances for skipped attributes too, so it gives the place among all
        // attributes of the source: if the second of three cannot be scrambled, the items get the
        // first command and the first command + 2.
        for (attributes->First(ref); attributes->GetCurrent(ref); attributes->Next(ref), ++command) {
            if (vl_CScramblerModel::IsScramblable(ref))
                mAttributeMenu->AppendItem(qel_CString(ref.GetAttribute()->GetName()), command);
        }
    }
    // Set outside the loop, so the stored name is shown even without a source or when the source
    // has no such attribute. An empty name leaves the menu's text alone.
    if (!model->GetScrambledAttribute().empty())
        mAttributeMenu->SetCurrentText(model->GetScrambledAttribute());
    mFilling = false;
}

void vl_CScramblerPanelView::Layout()
{
    if (mAttributeMenu == nullptr)
        return;
    const double width = GetSize().x;
    const double menuBottom = 5 + GetStandardControlHeight();
    mAttributeMenu->SetFrame(qel_CRect(10, 5, width - 10, menuBottom));
    // The box stands 5 below the menu: with a control height of 20 the menu ends at 25 and the box
    // starts at 30.
    GetRerunBox()->SetFrame(AtPreferredSize(*GetRerunBox(), 10, menuBottom + 5));
    const double top = GetRerunBox()->GetFrameInSuper().bottom + 5;
    const qel_CPoint button = GetRunButton()->GetPreferredSize();
    GetRunButton()->SetFrame(qel_CRect(width - 10 - button.x, top, width - 10, top + button.y));
}

void vl_CScramblerPanelView::ReceiveNotification(qel_CNotification& notification)
{
    switch (notification.GetCode()) {
    case kNotifyPopupTextChanged:
        // A text change made by FillAttributeMenu is passed over here; otherwise refilling the
        // menu could set the attribute again and start another refill.
        if (!mFilling && notification.GetSender() == static_cast<qel_MNotifier*>(mAttributeMenu)) {
            if (vl_CScramblerModel* model = GetScrambler())
                model->SetScrambledAttribute(mAttributeMenu->GetCurrentText());
        }
        return;
    case vl_CScramblerModel::kScrambledAttributeChanged:
        FillAttributeMenu();
        return;
    default:
        vl_CSimulationPanelView::ReceiveNotification(notification);
        return;
    }
}

// ---- Registration

void vl_RegisterSimulationPanels()
{
    // Each panel class is registered under the class id of the model its constructor takes. The
    // pairs must stay matched, because GetSampler and GetScrambler cast the model without checking
    // its class.
    vl_COriginViewCreatorRegistry& registry = GetOriginViewCreatorRegistry();
    std::unique_ptr<vl_COriginViewCreator> creator =
        std::make_unique<vl_LStdOriginViewCreator<vl_CSamplerModel, vl_CSamplePanelView>>();
    RegisterOriginViewCreator(registry, vl_CSamplerModel::kClassID, creator);
    // The same variable is filled anew for each kind, so nothing after a registration may count on
    // it still holding the creator just registered.
    creator = std::make_unique<vl_LStdOriginViewCreator<vl_CScramblerModel, vl_CScramblerPanelView>>();
    RegisterOriginViewCreator(registry, vl_CScramblerModel::kClassID, creator);
    creator = std::make_unique<vl_LStdOriginViewCreator<vl_CMeasuresModel, vl_CCollectMeasuresPanelView>>();
    RegisterOriginViewCreator(registry, vl_CMeasuresModel::kClassID, creator);
}
